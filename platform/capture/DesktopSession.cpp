/*
 * Turns a display that does not open into one German line on standard error and exit code 1. The
 * platform list is split into names, and problemOf() sends a name to the X11 or the Wayland probe,
 * which gives a sentence or nothing. Before Qt starts, only the first platform is probed; after Qt
 * has failed, the list is probed in order up to the first problem. A lost connection is reported
 * without probing.
 */
#include "DesktopSession.h"

#include "platform/ErrorTexts.h"
#include "wayland/WaylandSocketProbe.h"

#ifdef TINTOMAT_WITH_X11
#include "x11/X11DisplayProbe.h"
#endif

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kNeedsDesktop = "Das Programm braucht eine Desktop-Sitzung.";

// An empty variable counts as unset, so an empty DISPLAY leads to the texts for a missing one.
std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

std::string quoted(const std::string& name) { return "\"" + shownName(name) + "\""; }

// A platform of the list Qt tries, without its options.
std::string platformName(std::string_view platform) { return std::string(platform.substr(0, platform.find(':'))); }

// Splits at semicolons and drops options: "wayland:a;xcb" gives "wayland" and "xcb". An empty
// string still gives one empty name, so the callers may use front() unchecked.
std::vector<std::string> platformList(std::string_view platforms)
{
    std::vector<std::string> list;
    for (std::size_t start = 0; start <= platforms.size();) {
        // For the last entry find() gives npos; min() turns that into the text's end. Otherwise
        // end + 1 would wrap to 0 and the loop would start over.
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        list.push_back(platformName(platforms.substr(start, end - start)));
        start = end + 1;
    }
    return list;
}

bool x11DisplayOpens()
{
#ifdef TINTOMAT_WITH_X11
    return x11::DisplayOpens();
#else
    // Built without X11: Qt's own check has to do.
    return true;
#endif
}

// What stops the X11 platform, if anything. On a Wayland desktop the X11
// display is XWayland's; the line says so when the compositor answers.
std::optional<std::string> x11Problem()
{
    if (x11DisplayOpens())
        return std::nullopt;
    const std::optional<std::string> display = variable("DISPLAY");
    // Stays empty without DISPLAY; the texts below use it only where display is set.
    const std::string x11 = display ? "die X11-Anzeige " + quoted(*display) : std::string();
    if (const std::optional<std::string> wayland = variable("WAYLAND_DISPLAY")) {
        if (wayland::DisplayAnswers(*wayland))
            return display ? "Unter Wayland braucht das Programm XWayland, aber " + x11 + " lässt sich nicht öffnen."
                           : std::string("Unter Wayland braucht das Programm XWayland, aber DISPLAY ist nicht gesetzt.");
        return display ? "Weder " + x11 + " noch die Wayland-Anzeige " + quoted(*wayland) + " lässt sich öffnen."
                       : "Die Wayland-Anzeige " + quoted(*wayland) +
                             " lässt sich nicht öffnen, und DISPLAY ist nicht gesetzt.";
    }
    if (!display)
        return std::string("Keine Anzeige: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.");
    return "Die X11-Anzeige " + quoted(*display) + " lässt sich nicht öffnen.";
}

std::optional<std::string> waylandProblem()
{
    // Without WAYLAND_DISPLAY a Wayland client tries wayland-0.
    const std::string wayland = variable("WAYLAND_DISPLAY").value_or("wayland-0");
    if (wayland::DisplayAnswers(wayland))
        return std::nullopt;
    return "Die Wayland-Anzeige " + quoted(wayland) + " lässt sich nicht öffnen.";
}

// Names other than xcb and those starting with "wayland", the empty one included, count as having
// no problem.
std::optional<std::string> problemOf(const std::string& platform)
{
    if (platform == "xcb")
        return x11Problem();
    if (platform.starts_with("wayland"))
        return waylandProblem();
    return std::nullopt;
}

std::string programName(const char* programPath)
{
    const std::string_view path = programPath && *programPath ? programPath : "tintomat";
    // Without a slash npos + 1 is 0, which keeps the whole path; "/usr/bin/tintomat" gives
    // "tintomat".
    return std::string(path.substr(path.find_last_of('/') + 1));
}

void printLine(const char* programPath, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", programName(programPath).c_str(), text.c_str());
    // Needed before _exit(), which flushes no stdio buffers.
    std::fflush(stderr);
}

void printProblem(const char* programPath, const std::string& problem)
{
    printLine(programPath, problem + " " + std::string(kNeedsDesktop));
}

} // namespace

void exitUnlessDesktopOpens(const char* platform, const char* programPath)
{
    const std::optional<std::string> problem = problemOf(platformList(platform ? platform : "").front());
    if (!problem)
        return;
    printProblem(programPath, *problem);
    std::exit(1);
}

void exitBecauseQtCannotStart(const char* platforms, const char* programPath)
{
    const std::vector<std::string> tried = platformList(platforms ? platforms : "");
    std::optional<std::string> problem;
    for (const std::string& platform : tried) {
        // The assignment is intended: the first sentence found ends the search and is the one
        // printed.
        if ((problem = problemOf(platform)))
            break;
    }
    // Without a list Qt tried its default platform.
    const std::string platform = tried.front().empty() ? std::string() : quoted(tried.front()) + " ";
    printProblem(programPath, problem.value_or("Die Qt-Plattform " + platform + "lässt sich nicht starten."));
    // Qt is half made: nothing of it is to be torn down.
    _exit(1);
}

void exitBecauseDisplayWasLost(bool wayland, const char* programPath)
{
    const std::string display = wayland ? "Wayland-Anzeige " + quoted(variable("WAYLAND_DISPLAY").value_or("wayland-0"))
                                        : "X11-Anzeige " + quoted(variable("DISPLAY").value_or(""));
    printLine(programPath, "Die Verbindung zur " + display + " ist abgebrochen.");
    // Qt's connection is gone: nothing of it is to be torn down.
    _exit(1);
}

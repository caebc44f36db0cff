/*
 * Checks the display before Qt starts. The first name in the platform list picks the X11 or the
 * Wayland check; each gives back no value when its display opens and otherwise a German sentence
 * that names the display or the unset variable. That optional sentence travels up to
 * exitUnlessDesktopOpens, which returns when it is empty and prints it and exits when it is not.
 */
#include "DesktopSession.h"

#include "wayland/WaylandSocketProbe.h"

#ifdef TINTOMAT_WITH_X11
#include "x11/X11DisplayProbe.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kNeedsDesktop = "Das Programm braucht eine Desktop-Sitzung.";

// An empty variable counts as unset, so callers need to tell just two cases apart.
std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The first platform of the list Qt would try, without its options.
std::string firstPlatform(std::string_view platforms)
{
    // Options follow a colon and further platforms a semicolon: "wayland;xcb" gives "wayland".
    // Without either, find_first_of gives npos and substr keeps the whole text.
    return std::string(platforms.substr(0, platforms.find_first_of(";:")));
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
    // Stays empty when DISPLAY is unset; the messages below use it just where display holds a
    // value.
    const std::string x11 = display ? "die X11-Anzeige " + quoted(*display) : std::string();
    if (const std::optional<std::string> wayland = variable("WAYLAND_DISPLAY")) {
        // An answering compositor means the desktop itself is there and just the X11 side is
        // missing, which calls for a different message than two dead displays.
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

std::optional<std::string> problemOf(const std::string& platform)
{
    if (platform == "xcb")
        return x11Problem();
    // The prefix test also takes in variants such as "wayland-egl".
    if (platform.starts_with("wayland"))
        return waylandProblem();
    return std::nullopt;
}

std::string programName(const char* programPath)
{
    const std::string_view path = programPath && *programPath ? programPath : "tintomat";
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare name is kept
    // whole.
    return std::string(path.substr(path.find_last_of('/') + 1));
}

} // namespace

void exitUnlessDesktopOpens(const char* platform, const char* programPath)
{
    const std::optional<std::string> problem = problemOf(firstPlatform(platform ? platform : ""));
    if (!problem)
        return;
    std::fprintf(stderr, "%s: %s %s\n", programName(programPath).c_str(), problem->c_str(), kNeedsDesktop.data());
    std::exit(1);
}

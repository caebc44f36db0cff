#include "private/DisplayLossReport.h"

#include "DesktopSession.h"

#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <atomic>
#include <string>

namespace {

std::string reportingProgram;
QtMessageHandler passOn = nullptr;
std::atomic_flag reported;

// Qt's own words, by which its end of a broken connection is known.
bool saysX11ConnectionBroke(const QString& text) { return text.startsWith(u"The X11 connection broke"); }

bool saysWaylandConnectionBroke(const QString& text)
{
    return text.startsWith(u"The Wayland connection broke") ||
           text.startsWith(u"The Wayland connection experienced a fatal error");
}

// Qt may find the connection broken on two threads at once; the first
// ends the program, the other waits for that.
[[noreturn]] void reportOnce(bool wayland)
{
    if (reported.test_and_set())
        for (;;)
            pause();
    exitBecauseDisplayWasLost(wayland, reportingProgram.c_str());
}

void reportOrPassOn(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && saysX11ConnectionBroke(text))
        reportOnce(false);
    if (type == QtWarningMsg && saysWaylandConnectionBroke(text))
        reportOnce(true);
    passOn(type, context, text);
}

} // namespace

void reportDisplayLossInOwnWords(const char* programPath)
{
    reportingProgram = programPath ? programPath : "";
    passOn = qInstallMessageHandler(reportOrPassOn);
}

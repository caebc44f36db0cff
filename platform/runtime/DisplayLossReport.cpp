#include "DisplayLossReport.h"

#include "platform/capture/DesktopSession.h"

#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <atomic>
#include <string>

namespace {

std::string reportingProgram;
QtMessageHandler passOn = nullptr;
std::atomic_flag reported;

} // namespace

// Qt's own words, by which its end of a broken connection is known.
LostDisplay lostDisplayIn(const QString& qtMessage)
{
    if (qtMessage.startsWith(u"The X11 connection broke"))
        return LostDisplay::X11;
    if (qtMessage.startsWith(u"The Wayland connection broke") ||
        qtMessage.startsWith(u"The Wayland connection experienced a fatal error"))
        return LostDisplay::Wayland;
    return LostDisplay::None;
}

namespace {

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
    if (const LostDisplay lost = lostDisplayIn(text); type == QtWarningMsg && lost != LostDisplay::None)
        reportOnce(lost == LostDisplay::Wayland);
    passOn(type, context, text);
}

} // namespace

void reportDisplayLossInOwnWords(const char* programPath)
{
    reportingProgram = programPath ? programPath : "";
    passOn = qInstallMessageHandler(reportOrPassOn);
}

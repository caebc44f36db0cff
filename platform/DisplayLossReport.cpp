#include "private/DisplayLossReport.h"

#include "DesktopSession.h"

#include <QString>
#include <QtGlobal>

#include <string>

namespace {

std::string reportingProgram;
QtMessageHandler passOn = nullptr;

// Qt's own words, by which its end of a broken connection is known.
bool saysX11ConnectionBroke(const QString& text) { return text.startsWith(u"The X11 connection broke"); }

bool saysWaylandConnectionBroke(const QString& text)
{
    return text.startsWith(u"The Wayland connection broke") ||
           text.startsWith(u"The Wayland connection experienced a fatal error");
}

void reportOrPassOn(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && saysX11ConnectionBroke(text))
        exitBecauseDisplayWasLost(false, reportingProgram.c_str());
    if (type == QtWarningMsg && saysWaylandConnectionBroke(text))
        exitBecauseDisplayWasLost(true, reportingProgram.c_str());
    passOn(type, context, text);
}

} // namespace

void reportDisplayLossInOwnWords(const char* programPath)
{
    reportingProgram = programPath ? programPath : "";
    passOn = qInstallMessageHandler(reportOrPassOn);
}

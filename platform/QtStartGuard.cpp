/*
 * Holds back Qt's messages while the guard lives. If start-up succeeds, the destructor replays
 * them in order to the earlier handler; if a fatal message arrives, holdOrEnd ends the program
 * through exitBecauseQtCannotStart instead. The handler is a plain function, so it reaches the
 * guard's data through the global guarding pointer, which allows one guard at a time.
 */
#include "private/QtStartGuard.h"

#include "DesktopSession.h"

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

namespace {

// Owns copies of the texts, because the pointers in a QMessageLogContext need not outlive the
// handler call.
struct Message {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

QtStartGuard::Held* guarding = nullptr;

} // namespace

struct QtStartGuard::Held {
    std::string platforms;
    std::string programPath;
    QtMessageHandler previous = nullptr;
    std::vector<Message> messages;

    void passOn(const Message& message) const
    {
        const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                         message.category.c_str());
        if (previous)
            previous(message.type, context, message.text);
    }
};

namespace {

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QtStartGuard::Held& held = *guarding;
    held.messages.push_back({type, context.file ? context.file : "", context.line,
                             context.function ? context.function : "", context.category ? context.category : "",
                             text});
    if (type != QtFatalMsg)
        return;
    // Whoever sets one of these variables wants Qt's diagnostics, so the held messages are shown
    // before the exit. The fatal one is left out.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES") || qEnvironmentVariableIsSet("QT_DEBUG_PLUGINS"))
        for (const Message& message : held.messages)
            if (message.type != QtFatalMsg)
                held.passOn(message);
    exitBecauseQtCannotStart(held.platforms.c_str(), held.programPath.c_str());
}

} // namespace

QtStartGuard::QtStartGuard(const char* platforms, const char* programPath) : held_(std::make_unique<Held>())
{
    held_->platforms = platforms ? platforms : "";
    held_->programPath = programPath ? programPath : "";
    // Must be set before the handler goes in, since holdOrEnd dereferences it without a check.
    guarding = held_.get();
    held_->previous = qInstallMessageHandler(holdOrEnd);
}

QtStartGuard::~QtStartGuard()
{
    // Taking the handler out first keeps messages raised during the replay from being appended to
    // the list being walked.
    qInstallMessageHandler(held_->previous);
    guarding = nullptr;
    for (const Message& message : held_->messages)
        held_->passOn(message);
}

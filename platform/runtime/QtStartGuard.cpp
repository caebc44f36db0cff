/*
 * Takes over Qt's message handler for the guard's lifetime. holdOrEnd() stores each message in
 * Held; a fatal one, or one that tells of a lost display, goes on to endStart(), which never
 * returns. Otherwise the destructor reinstalls the previous handler and replays the stored
 * messages in their order. The handler is a plain function without an argument for the guard, so
 * it finds its state through guarding and unguarded.
 */
#include "QtStartGuard.h"

#include "platform/capture/DesktopSession.h"
#include "DisplayLossReport.h"

#ifdef TINTOMAT_WITH_X11
#include "platform/capture/x11/XlibStartGuard.h"
#endif

#include <QString>
#include <QtGlobal>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Message {
    QtMsgType type;
    // Copied into strings, as a log context holds bare pointers that need not outlast the
    // handler's call.
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

// Qt may log from its own threads while it starts, so the guard's state is
// shared under a lock.
std::mutex guardLock;
QtStartGuard::Held* guarding = nullptr;
QtMessageHandler unguarded = nullptr;

} // namespace

struct QtStartGuard::Held {
    std::string platforms;
    std::string programPath;
    QtMessageHandler previous = nullptr;
    std::vector<Message> messages;
#ifdef TINTOMAT_WITH_X11
    std::optional<x11::XlibStartGuard> xlib;
#endif

    void passOn(const Message& message) const
    {
        const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                         message.category.c_str());
        previous(message.type, context, message.text);
    }
};

namespace {

bool userWantsQtLogs()
{
    return qEnvironmentVariableIsSet("QT_LOGGING_RULES") || qEnvironmentVariableIsSet("QT_DEBUG_PLUGINS");
}

[[noreturn]] void endStart(const QtStartGuard::Held& held)
{
    if (userWantsQtLogs())
        for (const Message& message : held.messages)
            if (message.type != QtFatalMsg)
                held.passOn(message);
    exitBecauseQtCannotStart(held.platforms.c_str(), held.programPath.c_str());
}

#ifdef TINTOMAT_WITH_X11
void endStartOnBrokenConnection()
{
    const std::lock_guard lock(guardLock);
    endStart(*guarding);
}
#endif

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(guardLock);
    if (!guarding) {
        // Logged while the guard was going.
        unguarded(type, context, text);
        return;
    }
    QtStartGuard::Held& held = *guarding;
    // A context may carry null for these names, and a std::string must not be built from null.
    held.messages.push_back({type, context.file ? context.file : "", context.line,
                             context.function ? context.function : "", context.category ? context.category : "",
                             text});
    // Qt ends a start on a connection that broke on the way without a
    // fatal error of its own.
    if (type != QtFatalMsg && lostDisplayIn(text) == LostDisplay::None)
        return;
    endStart(held);
}

} // namespace

QtStartGuard::QtStartGuard(const char* platforms, const char* programPath) : held_(std::make_unique<Held>())
{
    held_->platforms = platforms ? platforms : "";
    held_->programPath = programPath ? programPath : "";
    const std::lock_guard lock(guardLock);
    guarding = held_.get();
    // Another thread may log as soon as the handler is installed; the lock makes it wait until
    // both pointers to the old handler are set.
    held_->previous = unguarded = qInstallMessageHandler(holdOrEnd);
#ifdef TINTOMAT_WITH_X11
    held_->xlib.emplace(endStartOnBrokenConnection);
#endif
}

QtStartGuard::~QtStartGuard()
{
#ifdef TINTOMAT_WITH_X11
    // Goes before guarding is cleared, since its callback dereferences guarding.
    held_->xlib.reset();
#endif
    {
        const std::lock_guard lock(guardLock);
        qInstallMessageHandler(held_->previous);
        // A thread already waiting in holdOrEnd() finds null here and uses unguarded, which
        // therefore keeps its value.
        guarding = nullptr;
    }
    // Replayed with the lock released and the old handler back in place, so a message logged
    // meanwhile does not enter holdOrEnd().
    for (const Message& message : held_->messages)
        held_->passOn(message);
}

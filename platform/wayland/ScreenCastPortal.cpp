/*
 * Obtains a cast of the desktop's monitors from the portal over D-Bus. request() checks what the
 * portal offers, and each answer then sets off the next step: CreateSession, SelectSources, Start
 * and OpenPipeWireRemote, after which granted_ receives the stream nodes, their placements and the
 * PipeWire descriptor. call() sends the requests that are answered by a signal, which onResponse()
 * sorts by step_. Failures end in fail(), which moves step_ to Over; the loss of the session or
 * the portal can still bring that about after the grant.
 */
#include "ScreenCastPortal.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");

constexpr uint kMonitorSource = 1;
constexpr uint kCursorAsMetadata = 4;
// The grant lasts while the program runs; no restore token is kept, since
// the program writes no files.
constexpr uint kPersistWhileRunning = 1;
// persist_mode is sent only to a portal whose version is at least this.
constexpr uint kPersistModeVersion = 4;

// Any value but these two counts as a portal error.
enum Response : uint { kSuccess = 0, kCancelled = 1 };

QDBusConnection bus() { return QDBusConnection::sessionBus(); }

// The portal answers a request on an object whose path it builds from the
// caller's bus name and the token the caller chose.
QString requestPathFor(const QString& token)
{
    // A bus name such as :1.42 loses its colon and has its dots replaced, giving 1_42; with the
    // token tintomat1 the path ends in /request/1_42/tintomat1.
    QString sender = bus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

TPoint pointOf(const QVariant& value)
{
    TPoint point;
    // A missing property holds no QDBusArgument and leaves the point at its default.
    if (!value.canConvert<QDBusArgument>())
        return point;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginStructure();
    argument >> point.X >> point.Y;
    argument.endStructure();
    return point;
}

void readStreams(const QVariant& value, ScreenCastPortal::Grant& grant)
{
    if (!value.canConvert<QDBusArgument>())
        return;
    const QDBusArgument streams = value.value<QDBusArgument>();
    streams.beginArray();
    while (!streams.atEnd()) {
        uint node = 0;
        QVariantMap properties;
        streams.beginStructure();
        streams >> node >> properties;
        streams.endStructure();
        // Nodes and placements grow together, so the same index names one stream in both.
        grant.nodes.push_back(node);
        StreamPlacement placement;
        placement.position = pointOf(properties.value(QStringLiteral("position")));
        placement.logicalSize = pointOf(properties.value(QStringLiteral("size")));
        grant.placements.push_back(placement);
    }
    streams.endArray();
}

} // namespace

ScreenCastPortal::ScreenCastPortal(std::function<void(Grant)> granted, std::function<void(Failure)> failed)
    : granted_(std::move(granted)), failed_(std::move(failed))
{
    portalWatcher_.setConnection(bus());
    portalWatcher_.addWatchedService(kPortalService);
    portalWatcher_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&portalWatcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // Idle has asked for nothing yet, and Over has already reported its end.
        if (step_ != Step::Idle && step_ != Step::Over)
            fail(Failure::PortalGone);
    });
}

ScreenCastPortal::~ScreenCastPortal()
{
    // Empty before a session exists and after the desktop has closed it; otherwise Close is sent
    // without waiting for a reply.
    if (sessionPath_.isEmpty())
        return;
    bus().call(QDBusMessage::createMethodCall(kPortalService, sessionPath_, kSession, QStringLiteral("Close")),
               QDBus::NoBlock);
}

void ScreenCastPortal::request()
{
    if (!bus().isConnected()) {
        fail(Failure::NoPortal);
        return;
    }
    checkProperties();
}

QString ScreenCastPortal::newToken() { return QStringLiteral("tintomat%1").arg(++tokenCount_); }

// A desktop without the portal, or whose portal casts no monitors or keeps
// the pointer to itself, cannot serve the picker: say so before any chooser
// shows.
void ScreenCastPortal::checkProperties()
{
    // Set before any session is asked for, so that a portal vanishing during this check is
    // reported too.
    step_ = Step::CreateSession;
    QDBusMessage message = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("GetAll"));
    message << kScreenCast;
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *finished;
        // The portal may have gone while the reply was under way, and that failure has been told.
        if (step_ == Step::Over)
            return;
        if (reply.isError()) {
            fail(Failure::NoPortal);
            return;
        }
        const QVariantMap properties = reply.value();
        if ((properties.value(QStringLiteral("AvailableSourceTypes")).toUInt() & kMonitorSource) == 0) {
            fail(Failure::NoPortal);
            return;
        }
        // The modes are bits: 7 contains 4 and passes, while 3 has no bit in common with 4 and
        // ends here.
        if ((properties.value(QStringLiteral("AvailableCursorModes")).toUInt() & kCursorAsMetadata) == 0) {
            fail(Failure::NoPointerPosition);
            return;
        }
        // A missing version reads as 0, which leaves persist_mode out later.
        createSession(properties.value(QStringLiteral("version")).toUInt());
    });
}

void ScreenCastPortal::createSession(uint version)
{
    version_ = version;
    // This token names the request, and call() must get the same one, or it would listen on
    // another path. The session gets a token of its own.
    const QString token = newToken();
    call(QStringLiteral("CreateSession"),
         {QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("session_handle_token"), newToken()}}},
         Step::CreateSession, token);
}

void ScreenCastPortal::selectSources()
{
    const QString token = newToken();
    QVariantMap options{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("types"), kMonitorSource},
                        {QStringLiteral("multiple"), true},
                        {QStringLiteral("cursor_mode"), kCursorAsMetadata}};
    if (version_ >= kPersistModeVersion)
        options.insert(QStringLiteral("persist_mode"), kPersistWhileRunning);
    call(QStringLiteral("SelectSources"), {QVariant::fromValue(QDBusObjectPath(sessionPath_)), options},
         Step::SelectSources, token);
}

void ScreenCastPortal::startCast()
{
    const QString token = newToken();
    call(QStringLiteral("Start"),
         {QVariant::fromValue(QDBusObjectPath(sessionPath_)), QString(),
          QVariantMap{{QStringLiteral("handle_token"), token}}},
         Step::Start, token);
}

void ScreenCastPortal::openRemote()
{
    // This call answers in its own reply and not through a request object, so it bypasses call().
    step_ = Step::OpenRemote;
    QDBusMessage message =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenCast, QStringLiteral("OpenPipeWireRemote"));
    message << QVariant::fromValue(QDBusObjectPath(sessionPath_)) << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
        if (step_ != Step::OpenRemote)
            return;
        if (reply.isError() || !reply.value().isValid()) {
            fail(Failure::NoPipeWire);
            return;
        }
        // The descriptor in the reply closes with it; the grant keeps a copy.
        grant_.pipeWireFd = fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
        if (grant_.pipeWireFd < 0) {
            fail(Failure::NoPipeWire);
            return;
        }
        step_ = Step::Granted;
        // Moving an integer only copies it, so grant_ is reset before the callback; otherwise a
        // later fail() would close the descriptor the receiver now holds.
        Grant grant = std::move(grant_);
        grant_ = {};
        granted_(std::move(grant));
    });
}

// The answer to a request comes as a signal on the request's own object, so
// the program listens there before it asks.
void ScreenCastPortal::awaitResponse(Step step, const QString& token)
{
    // Stops listening to the previous request, whose signal would otherwise be taken for an answer
    // to the new step.
    if (!requestPath_.isEmpty())
        bus().disconnect(kPortalService, requestPath_, kRequest, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap)));
    step_ = step;
    requestPath_ = requestPathFor(token);
    bus().connect(kPortalService, requestPath_, kRequest, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap)));
}

void ScreenCastPortal::call(const QString& method, const QVariantList& arguments, Step step, const QString& token)
{
    awaitResponse(step, token);
    QDBusMessage message = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenCast, method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(message), this);
    // The reply only tells whether the call was accepted; the result comes through onResponse().
    // The step is captured so that an error arriving after the flow has moved on is ignored.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, step](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (finished->isError() && step_ == step)
            fail(Failure::PortalError);
    });
}

void ScreenCastPortal::onResponse(uint response, const QVariantMap& results)
{
    if (response != kSuccess) {
        fail(response == kCancelled ? Failure::Refused : Failure::PortalError);
        return;
    }
    switch (step_) {
    case Step::CreateSession:
        sessionPath_ = results.value(QStringLiteral("session_handle")).toString();
        // The session's path is known only from this answer, so watching for its end begins here.
        bus().connect(kPortalService, sessionPath_, kSession, QStringLiteral("Closed"), this,
                      SLOT(onSessionClosed(QVariantMap)));
        selectSources();
        break;
    case Step::SelectSources:
        startCast();
        break;
    case Step::Start:
        readStreams(results.value(QStringLiteral("streams")), grant_);
        // A success without streams leaves nothing to read and counts as a refusal.
        if (grant_.nodes.empty()) {
            fail(Failure::Refused);
            return;
        }
        openRemote();
        break;
    default:
        break;
    }
}

void ScreenCastPortal::onSessionClosed(const QVariantMap&)
{
    // Cleared first, so that the destructor sends no Close to a session that is gone.
    sessionPath_.clear();
    fail(Failure::SessionClosed);
}

void ScreenCastPortal::fail(Failure why)
{
    if (step_ == Step::Over)
        return;
    // Set before the callback, so that a failure raised from within it returns above.
    step_ = Step::Over;
    // A descriptor still in grant_ was never handed over, so it is closed here.
    if (grant_.pipeWireFd >= 0)
        close(grant_.pipeWireFd);
    grant_ = {};
    failed_(why);
}

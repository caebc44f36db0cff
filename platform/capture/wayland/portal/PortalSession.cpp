#include "PortalSession.h"

#include "CaptureLogging.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
// The desktop's own backends of the portal: org.freedesktop.impl.portal.desktop.gnome,
// .kde, .wlr and so on, each run by the program xdg-desktop-portal-<suffix>.
const QString kBackendPrefix = QStringLiteral("org.freedesktop.impl.portal.desktop.");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");

constexpr uint kMonitorSource = 1;
constexpr uint kCursorAsMetadata = 4;
// The grant lasts while the program runs: its restore token is kept in
// memory only, since the program writes no files.
constexpr uint kPersistWhileRunning = 1;
constexpr uint kPersistModeVersion = 4;

enum Response : uint { kSuccess = 0, kCancelled = 1 };

QDBusConnection bus() { return QDBusConnection::sessionBus(); }

void logError(const char* what, const QDBusError& error)
{
    qCWarning(lcCapturePortal).noquote() << what << "failed:" << error.name() << error.message();
}

// The portal answers a request on an object whose path it builds from the
// caller's bus name and the token the caller chose.
QString requestPathFor(const QString& token)
{
    QString sender = bus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

TPoint pointOf(const QVariant& value)
{
    TPoint point;
    if (!value.canConvert<QDBusArgument>())
        return point;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginStructure();
    argument >> point.X >> point.Y;
    argument.endStructure();
    return point;
}

void readStreams(const QVariant& value, PortalSession::Grant& grant)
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
        grant.nodes.push_back(node);
        StreamPlacement placement;
        placement.position = pointOf(properties.value(QStringLiteral("position")));
        placement.logicalSize = pointOf(properties.value(QStringLiteral("size")));
        grant.placements.push_back(placement);
    }
    streams.endArray();
}

// The program behind a backend's bus name, for the error box; nothing for a
// name that does not follow the convention.
QString backendProgram(const QString& busName)
{
    constexpr qsizetype kLongestSuffix = 32;
    const QString suffix = busName.mid(kBackendPrefix.size());
    const auto inName = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'; };
    if (!busName.startsWith(kBackendPrefix) || suffix.isEmpty() || suffix.size() > kLongestSuffix ||
        !std::all_of(suffix.begin(), suffix.end(), inName))
        return {};
    return QStringLiteral("xdg-desktop-portal-") + suffix;
}

QString ownerText(const QString& owner) { return owner.isEmpty() ? QStringLiteral("none") : owner; }

} // namespace

PortalSession::PortalSession(std::function<void(Grant)> granted, std::function<void(Failure)> failed)
    : granted_(std::move(granted)), failed_(std::move(failed))
{
    portalWatcher_.setConnection(bus());
    portalWatcher_.addWatchedService(kPortalService);
    portalWatcher_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    // A portal that ends, or is replaced by another, takes the session with
    // it; the new one knows nothing of it.
    connect(&portalWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& name, const QString& oldOwner, const QString& newOwner) {
                qCWarning(lcCapturePortal).noquote()
                    << name << "changed its owner from" << ownerText(oldOwner) << "to" << ownerText(newOwner);
                if (!oldOwner.isEmpty() && step_ != Step::Idle && step_ != Step::Over) {
                    sessionPath_.clear();
                    fail(Failure::PortalGone);
                }
            });
    // Which backend serves the screen cast is the portal's business, so a
    // backend that ends is only noted; the cast it served ends too, and that
    // is what fails the session.
    backendWatcher_.setConnection(bus());
    backendWatcher_.addWatchedService(kBackendPrefix.chopped(1) + QLatin1Char('*'));
    backendWatcher_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    connect(&backendWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& name, const QString& oldOwner, const QString& newOwner) {
                qCWarning(lcCapturePortal).noquote()
                    << name << "changed its owner from" << ownerText(oldOwner) << "to" << ownerText(newOwner);
                if (!oldOwner.isEmpty() && step_ != Step::Idle && step_ != Step::Over)
                    lostBackend_ = backendProgram(name);
                if (oldOwner.isEmpty() && !newOwner.isEmpty() && settingUp())
                    backendStarted_ = true;
            });
}

PortalSession::~PortalSession() { closeSession(); }

void PortalSession::request(const QString& parentWindow)
{
    parentWindow_ = parentWindow;
    if (!bus().isConnected()) {
        fail(Failure::NoPortal);
        return;
    }
    checkProperties();
}

// The portal and its backend name a request's and a session's objects after
// the token, and keep an object as long as they think it lives, also across
// a restart of the other one: so no token is given twice while the program
// runs, whichever session asks.
QString PortalSession::newToken()
{
    static std::atomic<unsigned> tokenCount{0};
    return QStringLiteral("tintomat%1").arg(++tokenCount);
}

// A desktop without the portal, or whose portal casts no monitors or keeps
// the pointer to itself, cannot serve the picker: say so before any chooser
// shows.
void PortalSession::checkProperties()
{
    step_ = Step::CreateSession;
    QDBusMessage message = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("GetAll"));
    message << kScreenCast;
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *finished;
        if (step_ == Step::Over)
            return;
        if (reply.isError()) {
            logError("Reading the screen cast's properties", reply.error());
            fail(Failure::NoPortal);
            return;
        }
        const QVariantMap properties = reply.value();
        qCDebug(lcCapturePortal) << "The screen cast's properties:" << properties;
        if ((properties.value(QStringLiteral("AvailableSourceTypes")).toUInt() & kMonitorSource) == 0) {
            fail(Failure::NoPortal);
            return;
        }
        if ((properties.value(QStringLiteral("AvailableCursorModes")).toUInt() & kCursorAsMetadata) == 0) {
            fail(Failure::NoPointerPosition);
            return;
        }
        createSession(properties.value(QStringLiteral("version")).toUInt());
    });
}

void PortalSession::createSession(uint version)
{
    version_ = version;
    const QString token = newToken();
    call(QStringLiteral("CreateSession"),
         {QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("session_handle_token"), newToken()}}},
         Step::CreateSession, token);
}

void PortalSession::selectSources()
{
    const QString token = newToken();
    QVariantMap options{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("types"), kMonitorSource},
                        {QStringLiteral("multiple"), true},
                        {QStringLiteral("cursor_mode"), kCursorAsMetadata}};
    if (version_ >= kPersistModeVersion)
        options.insert(QStringLiteral("persist_mode"), kPersistWhileRunning);
    if (restoring())
        options.insert(QStringLiteral("restore_token"), restoreToken_);
    call(QStringLiteral("SelectSources"), {QVariant::fromValue(QDBusObjectPath(sessionPath_)), options},
         Step::SelectSources, token);
}

void PortalSession::startCast()
{
    const QString token = newToken();
    call(QStringLiteral("Start"),
         {QVariant::fromValue(QDBusObjectPath(sessionPath_)), parentWindow_,
          QVariantMap{{QStringLiteral("handle_token"), token}}},
         Step::Start, token);
}

void PortalSession::openRemote()
{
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
            if (reply.isError())
                logError("OpenPipeWireRemote", reply.error());
            else
                qCWarning(lcCapturePortal) << "OpenPipeWireRemote gave no file descriptor";
            fail(Failure::NoPipeWire);
            return;
        }
        // The descriptor in the reply closes with it; the grant keeps a copy.
        grant_.pipeWire.reset(fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0));
        if (!grant_.pipeWire.valid()) {
            qCWarning(lcCapturePortal) << "Copying PipeWire's file descriptor failed:" << strerror(errno);
            fail(Failure::NoPipeWire);
            return;
        }
        step_ = Step::Granted;
        Grant grant = std::move(grant_);
        grant_ = {};
        granted_(std::move(grant));
    });
}

// The answer to a request comes as a signal on the request's own object, so
// the program listens there before it asks.
void PortalSession::awaitResponse(Step step, const QString& token)
{
    if (!requestPath_.isEmpty())
        bus().disconnect(kPortalService, requestPath_, kRequest, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap)));
    step_ = step;
    requestPath_ = requestPathFor(token);
    bus().connect(kPortalService, requestPath_, kRequest, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap)));
}

void PortalSession::call(const QString& method, const QVariantList& arguments, Step step, const QString& token)
{
    awaitResponse(step, token);
    QDBusMessage message = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenCast, method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, step, method](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (!finished->isError())
                    return;
                logError(qPrintable(method), finished->error());
                if (step_ == step)
                    failOrAskAgain(Failure::PortalError);
            });
}

void PortalSession::onResponse(uint response, const QVariantMap& results)
{
    if (response != kSuccess) {
        qCWarning(lcCapturePortal) << "The portal answered" << response << results;
        if (response == kCancelled)
            fail(Failure::Refused);
        else
            failOrAskAgain(Failure::PortalError);
        return;
    }
    switch (step_) {
    case Step::CreateSession:
        sessionPath_ = results.value(QStringLiteral("session_handle")).toString();
        bus().connect(kPortalService, sessionPath_, kSession, QStringLiteral("Closed"), this,
                      SLOT(onSessionClosed(QVariantMap)));
        selectSources();
        break;
    case Step::SelectSources:
        startCast();
        break;
    case Step::Start:
        readStreams(results.value(QStringLiteral("streams")), grant_);
        if (grant_.nodes.empty()) {
            if (restoring())
                askWithoutRestoring();
            else
                fail(Failure::Refused);
            return;
        }
        grant_.restoreToken = results.value(QStringLiteral("restore_token")).toString();
        openRemote();
        break;
    default:
        break;
    }
}

void PortalSession::onSessionClosed(const QVariantMap& details)
{
    qCWarning(lcCapturePortal) << "The portal closed the session" << sessionPath_ << details;
    sessionPath_.clear();
    fail(Failure::SessionClosed);
}

bool PortalSession::settingUp() const
{
    return step_ == Step::CreateSession || step_ == Step::SelectSources || step_ == Step::Start ||
           step_ == Step::OpenRemote;
}

// A portal backend that the bus has just started for this very session may
// fail it while it comes up (seen with xdg-desktop-portal 1.20 and its GNOME
// backend restarted); the session is asked for once more then, afresh. A
// desktop that cannot bring a grant back may say so by failing the sources
// or the start, or by casting nothing; the session is asked for again then,
// as a first one is.
void PortalSession::failOrAskAgain(Failure why)
{
    if (backendStarted_ && !askedAgain_) {
        qCWarning(lcCapturePortal)
            << "A portal backend started while the session was set up and it failed: asking again";
        askedAgain_ = true;
        backendStarted_ = false;
        askAfresh();
        return;
    }
    if (restoring() && (step_ == Step::SelectSources || step_ == Step::Start)) {
        askWithoutRestoring();
        return;
    }
    fail(why);
}

// Whether the session asks the desktop to bring back an earlier grant; a
// portal older than persist modes knows no restore tokens.
bool PortalSession::restoring() const { return version_ >= kPersistModeVersion && !restoreToken_.isEmpty(); }

void PortalSession::askWithoutRestoring()
{
    qCWarning(lcCapturePortal) << "The desktop did not bring back the earlier grant: asking for the screen again";
    restoreToken_.clear();
    askAfresh();
}

void PortalSession::askAfresh()
{
    closeSession();
    grant_ = {};
    checkProperties();
}

void PortalSession::closeSession()
{
    if (sessionPath_.isEmpty())
        return;
    bus().call(QDBusMessage::createMethodCall(kPortalService, sessionPath_, kSession, QStringLiteral("Close")),
               QDBus::NoBlock);
    bus().disconnect(kPortalService, sessionPath_, kSession, QStringLiteral("Closed"), this,
                     SLOT(onSessionClosed(QVariantMap)));
    sessionPath_.clear();
}

void PortalSession::fail(Failure why)
{
    if (step_ == Step::Over)
        return;
    step_ = Step::Over;
    grant_ = {};
    failed_(why);
}

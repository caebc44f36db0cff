#pragma once

#include "StreamLayout.h"
#include "platform/capture/FileDescriptor.h"

#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <vector>

// The desktop's screen-cast portal, spoken to over D-Bus without ever
// waiting for it: one session that casts every monitor with the pointer's
// position as metadata. The desktop's chooser may appear on the way; the
// answer comes back through the callbacks, on the GUI thread.
class PortalSession : public QObject {
    Q_OBJECT

public:
    enum class Failure {
        NoPortal,
        NoPointerPosition,
        Refused,
        PortalError,
        NoPipeWire,
        SessionClosed,
        PortalGone,
    };

    struct Grant {
        // Connected to PipeWire.
        FileDescriptor pipeWire;
        std::vector<std::uint32_t> nodes;
        std::vector<StreamPlacement> placements;
        // Brings the same grant back in a later session without the
        // chooser, while the program runs; empty where the desktop gives
        // none.
        QString restoreToken;
    };

    PortalSession(std::function<void(Grant)> granted, std::function<void(Failure)> failed);
    // Closes the session; the desktop stops casting.
    ~PortalSession() override;

    // The next request asks the desktop to bring back the grant that gave
    // restoreToken. Where the desktop refuses it, the request asks as a first
    // one does.
    void restoreFrom(const QString& restoreToken) { restoreToken_ = restoreToken; }
    // Asks for the session; the callbacks say how it went. At most one of
    // them is called, once, unless the session ends later, which calls
    // failed. parentWindow is the portal's parent_window for the chooser,
    // "x11:..." or "wayland:...", or empty for none.
    void request(const QString& parentWindow = {});
    // Calls neither callback any more; for a session given up on.
    void abandon() { step_ = Step::Over; }

    // The program name of a portal backend, such as xdg-desktop-portal-gnome,
    // that ended while the session lived; empty when none did. The desktop's
    // cast ends with the backend that asked for it.
    QString lostBackend() const { return lostBackend_; }

private slots:
    void onResponse(uint response, const QVariantMap& results);
    void onSessionClosed(const QVariantMap& details);

private:
    enum class Step { Idle, CreateSession, SelectSources, Start, OpenRemote, Granted, Over };

    void checkProperties();
    void createSession(uint version);
    void selectSources();
    void startCast();
    void openRemote();
    void awaitResponse(Step step, const QString& token);
    void call(const QString& method, const QVariantList& arguments, Step step, const QString& token);
    void fail(Failure why);
    void failOrAskAgain(Failure why);
    bool restoring() const;
    void askWithoutRestoring();
    void askAfresh();
    bool settingUp() const;
    void closeSession();
    static QString newToken();

    std::function<void(Grant)> granted_;
    std::function<void(Failure)> failed_;
    QDBusServiceWatcher portalWatcher_;
    QDBusServiceWatcher backendWatcher_;
    QString lostBackend_;
    // A backend came up while the session was being set up, and the session
    // has been asked for a second time.
    bool backendStarted_ = false;
    bool askedAgain_ = false;
    Step step_ = Step::Idle;
    uint version_ = 0;
    QString parentWindow_;
    QString restoreToken_;
    QString requestPath_;
    QString sessionPath_;
    Grant grant_;
};

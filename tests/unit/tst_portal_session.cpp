#include "platform/capture/ScreenCaptureLoader.h"
#include "platform/capture/wayland/portal/PortalSession.h"
#include "tests/support/ServicelessBus.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <optional>

// The portal session's way through the desktop's screen-cast portal, against
// a portal of the test's own (fake_screen_cast_portal.py) on a private
// session bus: what it asks for, what a grant gives, and which failure each
// answer of the desktop ends in, and the window its chooser belongs to. Qt
// connects to the session bus once, so each case runs in a process of its
// own, and the bus comes up before Qt's platform, which may connect to it as
// it starts (Qt 6.8's xcb platform does, for the desktop's settings).
Q_DECLARE_METATYPE(PortalSession::Failure)

class TestPortalSession : public QObject {
    Q_OBJECT

    QProcess portal;
    QStringList portalSaid;
    std::optional<PortalSession::Grant> grant;
    std::optional<PortalSession::Failure> failure;

    // The portal on the test's bus, answering as CASE says.
    void startDesktop(const QString& portalCase)
    {
        portal.start(QStringLiteral("/usr/bin/python3"), {qEnvironmentVariable("TINTOMAT_FAKE_PORTAL"), portalCase});
        QVERIFY2(portal.waitForStarted(5000), "the test's portal did not start");
        QTRY_VERIFY_WITH_TIMEOUT(portal.canReadLine(), 5000);
        QCOMPARE(portal.readLine().trimmed(), QByteArray("ready"));
    }

    // What the portal was asked, one call a line, once it has got CALL.
    bool portalGot(const QString& call)
    {
        while (portal.canReadLine())
            if (const QString line = QString::fromUtf8(portal.readLine().trimmed()); !line.isEmpty())
                portalSaid << line;
        return portalSaid.contains(call);
    }

    std::unique_ptr<PortalSession> newSession()
    {
        return std::make_unique<PortalSession>([this](PortalSession::Grant given) { grant = std::move(given); },
                                               [this](PortalSession::Failure why) { failure = why; });
    }

private slots:
    void cleanup()
    {
        portal.kill();
        portal.waitForFinished();
    }

    void grantGivesTheStreamsAndADescriptor()
    {
        startDesktop(QStringLiteral("grant"));
        auto session = newSession();
        session->request();
        QTRY_VERIFY_WITH_TIMEOUT(grant || failure, 5000);
        QVERIFY(!failure);
        QCOMPARE(grant->nodes, std::vector<std::uint32_t>{42});
        QCOMPARE(grant->placements.size(), std::size_t{1});
        QCOMPARE(grant->placements[0].logicalSize.X, 1280);
        QCOMPARE(grant->placements[0].logicalSize.Y, 800);
        QVERIFY(grant->pipeWire.valid());
        // Every monitor, with the pointer as metadata, asked for once.
        QVERIFY(portalGot(QStringLiteral("OpenPipeWireRemote")));
        QCOMPARE(portalSaid.join(" | "),
                 QStringLiteral("CreateSession | SelectSources types=1 multiple=True cursor_mode=4 | Start | "
                                "OpenPipeWireRemote"));
        // The session ends with its owner, and the desktop stops casting.
        session.reset();
        QTRY_VERIFY_WITH_TIMEOUT(portalGot(QStringLiteral("Close")), 5000);
    }

    void answersThatEndTheSession_data()
    {
        QTest::addColumn<QString>("portalCase");
        QTest::addColumn<PortalSession::Failure>("expected");
        QTest::addColumn<bool>("grantedFirst");
        // Each row is named after the portal's case, which runs it alone.
        // The chooser cancelled; a start that casts nothing; the desktop
        // closing the session after the grant; the portal ending on the way.
        QTest::newRow("refuse") << "refuse" << PortalSession::Failure::Refused << false;
        QTest::newRow("no-streams") << "no-streams" << PortalSession::Failure::Refused << false;
        QTest::newRow("closed") << "closed" << PortalSession::Failure::SessionClosed << true;
        QTest::newRow("vanish") << "vanish" << PortalSession::Failure::PortalGone << false;
    }

    void answersThatEndTheSession()
    {
        QFETCH(QString, portalCase);
        QFETCH(PortalSession::Failure, expected);
        QFETCH(bool, grantedFirst);
        startDesktop(portalCase);
        auto session = newSession();
        session->request();
        QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), 5000);
        QCOMPARE(int(*failure), int(expected));
        QCOMPARE(grant.has_value(), grantedFirst);
    }

    // On X11 (run_on_x11.sh) the chooser belongs to the program's main
    // window: the screen picker's backend, as the program loads it, names
    // the window's X id in hex as the portal's parent_window.
    void chooserBelongsToTheMainWindowOnX11()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs Qt's xcb platform on an X server");
        startDesktop(QStringLiteral("refuse"));
        QWindow window;
        window.resize(320, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        qputenv("TINTOMAT_SCREEN_CAPTURE", "portal");
        const std::shared_ptr<ScreenCapture> capture = LoadScreenCapture();
        capture->start();
        const QString expected = QStringLiteral("Start parent_window=x11:%1").arg(window.winId(), 0, 16);
        QTRY_VERIFY2_WITH_TIMEOUT(portalGot(expected), qPrintable(portalSaid.join(QStringLiteral(" | "))), 5000);
    }
};

int main(int argc, char** argv)
{
    // A bus that starts no services, so that no portal of the machine's
    // comes up on it.
    QProcess bus;
    if (!startServicelessBus(bus)) {
        qCritical("dbus-daemon did not start");
        return 1;
    }
    int status = 0;
    {
        QGuiApplication application(argc, argv);
        TestPortalSession test;
        status = QTest::qExec(&test, argc, argv);
    }
    bus.terminate();
    bus.waitForFinished();
    return status;
}
#include "tst_portal_session.moc"

#include "platform/capture/ScreenCaptureLoader.h"
#include "platform/capture/wayland/portal/PortalSession.h"
#include "tests/support/ServicelessBus.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <optional>

// The portal session's way through the desktop's screen-cast portal, against
// a portal of the test's own (fake_screen_cast_portal.py) on a private
// session bus: what it asks for, what a grant gives, and which failure each
// answer of the desktop ends in, the window its chooser belongs to, and how
// a later session brings the grant back with its restore token or, where
// the desktop refuses that, asks as a first one does. Qt connects to the
// session bus once, so each case runs in a process of its own, and the bus
// comes up before Qt's platform, which may connect to it as it starts (Qt
// 6.8's xcb platform does, for the desktop's settings).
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

    // How many of the portal's calls so far start with PREFIX.
    qsizetype portalCalls(const QString& prefix)
    {
        portalGot(QString());
        return portalSaid.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(prefix))).size();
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
        QCOMPARE(portalSaid.filter(QStringLiteral("Start gave")).size(), 1);
        QCOMPARE(portalSaid.filter(QStringLiteral("Start gave")).first(),
                 QStringLiteral("Start gave ") + grant->restoreToken);
        portalSaid.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("Start gave")); });
        QCOMPARE(portalSaid.join(" | "),
                 QStringLiteral("CreateSession | SelectSources types=1 multiple=True cursor_mode=4 persist_mode=1 | "
                                "Start | OpenPipeWireRemote"));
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

    // A later session sends the token of the grant before it, and gets a new
    // one; a portal older than persist modes is sent neither a persist mode
    // nor a token.
    void nextSessionSendsTheGrantsToken_data()
    {
        QTest::addColumn<QString>("portalCase");
        QTest::addColumn<bool>("persisting");
        QTest::newRow("grant") << "grant" << true;
        QTest::newRow("old") << "old" << false;
    }

    void nextSessionSendsTheGrantsToken()
    {
        QFETCH(QString, portalCase);
        QFETCH(bool, persisting);
        startDesktop(portalCase);
        auto first = newSession();
        first->request();
        QTRY_VERIFY_WITH_TIMEOUT(grant || failure, 5000);
        QVERIFY(!failure);
        const QString token = grant->restoreToken;
        QCOMPARE(token.isEmpty(), !persisting);
        first.reset();
        QTRY_VERIFY_WITH_TIMEOUT(portalGot(QStringLiteral("Close")), 5000);

        grant.reset();
        auto second = newSession();
        second->restoreFrom(persisting ? token : QStringLiteral("0b8ff2ec-52a8-4f2c-9d0f-b8a1a64b9e1f"));
        second->request();
        QTRY_VERIFY_WITH_TIMEOUT(grant || failure, 5000);
        QVERIFY(!failure);
        QTRY_COMPARE_WITH_TIMEOUT(portalCalls(QStringLiteral("OpenPipeWireRemote")), 2, 5000);
        const QStringList sources = portalSaid.filter(QStringLiteral("SelectSources"));
        QCOMPARE(sources.size(), 2);
        const QString options = QStringLiteral("SelectSources types=1 multiple=True cursor_mode=4");
        if (persisting) {
            QCOMPARE(sources[0], options + QStringLiteral(" persist_mode=1"));
            QCOMPARE(sources[1], options + QStringLiteral(" persist_mode=1 restore_token=") + token);
            QVERIFY(!grant->restoreToken.isEmpty());
            QVERIFY(grant->restoreToken != token);
        } else {
            QCOMPARE(sources, QStringList(2, options));
            QVERIFY(grant->restoreToken.isEmpty());
        }
    }

    // The desktop refuses to bring the grant back, each way it can: the
    // session is closed and asked for again without the token, and granted.
    void refusedRestoreAsksAgain_data()
    {
        QTest::addColumn<QString>("portalCase");
        QTest::newRow("restore-fails") << "restore-fails";
        QTest::newRow("restore-casts-nothing") << "restore-casts-nothing";
        QTest::newRow("restore-invalid") << "restore-invalid";
    }

    void refusedRestoreAsksAgain()
    {
        QFETCH(QString, portalCase);
        startDesktop(portalCase);
        const QString token = QStringLiteral("0b8ff2ec-52a8-4f2c-9d0f-b8a1a64b9e1f");
        auto session = newSession();
        session->restoreFrom(token);
        session->request();
        QTRY_VERIFY_WITH_TIMEOUT(grant || failure, 5000);
        QVERIFY2(!failure, qPrintable(portalSaid.join(" | ")));
        QCOMPARE(grant->nodes, std::vector<std::uint32_t>{42});
        QVERIFY(!grant->restoreToken.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(portalCalls(QStringLiteral("OpenPipeWireRemote")), 1, 5000);
        const QString options = QStringLiteral("SelectSources types=1 multiple=True cursor_mode=4 persist_mode=1");
        const qsizetype refused = portalSaid.indexOf(options + QStringLiteral(" restore_token=") + token);
        const qsizetype closed = portalSaid.indexOf(QStringLiteral("Close"));
        const qsizetype askedAgain = portalSaid.lastIndexOf(QStringLiteral("CreateSession"));
        QVERIFY2(refused >= 0 && refused < closed && closed < askedAgain, qPrintable(portalSaid.join(" | ")));
        QCOMPARE(portalSaid.at(askedAgain + 1), options);
    }

    // The user cancels the chooser that came up in place of the grant: that
    // is a refusal, as at a first press, and nothing is asked again.
    void userRefusalOfARestoreIsARefusal()
    {
        startDesktop(QStringLiteral("refuse"));
        auto session = newSession();
        session->restoreFrom(QStringLiteral("0b8ff2ec-52a8-4f2c-9d0f-b8a1a64b9e1f"));
        session->request();
        QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), 5000);
        QCOMPARE(int(*failure), int(PortalSession::Failure::Refused));
        // Where it asked again, that would come within this.
        QTest::qWait(200);
        QCOMPARE(portalCalls(QStringLiteral("CreateSession")), 1);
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

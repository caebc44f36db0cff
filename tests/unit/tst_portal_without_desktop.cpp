#include "platform/capture/wayland/portal/PortalScreenCapture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

// The portal backend where the desktop offers no screen cast: on a session
// bus without the portal, and with no session bus at all. Either way the
// first press fails at once with one sentence that says so, without
// waiting for anything, and the next press asks again.
class TestPortalWithoutDesktop : public QObject {
    Q_OBJECT

private:
    // A bus answers later; without one the backend knows at once.
    static void checkFailsTwice(ScreenCapture::Status whileAsking)
    {
        PortalScreenCapture capture;
        capture.start();
        // The answer comes over D-Bus; a bus answers in far less than this.
        QTRY_COMPARE_WITH_TIMEOUT(capture.status(), ScreenCapture::Status::Failed, 5000);
        QCOMPARE(capture.failureText(),
                 String("Der Bildschirm kann nicht gelesen werden: Der Desktop bietet keine Bildschirmfreigabe an."));
        QVERIFY(capture.monitors().empty());
        std::vector<TColor> pixels;
        QVERIFY(!capture.read(Rect(0, 0, 1, 1), pixels));

        capture.stop();
        capture.start();
        QCOMPARE(capture.status(), whileAsking);
        QTRY_COMPARE_WITH_TIMEOUT(capture.status(), ScreenCapture::Status::Failed, 5000);
    }

private slots:
    void sessionBusWithoutPortal()
    {
        // A bus that starts no services, so that no portal installed on the
        // machine comes up on it.
        QTemporaryFile config;
        QVERIFY(config.open());
        QFile standard(QStringLiteral("/usr/share/dbus-1/session.conf"));
        QVERIFY(standard.open(QIODevice::ReadOnly));
        config.write(standard.readAll().replace("<standard_session_servicedirs />", ""));
        config.close();
        QProcess bus;
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                  QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        QVERIFY2(bus.waitForReadyRead(5000), "dbus-daemon did not start");
        const QByteArray address = bus.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        checkFailsTwice(ScreenCapture::Status::Pending);
        bus.terminate();
        bus.waitForFinished();
    }

    void noSessionBus()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        checkFailsTwice(ScreenCapture::Status::Failed);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    TestPortalWithoutDesktop test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_portal_without_desktop.moc"

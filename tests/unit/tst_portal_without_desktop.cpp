#include "platform/capture/wayland/portal/PortalScreenCapture.h"
#include "tests/support/ServicelessBus.h"

#include <QCoreApplication>
#include <QProcess>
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
        QProcess bus;
        QVERIFY2(startServicelessBus(bus), "dbus-daemon did not start");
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

// What the X11 screen capture logs when the server refuses a request: the
// request, the error's code and name and the request's own codes, under
// "tintomat.capture.x11", and nothing at all until the user turns the log
// on. Runs on an X server of its own (run_on_x11.sh), through Qt's
// connection as the program's capture does.

#include "platform/capture/x11/X11ScreenCapture.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTest>

#include <vector>

namespace {

QStringList logged;

void keepMessage(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    logged << QString::fromUtf8(context.category) + ": " + message;
}

} // namespace

class TestX11CaptureLog : public QObject {
    Q_OBJECT

private slots:
    void refusedReadIsLoggedOnlyWhenTheLogIsOn_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("silent by default") << QString() << QStringList();
        // GetImage is request 73; an area beyond the root window is a
        // BadMatch, error 8.
        QTest::newRow("on with the capture rule")
            << "tintomat.capture.*=true"
            << QStringList{"tintomat.capture.x11: GetImage: X error 8 (BadMatch), request code 73.0, resource 0x"};
    }

    void refusedReadIsLoggedOnlyWhenTheLogIsOn()
    {
        QFETCH(QString, rules);
        QFETCH(QStringList, expected);
        QLoggingCategory::setFilterRules(rules);
        X11ScreenCapture capture;
        std::vector<TColor> pixels;
        QCOMPARE(capture.status(), ScreenCapture::Status::Ready);

        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
        const bool read = capture.read(Rect(-8, -8, 8, 8), pixels);
        qInstallMessageHandler(previous);

        QVERIFY(!read);
        QCOMPARE(logged.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(logged[i].startsWith(expected[i]), qPrintable(logged[i]));
    }
};

QTEST_MAIN(TestX11CaptureLog)
#include "tst_x11_capture_log.moc"

// The application object ends the backends it owns before Qt's application
// object goes, whichever of the two was made first: a backend's end still
// has Qt's connections to the display and the bus, as the X11 presenter
// needs to free what it made on the server and the portal to close its
// session. Qt makes one application object per process, so each case runs
// in a process of its own.

#include "platform/capture/CaptureBackends.h"
#include "platform/runtime/TApplication.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

int argc = 1;
char name[] = "tintomat";
char* argv[] = {name, nullptr};

bool ended = false;
bool endedWhileQtRan = false;

// A backend that notes whether Qt's application object was still there
// when it ended.
class EndWatch : public ScreenCapture {
public:
    ~EndWatch() override
    {
        ended = true;
        endedWhileQtRan = QCoreApplication::instance() != nullptr;
    }
    void start() override {}
    void stop() override {}
    Status status() override { return Status::Failed; }
    String failureText() const override { return {}; }
    TPoint hotSpot() override { return {}; }
    std::vector<TRect> monitors() override { return {}; }
    bool read(const TRect&, std::vector<TColor>&) override { return false; }
};

void watchTheEndOfTheScreenCapture() { CaptureBackends::current()->screenCapture = std::make_shared<EndWatch>(); }

} // namespace

class TestApplicationOwnership : public QObject {
    Q_OBJECT

private slots:
    void backendsEndBeforeTheQtApplicationItMade()
    {
        {
            const TApplication application(argc, argv);
            watchTheEndOfTheScreenCapture();
        }
        QVERIFY(ended);
        QVERIFY(endedWhileQtRan);
    }

    // As in the tests, where Qt Test makes Qt's application object and the
    // application object lives on until the program exits.
    void backendsEndBeforeAQtApplicationMadeFirst()
    {
        auto qt = std::make_unique<QApplication>(argc, argv);
        auto application = std::make_unique<TApplication>(argc, argv);
        watchTheEndOfTheScreenCapture();
        qt.reset();
        QVERIFY(ended);
        QVERIFY(endedWhileQtRan);
        application.reset();
    }
};

QTEST_APPLESS_MAIN(TestApplicationOwnership)
#include "tst_application_ownership.moc"

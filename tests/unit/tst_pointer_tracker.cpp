#include "platform/capture/wayland/wlroots/PointerTracker.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// A widget that notes where it got its last release.
class Target : public QWidget {
public:
    using QWidget::QWidget;
    int releases = 0;
    QPoint releasedAt;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        ++releases;
        releasedAt = event->position().toPoint();
    }
};

} // namespace

// Where the wlroots backend learns the pointer's place during a drag.
class TestPointerTracker : public QObject {
    Q_OBJECT

private slots:
    // A widget with a window of its own, as Qt makes a panel and its
    // siblings once a box has been shown on Wayland, gets its events in its
    // own coordinates; the drag is still placed in the top-level window's.
    void dragInAWidgetWithItsOwnWindowIsPlacedInTheTopLevel()
    {
        const PointerTracker tracker;
        QWidget topLevel;
        topLevel.setGeometry(0, 0, 400, 300);
        auto* panel = new QWidget(&topLevel);
        panel->setGeometry(8, 128, 185, 97);
        auto* button = new Target(panel);
        button->setGeometry(10, 20, 100, 50);
        button->winId();
        topLevel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&topLevel));
        QWindow* own = button->windowHandle();
        QVERIFY(own && own->parent());

        QTest::mousePress(own, Qt::LeftButton, {}, QPoint(30, 40));
        QTest::mouseMove(own, QPoint(-200, -300));

        QCOMPARE(tracker.window.data(), topLevel.windowHandle());
        QCOMPARE(tracker.pressPosition, QPointF(8 + 10 + 30, 128 + 20 + 40));
        QCOMPARE(tracker.position, QPointF(8 + 10 - 200, 128 + 20 - 300));

        // The compositor takes the pointer: the release goes where the press
        // went, at the last place there.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(own, &leave);
        QTRY_COMPARE(button->releases, 1);
        QCOMPARE(button->releasedAt, QPoint(-200, -300));
    }
};

QTEST_MAIN(TestPointerTracker)
#include "tst_pointer_tracker.moc"

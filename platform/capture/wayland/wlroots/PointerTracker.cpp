#include "PointerTracker.h"

#include "WlrootsLog.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

#include <utility>

PointerTracker::PointerTracker()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

void PointerTracker::takeFocusWindow()
{
    // The press went to the window that has the focus now, and Qt still
    // knows where in it.
    window = QGuiApplication::focusWindow();
    if (window) {
        position = window->mapFromGlobal(QCursor::pos().toPointF());
        pressPosition = position;
    }
}

namespace {

// The top-level window that holds window, and where window lies in it.
std::pair<QWindow*, QPointF> topLevelOf(QWindow* window)
{
    QPointF offset;
    for (; window->parent(); window = window->parent())
        offset += window->position();
    return {window, offset};
}

} // namespace

bool PointerTracker::eventFilter(QObject* watched, QEvent* event)
{
    auto* seen = qobject_cast<QWindow*>(watched);
    if (!seen)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto [topLevel, offset] = topLevelOf(seen);
        window = topLevel;
        position = mouse->scenePosition() + offset;
        seen_ = seen;
        seenPosition_ = mouse->scenePosition();
        held_ = mouse->buttons();
        if (event->type() == QEvent::MouseButtonPress)
            pressPosition = position;
        break;
    }
    case QEvent::Leave:
        if (seen == seen_ && held_ != Qt::NoButton)
            releaseAfterLeave(seen);
        break;
    default:
        break;
    }
    return false;
}

// The release is sent once the leave is handled, to the window, which hands
// it to the control that has the press, as the compositor's own would.
void PointerTracker::releaseAfterLeave(QWindow* left)
{
    qCWarning(lcCaptureWlroots) << "The compositor took the pointer from the held drag; the drag ends here";
    const Qt::MouseButtons buttons = std::exchange(held_, Qt::NoButton);
    QTimer::singleShot(0, left, [target = QPointer<QWindow>(left), at = seenPosition_, buttons] {
        if (!target)
            return;
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (!(buttons & button))
                continue;
            QMouseEvent release(QEvent::MouseButtonRelease, at, at, target->mapToGlobal(at), button, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(target, &release);
        }
    });
}

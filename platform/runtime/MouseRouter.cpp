/*
 * Turns Qt's mouse events into MouseDown, MouseMove, MouseUp, Click and DblClick calls on the
 * program's controls, run through Application->Dispatch. A left press makes its control the
 * capture; moves then go to that control wherever the pointer is, until the left release clears it
 * and decides whether it was a click. Without a capture, moves and releases go to the control
 * under the pointer. The filter returns false throughout, so the widgets still get their events.
 */
#include "MouseRouter.h"

#include "TApplication.h"
#include "platform/controls/NativeControl.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

TControl* MouseRouter::capture = nullptr;

namespace {

TMouseButton buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

TShiftState shiftOf(const QMouseEvent& event)
{
    TShiftState shift = 0;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    // Qt leaves the button just released out of buttons(), so a left release arrives without
    // ssLeft, while a left press has it.
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    if (event.type() == QEvent::MouseButtonDblClick)
        shift |= ssDouble;
    return shift;
}

TControl* controlUnderPointer(const QPointF& globalPosition)
{
    QWidget* widget = QApplication::widgetAt(globalPosition.toPoint());
    return widget ? controlForWidget(widget) : nullptr;
}

// The event's position relative to a control, which may lie anywhere:
// negative left of or above it, beyond its size right of or below it.
TPoint positionIn(const TControl& control, const QPointF& globalPosition)
{
    const QPointF local = control.native().widget->mapFromGlobal(globalPosition);
    // Rounds down, not towards zero: -0.4 becomes -1 and stays outside the control, where a plain
    // cast would give 0 and count as inside.
    return {static_cast<int>(std::floor(local.x())), static_cast<int>(std::floor(local.y()))};
}

void deliverPress(TControl& target, const QMouseEvent& event)
{
    const TMouseButton button = buttonOf(event.button());
    const TShiftState shift = shiftOf(event);
    const TPoint at = positionIn(target, event.globalPosition());
    if (button == TMouseButton::mbLeft)
        MouseRouter::capture = &target;
    const bool doubleClick = event.type() == QEvent::MouseButtonDblClick;
    Application->Dispatch([&] {
        if (doubleClick && button == TMouseButton::mbLeft)
            target.DblClick();
        target.MouseDown(button, shift, at.X, at.Y);
    });
}

void deliverMove(const QMouseEvent& event)
{
    TControl* target = MouseRouter::capture ? MouseRouter::capture : controlUnderPointer(event.globalPosition());
    if (!target)
        return;
    const TPoint at = positionIn(*target, event.globalPosition());
    const TShiftState shift = shiftOf(event);
    Application->Dispatch([&] { target->MouseMove(shift, at.X, at.Y); });
}

void deliverRelease(const QMouseEvent& event)
{
    const TMouseButton button = buttonOf(event.button());
    TControl* target = nullptr;
    bool clicked = false;
    if (button == TMouseButton::mbLeft && MouseRouter::capture) {
        target = MouseRouter::capture;
        // Cleared before the handlers run, so that a Click that opens a dialog does not leave
        // later moves going to this control.
        MouseRouter::capture = nullptr;
        const TPoint at = positionIn(*target, event.globalPosition());
        // A click needs the release inside the control: at a width of 75, x from 0 to 74 counts
        // and 75 does not.
        clicked = at.X >= 0 && at.Y >= 0 && at.X < target->Width() && at.Y < target->Height();
    } else {
        target = controlUnderPointer(event.globalPosition());
    }
    if (!target)
        return;
    const TPoint at = positionIn(*target, event.globalPosition());
    const TShiftState shift = shiftOf(event);
    Application->Dispatch([&] {
        // Click runs before MouseUp, just as DblClick runs before MouseDown in deliverPress;
        // handlers may rely on that order.
        if (clicked)
            target->Click();
        target->MouseUp(button, shift, at.X, at.Y);
    });
}

} // namespace

bool MouseRouter::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press that an inner widget ignores travels up through its parents and passes this
        // filter at each; only the control's own widget counts, so the control gets it once.
        if (TControl* target = controlForWidget(widget); target && target->native().widget == widget)
            deliverPress(*target, *static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove:
        deliverMove(*static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        deliverRelease(*static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return false;
}

/*
 * Ties each control to one Qt widget. The constructor stores the control's address on the widget
 * as a property and installs a MouseRouter as its event filter; controlForWidget follows that
 * property from a widget back to its control. Geometry, visibility, enabling and focus are held by
 * the widget, so their getters and setters go straight to it and need it alive. The mouse methods
 * pass their arguments to whichever handlers are assigned, and the control being dragged is kept
 * in one static pointer, MouseRouter::capture.
 */
#include "TControl.h"

#include "platform/runtime/TApplication.h"
#include "platform/runtime/MouseRouter.h"
#include "NativeControl.h"
#include "platform/runtime/PendingDescriptions.h"

#include <QPalette>

namespace {
constexpr const char* kControlProperty = "tintomatControl";
}

NativeControl::NativeControl(QWidget* w) : widget(w) {}

NativeControl::~NativeControl()
{
    // Qt may already have destroyed the widget along with its parent; the QPointer is null then
    // and the delete does nothing.
    delete widget.data();
}

TControl* controlForWidget(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(kControlProperty);
        // The constructor stored a TControl* as void*, so it must be cast back to exactly that
        // type, not to a derived class.
        if (value.isValid())
            return static_cast<TControl*>(value.value<void*>());
    }
    return nullptr;
}

TControl::TControl(TComponent* owner, std::unique_ptr<NativeControl> native)
    : TComponent(owner), native_(std::move(native))
{
    native_->control = this;
    QWidget* widget = native_->widget;
    widget->setProperty(kControlProperty, QVariant::fromValue<void*>(this));
    // Mouse events belong to the control they happen on, as on the classic
    // desktop; a parent never sees its child's clicks.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->installEventFilter(new MouseRouter(widget));
}

TControl::~TControl()
{
    // Capture must not outlive the control, since CancelCapture would call MouseUp on it.
    if (MouseRouter::capture == this)
        MouseRouter::capture = nullptr;
    // The owned components are freed while native_ still exists; this control's own widget goes
    // after them, with native_.
    destroyComponents();
}

void TControl::SetParent(TWinControl* parent)
{
    parent_ = parent;
    QWidget* widget = native_->widget;
    widget->setParent(parent ? parent->native().widget.data() : nullptr);
    // Qt hides a widget when it is given a parent, so it has to be shown again. This also undoes
    // an earlier SetVisible(false).
    widget->show();
}

int TControl::Left() const { return native_->widget->x(); }
int TControl::Top() const { return native_->widget->y(); }
int TControl::Width() const { return native_->widget->width(); }
int TControl::Height() const { return native_->widget->height(); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    native_->widget->setGeometry(left, top, width, height);
}

// isHidden() looks at this widget's own flag, so a control inside a hidden parent still counts as
// visible. Enabled differs: it is false under a disabled parent as well.
bool TControl::Visible() const { return !native_->widget->isHidden(); }
void TControl::SetVisible(bool visible) { native_->widget->setVisible(visible); }
bool TControl::Enabled() const { return native_->widget->isEnabled(); }
void TControl::SetEnabled(bool enabled) { native_->widget->setEnabled(enabled); }

TPoint TControl::ClientToScreen(TPoint point) const
{
    const QPoint global = native_->widget->mapToGlobal(QPoint(point.X, point.Y));
    return {global.x(), global.y()};
}

TPoint TControl::ScreenToClient(TPoint point) const
{
    const QPoint local = native_->widget->mapFromGlobal(QPoint(point.X, point.Y));
    return {local.x(), local.y()};
}

void TControl::BringToFront() { native_->widget->raise(); }

void TControl::SetFontColor(TColor colour)
{
    QWidget* widget = native_->widget;
    QPalette palette = widget->palette();
    const QColor qcolour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    palette.setColor(QPalette::WindowText, qcolour);
    palette.setColor(QPalette::Text, qcolour);
    widget->setPalette(palette);
}

String TControl::AccessibleName() const { return native_->widget->accessibleName().toStdString(); }

void TControl::SetAccessibleName(const String& name)
{
    native_->widget->setAccessibleName(QString::fromStdString(name));
}

String TControl::AccessibleDescription() const { return PendingDescriptions::of(*native_->widget); }

void TControl::SetAccessibleDescription(String description)
{
    PendingDescriptions::set(*native_->widget, std::move(description));
}

void TControl::CancelCapture()
{
    // Capture is cleared before MouseUp runs, so a handler that calls CancelCapture again, for
    // instance by opening a dialog, does not end the same drag twice.
    TControl* dragging = MouseRouter::capture;
    MouseRouter::capture = nullptr;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // The release will not reach the control (a modal box or dialog takes
    // it), so the drag ends here as a release outside the control ends it.
    if (dragging)
        Application->Dispatch([dragging] { dragging->MouseUp(TMouseButton::mbLeft, 0, -1, -1); });
}

TControl* TControl::Capture() { return MouseRouter::capture; }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TWinControl::SetTabStop(bool tabStop)
{
    tabStop_ = tabStop;
    QWidget* widget = native().widget;
    // StrongFocus takes focus by Tab and by click. Without the tab stop only the click remains,
    // but a widget that never took focus keeps NoFocus rather than becoming clickable.
    if (tabStop)
        widget->setFocusPolicy(Qt::StrongFocus);
    else if (widget->focusPolicy() != Qt::NoFocus)
        widget->setFocusPolicy(Qt::ClickFocus);
}

bool TWinControl::Focused() const { return native().widget->hasFocus(); }

void TWinControl::SetFocus() { native().widget->setFocus(Qt::OtherFocusReason); }

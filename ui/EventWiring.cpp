/*
 * Turns the handler names in the layout rows into callable handlers and hangs them on the window's
 * objects. wireEvents walks the rows, finds each object by its name and hands it to wire, which
 * chooses the event property and asks the lookup for that event's signature for a lambda that
 * calls the form's method. The objects must already exist under their row names. The lambdas hold
 * a reference to the form, so the form has to outlive the connections made here.
 */
#include "EventWiring.h"

#include "Unit_Main.h"

namespace {

// Serves the events that pass just the sender: change, click, double click, paint and timer. A
// name with another signature, such as edtRedKeyPress, reaches the default and yields an empty
// handler.
TNotifyEvent notifyHandler(TFormTintomat& form, HandlerName handler)
{
    switch (handler) {
    case HandlerName::scrRedChange:
        return [&form](TObject* sender) { form.scrRedChange(sender); };
    case HandlerName::edtRedChange:
        return [&form](TObject* sender) { form.edtRedChange(sender); };
    case HandlerName::edtRGBRedChange:
        return [&form](TObject* sender) { form.edtRGBRedChange(sender); };
    case HandlerName::pnlPreviewDblClick:
        return [&form](TObject* sender) { form.pnlPreviewDblClick(sender); };
    case HandlerName::SpeedButton_cpTColorClick:
        return [&form](TObject* sender) { form.SpeedButton_cpTColorClick(sender); };
    case HandlerName::SpeedButton_cpHTMLClick:
        return [&form](TObject* sender) { form.SpeedButton_cpHTMLClick(sender); };
    case HandlerName::pbRedPaint:
        return [&form](TObject* sender) { form.pbRedPaint(sender); };
    case HandlerName::TimerScreenPickerTimer:
        return [&form](TObject* sender) { form.TimerScreenPickerTimer(sender); };
    default:
        return {};
    }
}

// The key passes through the lambda by reference, so a handler that overwrites it changes the
// character the caller sees.
TKeyPressEvent keyPressHandler(TFormTintomat& form, HandlerName handler)
{
    switch (handler) {
    case HandlerName::edtRedKeyPress:
        return [&form](TObject* sender, char& key) { form.edtRedKeyPress(sender, key); };
    case HandlerName::edtRGBRedKeyPress:
        return [&form](TObject* sender, char& key) { form.edtRGBRedKeyPress(sender, key); };
    default:
        return {};
    }
}

// Press and release have the same signature and share this lookup; the row's pairing of event and
// name decides which method answers which event.
TMouseEvent mouseButtonHandler(TFormTintomat& form, HandlerName handler)
{
    switch (handler) {
    case HandlerName::ImagePic1MouseDown:
        return [&form](TObject* s, TMouseButton b, TShiftState k, int x, int y) { form.ImagePic1MouseDown(s, b, k, x, y); };
    case HandlerName::ImagePic1MouseUp:
        return [&form](TObject* s, TMouseButton b, TShiftState k, int x, int y) { form.ImagePic1MouseUp(s, b, k, x, y); };
    case HandlerName::SpeedButton1MouseDown:
        return [&form](TObject* s, TMouseButton b, TShiftState k, int x, int y) { form.SpeedButton1MouseDown(s, b, k, x, y); };
    case HandlerName::SpeedButton1MouseUp:
        return [&form](TObject* s, TMouseButton b, TShiftState k, int x, int y) { form.SpeedButton1MouseUp(s, b, k, x, y); };
    default:
        return {};
    }
}

TMouseMoveEvent mouseMoveHandler(TFormTintomat& form, HandlerName handler)
{
    if (handler == HandlerName::ImagePic1MouseMove)
        return [&form](TObject* s, TShiftState k, int x, int y) { form.ImagePic1MouseMove(s, k, x, y); };
    return {};
}

TUDChangingEventEx changingHandler(TFormTintomat& form, HandlerName handler)
{
    // The flag stays a reference all the way to the form's method, so the answer written there
    // gets back to the up-down control.
    if (handler == HandlerName::UpDownAllColorChangingEx)
        return [&form](TObject* s, bool& allow, short value, TUpDownDirection direction) {
            form.UpDownAllColorChangingEx(s, allow, value, direction);
        };
    return {};
}

void wireOnChange(TComponent& object, TNotifyEvent handler)
{
    // Edits and track bars each have their own OnChange, so the concrete type is found first. For
    // an object of another type the handler is dropped and nothing changes.
    if (auto* edit = dynamic_cast<TEdit*>(&object))
        edit->OnChange = std::move(handler);
    else if (auto* trackBar = dynamic_cast<TTrackBar*>(&object))
        trackBar->OnChange = std::move(handler);
}

void wire(TFormTintomat& form, TComponent& object, const EventWiring& wiring)
{
    // Null when the object is not a TControl. The mouse and click cases dereference it directly,
    // so a row may name those events only for controls; the reference casts in the other cases
    // throw std::bad_cast on a wrong type.
    auto* control = dynamic_cast<TControl*>(&object);
    switch (wiring.event) {
    case EventName::OnChange:
        wireOnChange(object, notifyHandler(form, wiring.handler));
        break;
    case EventName::OnKeyPress:
        dynamic_cast<TEdit&>(object).OnKeyPress = keyPressHandler(form, wiring.handler);
        break;
    case EventName::OnMouseDown:
        control->OnMouseDown = mouseButtonHandler(form, wiring.handler);
        break;
    case EventName::OnMouseMove:
        control->OnMouseMove = mouseMoveHandler(form, wiring.handler);
        break;
    case EventName::OnMouseUp:
        control->OnMouseUp = mouseButtonHandler(form, wiring.handler);
        break;
    case EventName::OnPaint:
        dynamic_cast<TPaintBox&>(object).OnPaint = notifyHandler(form, wiring.handler);
        break;
    case EventName::OnClick:
        control->OnClick = notifyHandler(form, wiring.handler);
        break;
    case EventName::OnDblClick:
        control->OnDblClick = notifyHandler(form, wiring.handler);
        break;
    case EventName::OnChangingEx:
        dynamic_cast<TUpDown&>(object).OnChangingEx = changingHandler(form, wiring.handler);
        break;
    case EventName::OnTimer:
        dynamic_cast<TTimer&>(object).OnTimer = notifyHandler(form, wiring.handler);
        break;
    }
}

} // namespace

void wireEvents(TFormTintomat& form, std::span<const LayoutRow> rows)
{
    // Entries without a handler are passed over, which leaves that event untouched instead of
    // assigning an empty handler to it.
    for (const LayoutRow& row : rows)
        for (const EventWiring& wiring : row.events)
            if (wiring.handler != HandlerName::None)
                wire(form, *form.FindComponent(row.name), wiring);
}

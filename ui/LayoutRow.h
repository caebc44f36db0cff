#pragma once

#include "platform/controls/TObject.h"
#include "platform/controls/TPanel.h"
#include "platform/Types.h"

#include <array>
#include <span>

class TComponent;
class TFormTintomat;

// One object of the main window as the layout table describes it: its own
// name beside the window's member that holds it and the window's handlers
// for its events, so that an object is named in one place.

enum class ObjectKind {
    Label,
    Image,
    PaintBox,
    Panel,
    GroupBox,
    Edit,
    SpeedButton,
    UpDown,
    TrackBar,
    ColorDialog,
    Timer,
    Manifest,
};

enum class StoredPicture { None, Spectrum, ColourWheel, CopyGlyph, CrosshairGlyph };

// Settings a row may carry; each kind reads the ones that apply to it.
struct ObjectSettings {
    int tag = 0;
    int maxLength = 0;
    int tabOrder = -1;
    bool tabStop = false;
    TColor fontColour = clWindowText;
    bool rightJustify = false;
    bool autoSize = false;
    bool transparent = false;
    StoredPicture picture = StoredPicture::None;
    TColor colour = clBtnFace;
    TBevelCut bevel = TBevelCut::bvRaised;
    bool parentBackground = true;
    bool flat = false;
    int min = 0;
    int max = 0;
    int position = 0;
    int lineSize = 1;
    int pageSize = 1;
    bool horizontal = false;
    int interval = 1000;
    bool enabled = true;
    bool fullOpen = false;
};

// What a screen reader says for an object beyond its visible text. A label
// names the object it is the caption of; the stepper names its two arrows.
struct AccessibleText {
    const char* name = "";
    const char* description = "";
    const char* labelFor = nullptr; // the Name of the object a label names
    const char* upArrow = "";
    const char* downArrow = "";
    const char* value = ""; // the stepper's value in words
};

// The window member a row's object is kept in: it creates the object of the
// member's class, owned by the window, and stores it there.
struct MemberSlot {
    ObjectKind kind = ObjectKind::Label;
    TComponent* (*create)(TFormTintomat& form) = nullptr;
};

// The window's handlers, one type for each shape of event.
using NotifyHandler = void (TFormTintomat::*)(TObject* Sender);
using KeyPressHandler = void (TFormTintomat::*)(TObject* Sender, char& Key);
using MouseButtonHandler = void (TFormTintomat::*)(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                                   int Y);
using MouseMoveHandler = void (TFormTintomat::*)(TObject* Sender, TShiftState Shift, int X, int Y);
using ChangingHandler = void (TFormTintomat::*)(TObject* Sender, bool& AllowChange, short NewValue,
                                                TUpDownDirection Direction);

enum class EventName { None, OnChange, OnKeyPress, OnMouseDown, OnMouseMove, OnMouseUp, OnPaint, OnClick,
                       OnDblClick, OnChangingEx, OnTimer };

// One event and its handler. Made only by the functions below, each of
// which takes the handler type its event calls, so that a handler of the
// wrong shape does not compile.
struct EventWiring {
    EventName event = EventName::None;
    NotifyHandler notify = nullptr;
    KeyPressHandler keyPress = nullptr;
    MouseButtonHandler mouseButton = nullptr;
    MouseMoveHandler mouseMove = nullptr;
    ChangingHandler changing = nullptr;
};

constexpr EventWiring onChange(NotifyHandler handler) { return {.event = EventName::OnChange, .notify = handler}; }
constexpr EventWiring onPaint(NotifyHandler handler) { return {.event = EventName::OnPaint, .notify = handler}; }
constexpr EventWiring onClick(NotifyHandler handler) { return {.event = EventName::OnClick, .notify = handler}; }
constexpr EventWiring onDblClick(NotifyHandler handler) { return {.event = EventName::OnDblClick, .notify = handler}; }
constexpr EventWiring onTimer(NotifyHandler handler) { return {.event = EventName::OnTimer, .notify = handler}; }
constexpr EventWiring onKeyPress(KeyPressHandler handler)
{
    return {.event = EventName::OnKeyPress, .keyPress = handler};
}
constexpr EventWiring onMouseDown(MouseButtonHandler handler)
{
    return {.event = EventName::OnMouseDown, .mouseButton = handler};
}
constexpr EventWiring onMouseUp(MouseButtonHandler handler)
{
    return {.event = EventName::OnMouseUp, .mouseButton = handler};
}
constexpr EventWiring onMouseMove(MouseMoveHandler handler)
{
    return {.event = EventName::OnMouseMove, .mouseMove = handler};
}
constexpr EventWiring onChangingEx(ChangingHandler handler)
{
    return {.event = EventName::OnChangingEx, .changing = handler};
}

constexpr int kMaxEventsPerObject = 3;
using RowEvents = std::array<EventWiring, kMaxEventsPerObject>;

struct LayoutRow {
    const char* name;    // the object's own name, also its Qt object name
    MemberSlot member;   // the window's member that holds it
    const char* parent;  // nullptr: the window itself
    int left;
    int top;
    int width;
    int height;
    const char* text;
    AccessibleText accessible;
    ObjectSettings settings;
    RowEvents events;

    constexpr ObjectKind kind() const { return member.kind; }
};

// The window itself.
constexpr int kClientWidth = 639;
constexpr int kClientHeight = 320;
constexpr const char* kMainWindowCaption = "Tintomat";
constexpr int kDesignPixelsPerInch = 96;
constexpr int kDesignTextHeight = 13;
constexpr int kDesignFontPixelHeight = 11;

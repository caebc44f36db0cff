#pragma once

#include "platform/TPanel.h"
#include "platform/Types.h"

#include <array>
#include <span>

// One object of the main window as the layout table describes it.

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

enum class EventName { OnChange, OnKeyPress, OnMouseDown, OnMouseMove, OnMouseUp, OnPaint, OnClick, OnDblClick,
                       OnChangingEx, OnTimer };

enum class HandlerName {
    None,
    scrRedChange,
    edtRedChange,
    edtRedKeyPress,
    ImagePic1MouseDown,
    ImagePic1MouseUp,
    ImagePic1MouseMove,
    edtRGBRedKeyPress,
    edtRGBRedChange,
    UpDownAllColorChangingEx,
    pnlPreviewDblClick,
    SpeedButton_cpTColorClick,
    SpeedButton_cpHTMLClick,
    pbRedPaint,
    TimerScreenPickerTimer,
    SpeedButton1MouseDown,
    SpeedButton1MouseUp,
};

struct EventWiring {
    EventName event = EventName::OnChange;
    HandlerName handler = HandlerName::None;
};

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

constexpr int kMaxEventsPerObject = 3;

struct LayoutRow {
    const char* name;
    ObjectKind kind;
    const char* parent; // nullptr: the window itself
    int left;
    int top;
    int width;
    int height;
    const char* text;
    ObjectSettings settings;
    std::array<EventWiring, kMaxEventsPerObject> events;
};

// The window's objects in creation order.
std::span<const LayoutRow> mainWindowLayout();

// The window itself.
constexpr int kClientWidth = 639;
constexpr int kClientHeight = 320;
constexpr const char* kMainWindowCaption = "Tintomat";
constexpr int kDesignPixelsPerInch = 96;
constexpr int kDesignTextHeight = 13;
constexpr int kDesignFontPixelHeight = 11;

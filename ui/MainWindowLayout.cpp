/*
 * Describes the main window as a constant table, one row per object with its kind, parent, place,
 * size, text, settings and events. Event sets and settings that several rows have in common are
 * constants above the table, so a change to one reaches each row that uses it. A child's left and
 * top count from its parent: edtRed at 36, 16 lies inside GroupBox1, which itself stands at 8,
 * 228. Parents stand before their children, as with GroupBox5, Panel1 and Image3. Everything sits
 * in an unnamed namespace, and other code reaches the table through mainWindowLayout.
 */
#include "LayoutRow.h"

namespace {

using E = EventName;
using H = HandlerName;
using K = ObjectKind;

// The empty braces leave each slot at EventName::None, which the layout checks take as an unused
// slot.
constexpr std::array<EventWiring, kMaxEventsPerObject> kNoEvents{};

// This fills all kMaxEventsPerObject slots, so a fourth event for these images needs that constant
// raised first. ImagePic1, Image1, Image2 and Image3 share the set, so a change here alters all
// four.
constexpr std::array<EventWiring, kMaxEventsPerObject> kPictureMouseEvents{{
    {E::OnMouseDown, H::ImagePic1MouseDown},
    {E::OnMouseMove, H::ImagePic1MouseMove},
    {E::OnMouseUp, H::ImagePic1MouseUp},
}};

// Two entries are given, and the third slot keeps its default of no event. The fields that use
// this set have a maxLength of 3, which still admits 999, so the length limit alone does not keep
// a value within the track bars' 0 to 255.
constexpr std::array<EventWiring, kMaxEventsPerObject> kDecimalFieldEvents{{
    {E::OnChange, H::edtRedChange},
    {E::OnKeyPress, H::edtRedKeyPress},
}};

// These fields have a maxLength of 2, and two hexadecimal digits reach at most FF, which is 255,
// the upper end of the track bars.
constexpr std::array<EventWiring, kMaxEventsPerObject> kHexFieldEvents{{
    {E::OnChange, H::edtRGBRedChange},
    {E::OnKeyPress, H::edtRGBRedKeyPress},
}};

// The three paint boxes share one handler, and their rows carry the tags 1, 2 and 3, so a new bar
// needs a tag of its own to stay distinct.
constexpr std::array<EventWiring, kMaxEventsPerObject> kGradientBarEvents{{{E::OnPaint, H::pbRedPaint}}};
constexpr std::array<EventWiring, kMaxEventsPerObject> kTrackBarEvents{{{E::OnChange, H::scrRedChange}}};

// The designated initialisers must keep the order in which ObjectSettings declares its fields, or
// the table does not compile. The tab order is left at its default of -1 here because it differs
// from bar to bar.
constexpr ObjectSettings kTrackBar{
    .tabStop = true, .min = 0, .max = 255, .position = 0, .lineSize = 1, .pageSize = 10, .horizontal = true};

// The settings come in by value, so the shared constant stays as it is and the row gets a changed
// copy: withTabOrder(kTrackBar, 6) for scrRed keeps the range 0 to 255 and changes tabOrder from
// -1 to 6.
constexpr ObjectSettings withTabOrder(ObjectSettings settings, int tabOrder)
{
    settings.tabOrder = tabOrder;
    return settings;
}

// The labels beside the fields end in one column: 14 + 20, 8 + 26 and 10 + 24 all give 34, two
// pixels before the fields at 36. A new width therefore needs a new left as well.
constexpr ObjectSettings kRightJustified{.rightJustify = true, .autoSize = true};
constexpr ObjectSettings kAutoSize{.autoSize = true};

// Texts and values first; the builder wires the events after every object
// exists, so no handler runs while the window is built.
constexpr LayoutRow kRows[] = {
    {"Label1", K::Label, nullptr, 2, 2, 48, 13, "Vorschau:", kAutoSize, kNoEvents},
    {"Label2", K::Label, nullptr, 10, 62, 17, 13, "Rot", {.fontColour = clRed, .autoSize = true}, kNoEvents},
    {"Label3", K::Label, nullptr, 2, 86, 23, 13, "Grün", {.fontColour = clGreen, .autoSize = true}, kNoEvents},
    {"Label4", K::Label, nullptr, 4, 108, 21, 13, "Blau", {.fontColour = clBlue, .autoSize = true}, kNoEvents},
    {"ImagePic1", K::Image, nullptr, 202, 4, 222, 155, "",
     {.autoSize = true, .picture = StoredPicture::Spectrum}, kPictureMouseEvents},
    {"Image1", K::Image, nullptr, 202, 206, 360, 60, "", {}, kPictureMouseEvents},
    {"Label11", K::Label, nullptr, 202, 192, 56, 13, "Webfarben:", kAutoSize, kNoEvents},
    {"Image2", K::Image, nullptr, 428, 4, 202, 201, "",
     {.autoSize = true, .transparent = true, .picture = StoredPicture::ColourWheel}, kPictureMouseEvents},
    {"pbhRed", K::PaintBox, nullptr, 34, 72, 128, 5, "", {.tag = 1}, kGradientBarEvents},
    {"pbhGreen", K::PaintBox, nullptr, 34, 94, 128, 5, "", {.tag = 2}, kGradientBarEvents},
    {"pbhBlue", K::PaintBox, nullptr, 34, 116, 128, 5, "", {.tag = 3}, kGradientBarEvents},
    {"pnlPreview", K::Panel, nullptr, 4, 16, 191, 39, "",
     {.tabOrder = 0, .colour = clBtnFace, .bevel = TBevelCut::bvRaised, .parentBackground = false},
     {{{E::OnDblClick, H::pnlPreviewDblClick}}}},
    {"GroupBox1", K::GroupBox, nullptr, 8, 228, 75, 87, "RGB", {.tabOrder = 1}, kNoEvents},
    {"Label6", K::Label, "GroupBox1", 14, 20, 20, 13, "Rot:", kRightJustified, kNoEvents},
    {"Label7", K::Label, "GroupBox1", 8, 42, 26, 13, "Grün:", kRightJustified, kNoEvents},
    {"Label8", K::Label, "GroupBox1", 10, 64, 24, 13, "Blau:", kRightJustified, kNoEvents},
    {"edtRed", K::Edit, "GroupBox1", 36, 16, 33, 21, "0", {.maxLength = 3, .tabOrder = 0, .tabStop = true},
     kDecimalFieldEvents},
    {"edtGreen", K::Edit, "GroupBox1", 36, 38, 33, 21, "0", {.maxLength = 3, .tabOrder = 1, .tabStop = true},
     kDecimalFieldEvents},
    {"edtBlue", K::Edit, "GroupBox1", 36, 60, 33, 21, "0", {.maxLength = 3, .tabOrder = 2, .tabStop = true},
     kDecimalFieldEvents},
    {"GroupBox2", K::GroupBox, nullptr, 202, 272, 91, 43, "HTML-Color", {.tabOrder = 2}, kNoEvents},
    {"SpeedButton_cpHTML", K::SpeedButton, "GroupBox2", 64, 16, 23, 22, "",
     {.picture = StoredPicture::CopyGlyph, .flat = true}, {{{E::OnClick, H::SpeedButton_cpHTMLClick}}}},
    {"edtHTMLColor", K::Edit, "GroupBox2", 6, 16, 55, 21, "#000000",
     {.maxLength = 7, .tabOrder = 0, .tabStop = true}, kNoEvents},
    {"UpDownAllColor", K::UpDown, nullptr, 168, 60, 27, 63, "",
     {.tabOrder = 3, .tabStop = true, .min = 0, .max = 2, .position = 1, .lineSize = 1, .horizontal = true},
     {{{E::OnChangingEx, H::UpDownAllColorChangingEx}}}},
    {"GroupBox3", K::GroupBox, nullptr, 86, 228, 75, 87, "RGB Hex", {.tabOrder = 4}, kNoEvents},
    {"Label5", K::Label, "GroupBox3", 14, 20, 20, 13, "Rot:", kRightJustified, kNoEvents},
    {"Label9", K::Label, "GroupBox3", 8, 42, 26, 13, "Grün:", kRightJustified, kNoEvents},
    {"Label10", K::Label, "GroupBox3", 10, 64, 24, 13, "Blau:", kRightJustified, kNoEvents},
    {"edtRGBRed", K::Edit, "GroupBox3", 36, 16, 33, 21, "0", {.maxLength = 2, .tabOrder = 0, .tabStop = true},
     kHexFieldEvents},
    {"edtRGBGreen", K::Edit, "GroupBox3", 36, 38, 33, 21, "0", {.maxLength = 2, .tabOrder = 1, .tabStop = true},
     kHexFieldEvents},
    {"edtRGBBlue", K::Edit, "GroupBox3", 36, 60, 33, 21, "0", {.maxLength = 2, .tabOrder = 2, .tabStop = true},
     kHexFieldEvents},
    {"GroupBox4", K::GroupBox, nullptr, 294, 272, 91, 43, "TColor", {.tabOrder = 5}, kNoEvents},
    {"SpeedButton_cpTColor", K::SpeedButton, "GroupBox4", 64, 16, 23, 22, "",
     {.picture = StoredPicture::CopyGlyph, .flat = true}, {{{E::OnClick, H::SpeedButton_cpTColorClick}}}},
    {"edtTColor", K::Edit, "GroupBox4", 6, 16, 57, 21, "0", {.maxLength = 8, .tabOrder = 0, .tabStop = true},
     kNoEvents},
    {"scrRed", K::TrackBar, nullptr, 26, 58, 143, 13, "", withTabOrder(kTrackBar, 6), kTrackBarEvents},
    {"scrGreen", K::TrackBar, nullptr, 26, 80, 143, 13, "", withTabOrder(kTrackBar, 7), kTrackBarEvents},
    {"scrBlue", K::TrackBar, nullptr, 26, 102, 143, 13, "", withTabOrder(kTrackBar, 8), kTrackBarEvents},
    {"GroupBox5", K::GroupBox, nullptr, 8, 128, 185, 97, "Farben Picker", {.tabOrder = 9}, kNoEvents},
    {"SpeedButton1", K::SpeedButton, "GroupBox5", 36, 32, 32, 32, "",
     {.picture = StoredPicture::CrosshairGlyph, .flat = true},
     {{{E::OnMouseDown, H::SpeedButton1MouseDown}, {E::OnMouseUp, H::SpeedButton1MouseUp}}}},
    {"Panel1", K::Panel, "GroupBox5", 98, 10, 81, 81, "",
     {.tabOrder = 0, .bevel = TBevelCut::bvLowered, .parentBackground = true}, kNoEvents},
    {"Image3", K::Image, "Panel1", 1, 1, 80, 80, "", {}, kPictureMouseEvents},
    {"ColorDialog", K::ColorDialog, nullptr, 0, 0, 0, 0, "", {.fullOpen = true}, kNoEvents},
    {"TimerScreenPicker", K::Timer, nullptr, 0, 0, 0, 0, "", {.interval = 55, .enabled = false},
     {{{E::OnTimer, H::TimerScreenPickerTimer}}}},
    {"XPManifest1", K::Manifest, nullptr, 0, 0, 0, 0, "", {}, kNoEvents},
};

} // namespace

// The span views an array with static storage, so it stays valid for the whole run. Its length
// comes from the array, so an added row needs no count changed.
std::span<const LayoutRow> mainWindowLayout() { return kRows; }

/*
 * Holds the main window's layout table and proves most of its rules while compiling. Each row
 * joins a slot from member, which supplies the object's kind and the function that creates it,
 * with accessible texts, settings and events put together by the small helpers above the table.
 * kMainWindowLayout is the view that both the assertions at the end and, through mainWindowLayout,
 * running code read. Row order matters, because a parent has to stand before its children. The
 * magnifier's size and the picker timer's interval are named constants instead of numbers typed
 * into the rows.
 */
#pragma once

#include "LayoutChecks.h"
#include "LayoutMember.h"
#include "ScreenPickerGeometry.h"

// The main window's objects in creation order: each object's own name, the
// window's member that holds it, its parent, place, size, text, settings
// and the window's handlers for its events. A new object is one row here
// and its member and handlers in TFormTintomat.

namespace layout_detail {

using F = TFormTintomat;

// Inline, so that a program that only reads the table at compile time (the
// bare window, the coordinates writer) emits none of it and needs none of
// the handlers, even unoptimised.

inline constexpr RowEvents kNoEvents{};
// Mouse down and mouse up both fill the mouseButton pointer and differ only in their event, so
// code that wires a row has to go by the event, not by which pointer is set. The spectrum, the web
// palette, the colour wheel and the magnifier share this set.
inline constexpr RowEvents kPictureMouseEvents{
    {onMouseDown(&F::pictureMouseDown), onMouseMove(&F::pictureMouseMove), onMouseUp(&F::pictureMouseUp)}};
// The third slot stays at EventName::None with null handlers. firstEventWithoutHandler accepts it
// because event and handler are then both absent; one without the other is a slip.
inline constexpr RowEvents kDecimalFieldEvents{
    {onChange(&F::decimalFieldChange), onKeyPress(&F::decimalFieldKeyPress)}};
// The two events call handlers of different shapes: OnChange passes just the sender, while
// OnKeyPress passes the key by reference, so its handler can change it.
inline constexpr RowEvents kHexFieldEvents{{onChange(&F::hexFieldChange), onKeyPress(&F::hexFieldKeyPress)}};
// One handler paints all three bars. Their rows set the tag from GradientBars, cast to int because
// ObjectSettings keeps a plain number.
inline constexpr RowEvents kGradientBarEvents{{onPaint(&F::gradientBarPaint)}};
// The track bar rows leave the tag at 0, unlike the gradient bars, so the shared handler cannot
// tell the three apart by tag.
inline constexpr RowEvents kTrackBarEvents{{onChange(&F::trackBarChange)}};

// The range here is also spoken to the user through kTrackBarRange, so min and max must change
// together with that text.
inline constexpr ObjectSettings kTrackBar{
    .tabStop = true, .min = 0, .max = 255, .position = 0, .lineSize = 1, .pageSize = 10, .horizontal = true};

// Tab orders count within one parent. The window's own children run from 0 for pnlPreview through
// 6, 7 and 8 for the track bars to 9 for GroupBox5, while the fields in each group start again at
// 0. The layout checks do not look at these numbers, so a new row must be given a free one by
// hand.
constexpr ObjectSettings withTabOrder(ObjectSettings settings, int tabOrder)
{
    settings.tabOrder = tabOrder;
    return settings;
}

// Its labelFor is null, so firstMisnamingLabel passes over the row. The group boxes use it, as do
// the dialog, the timer and the manifest.
inline constexpr AccessibleText kNoAccessibleText{};

// The description tells objects of the same name apart: the decimal and the hexadecimal red field
// are both "Rot", one described as "RGB" and the other as "RGB Hex". labelFor stays null, as it
// must for a row that is no label.
constexpr AccessibleText named(const char* name, const char* description = "")
{
    return {.name = name, .description = description};
}

// Takes the object name in a row's first column, not the window's member, and the match is by
// text. The named row may come later, unlike a parent: Label2 names scrRed, which stands much
// further down.
constexpr AccessibleText labelFor(const char* object) { return {.labelFor = object}; }

// The magnifier shares the mouse events of the pictures that use this text but has a description
// of its own, so a change to what those handlers do may concern both texts.
inline constexpr const char* kPicksFromPicture = "Klicken oder ziehen übernimmt die Farbe unter dem Zeiger";
// Spoken for each of the three track bars; it repeats the min and max of kTrackBar in words.
inline constexpr const char* kTrackBarRange = "0 bis 255";
// The colour at start, black, in the words a screen reader hears for it.
inline constexpr const char* kStartColourSpoken = "#000000, Rot 0, Grün 0, Blau 0";

// Serves the channel labels of both the decimal and the hexadecimal group, which use the same
// columns and rows, so a change here moves the two groups alike.
inline constexpr ObjectSettings kRightJustified{.rightJustify = true, .autoSize = true};
// The coloured channel labels set autoSize themselves, because this constant would leave their
// fontColour at clWindowText.
inline constexpr ObjectSettings kAutoSize{.autoSize = true};

// Texts and values first; the builder wires the events after every object
// exists, so no handler runs while the window is built.
inline constexpr LayoutRow kRows[] = {
    {"Label1", member<&F::previewLabel>(), nullptr, 2, 2, 48, 13, "Vorschau:",
     labelFor("pnlPreview"), kAutoSize, kNoEvents},
    {"Label2", member<&F::redBarLabel>(), nullptr, 10, 62, 17, 13, "Rot", labelFor("scrRed"),
     {.fontColour = clRed, .autoSize = true}, kNoEvents},
    {"Label3", member<&F::greenBarLabel>(), nullptr, 2, 86, 23, 13, "Grün", labelFor("scrGreen"),
     {.fontColour = clGreen, .autoSize = true}, kNoEvents},
    {"Label4", member<&F::blueBarLabel>(), nullptr, 4, 108, 21, 13, "Blau", labelFor("scrBlue"),
     {.fontColour = clBlue, .autoSize = true}, kNoEvents},
    {"ImagePic1", member<&F::spectrum>(), nullptr, 202, 4, 222, 155, "", named("Farbspektrum", kPicksFromPicture),
     {.autoSize = true, .picture = StoredPicture::Spectrum}, kPictureMouseEvents},
    {"Image1", member<&F::webPalette>(), nullptr, 202, 206, 360, 60, "",
     named("Webfarben", kPicksFromPicture), {}, kPictureMouseEvents},
    {"Label11", member<&F::webPaletteLabel>(), nullptr, 202, 192, 56, 13, "Webfarben:",
     labelFor("Image1"), kAutoSize, kNoEvents},
    {"Image2", member<&F::colourWheel>(), nullptr, 428, 4, 202, 201, "", named("Farbkreis", kPicksFromPicture),
     {.autoSize = true, .transparent = true, .picture = StoredPicture::ColourWheel}, kPictureMouseEvents},
    {"pbhRed", member<&F::redGradient>(), nullptr, 34, 72, 128, 5, "",
     named("Verlauf Rot"), {.tag = int(GradientBars::Red)}, kGradientBarEvents},
    {"pbhGreen", member<&F::greenGradient>(), nullptr, 34, 94, 128, 5, "",
     named("Verlauf Grün"), {.tag = int(GradientBars::Green)}, kGradientBarEvents},
    {"pbhBlue", member<&F::blueGradient>(), nullptr, 34, 116, 128, 5, "",
     named("Verlauf Blau"), {.tag = int(GradientBars::Blue)}, kGradientBarEvents},
    {"pnlPreview", member<&F::preview>(), nullptr, 4, 16, 191, 39, "",
     named("Vorschau", kStartColourSpoken),
     {.tabOrder = 0, .colour = clBtnFace, .bevel = TBevelCut::bvRaised, .parentBackground = false},
     {{onDblClick(&F::previewDoubleClick)}}},
    {"GroupBox1", member<&F::decimalGroup>(), nullptr, 8, 228, 75, 87, "RGB",
     kNoAccessibleText, {.tabOrder = 1}, kNoEvents},
    {"Label6", member<&F::decimalRedLabel>(), "GroupBox1", 14, 20, 20, 13, "Rot:",
     labelFor("edtRed"), kRightJustified, kNoEvents},
    {"Label7", member<&F::decimalGreenLabel>(), "GroupBox1", 8, 42, 26, 13, "Grün:",
     labelFor("edtGreen"), kRightJustified, kNoEvents},
    {"Label8", member<&F::decimalBlueLabel>(), "GroupBox1", 10, 64, 24, 13, "Blau:",
     labelFor("edtBlue"), kRightJustified, kNoEvents},
    {"edtRed", member<&F::decimalRed>(), "GroupBox1", 36, 16, 33, 21, "0", named("Rot", "RGB"),
     {.maxLength = 3, .tabOrder = 0, .tabStop = true},
     kDecimalFieldEvents},
    {"edtGreen", member<&F::decimalGreen>(), "GroupBox1", 36, 38, 33, 21, "0", named("Grün", "RGB"),
     {.maxLength = 3, .tabOrder = 1, .tabStop = true},
     kDecimalFieldEvents},
    {"edtBlue", member<&F::decimalBlue>(), "GroupBox1", 36, 60, 33, 21, "0", named("Blau", "RGB"),
     {.maxLength = 3, .tabOrder = 2, .tabStop = true},
     kDecimalFieldEvents},
    {"GroupBox2", member<&F::htmlGroup>(), nullptr, 202, 272, 91, 43, "HTML-Color",
     kNoAccessibleText, {.tabOrder = 2}, kNoEvents},
    {"SpeedButton_cpHTML", member<&F::copyHtmlButton>(), "GroupBox2", 64, 16, 23, 22, "",
     named("HTML-Color kopieren", "Kopiert die Auswahl im Feld HTML-Color"),
     {.picture = StoredPicture::CopyGlyph, .flat = true}, {{onClick(&F::copyHtmlClick)}}},
    {"edtHTMLColor", member<&F::htmlField>(), "GroupBox2", 6, 16, 55, 21, "#000000", named("HTML-Color"),
     {.maxLength = 7, .tabOrder = 0, .tabStop = true}, kNoEvents},
    {"UpDownAllColor", member<&F::stepper>(), nullptr, 168, 60, 27, 63, "",
     {.name = "Alle Kanäle",
      .description = "Pfeiltasten: alle Kanäle heller oder dunkler",
      .upArrow = "Alle Kanäle heller",
      .downArrow = "Alle Kanäle dunkler",
      .value = kStartColourSpoken},
     {.tabOrder = 3, .tabStop = true, .min = 0, .max = 2, .position = 1, .lineSize = 1, .horizontal = true},
     {{onChangingEx(&F::stepperChanging)}}},
    {"GroupBox3", member<&F::hexGroup>(), nullptr, 86, 228, 75, 87, "RGB Hex",
     kNoAccessibleText, {.tabOrder = 4}, kNoEvents},
    {"Label5", member<&F::hexRedLabel>(), "GroupBox3", 14, 20, 20, 13, "Rot:",
     labelFor("edtRGBRed"), kRightJustified, kNoEvents},
    {"Label9", member<&F::hexGreenLabel>(), "GroupBox3", 8, 42, 26, 13, "Grün:",
     labelFor("edtRGBGreen"), kRightJustified, kNoEvents},
    {"Label10", member<&F::hexBlueLabel>(), "GroupBox3", 10, 64, 24, 13, "Blau:",
     labelFor("edtRGBBlue"), kRightJustified, kNoEvents},
    {"edtRGBRed", member<&F::hexRed>(), "GroupBox3", 36, 16, 33, 21, "0", named("Rot", "RGB Hex"),
     {.maxLength = 2, .tabOrder = 0, .tabStop = true},
     kHexFieldEvents},
    {"edtRGBGreen", member<&F::hexGreen>(), "GroupBox3", 36, 38, 33, 21, "0", named("Grün", "RGB Hex"),
     {.maxLength = 2, .tabOrder = 1, .tabStop = true},
     kHexFieldEvents},
    {"edtRGBBlue", member<&F::hexBlue>(), "GroupBox3", 36, 60, 33, 21, "0", named("Blau", "RGB Hex"),
     {.maxLength = 2, .tabOrder = 2, .tabStop = true},
     kHexFieldEvents},
    {"GroupBox4", member<&F::tcolorGroup>(), nullptr, 294, 272, 91, 43, "TColor",
     kNoAccessibleText, {.tabOrder = 5}, kNoEvents},
    {"SpeedButton_cpTColor", member<&F::copyTColorButton>(), "GroupBox4", 64, 16, 23, 22, "",
     named("TColor kopieren", "Kopiert die Auswahl im Feld TColor"),
     {.picture = StoredPicture::CopyGlyph, .flat = true}, {{onClick(&F::copyTColorClick)}}},
    {"edtTColor", member<&F::tcolorField>(), "GroupBox4", 6, 16, 57, 21, "0", named("TColor"),
     {.maxLength = 8, .tabOrder = 0, .tabStop = true},
     kNoEvents},
    {"scrRed", member<&F::redTrackBar>(), nullptr, 26, 58, 143, 13, "",
     named("Rot", kTrackBarRange), withTabOrder(kTrackBar, 6), kTrackBarEvents},
    {"scrGreen", member<&F::greenTrackBar>(), nullptr, 26, 80, 143, 13, "", named("Grün", kTrackBarRange),
     withTabOrder(kTrackBar, 7), kTrackBarEvents},
    {"scrBlue", member<&F::blueTrackBar>(), nullptr, 26, 102, 143, 13, "",
     named("Blau", kTrackBarRange), withTabOrder(kTrackBar, 8), kTrackBarEvents},
    {"GroupBox5", member<&F::pickerGroup>(), nullptr, 8, 128, 185, 97, "Farben Picker",
     kNoAccessibleText, {.tabOrder = 9}, kNoEvents},
    {"SpeedButton1", member<&F::pickerButton>(), "GroupBox5", 36, 32, 32, 32, "",
     named("Farbe vom Bildschirm aufnehmen", "Gedrückt halten und den Zeiger über den Bildschirm ziehen"),
     {.picture = StoredPicture::CrosshairGlyph, .flat = true},
     {{onMouseDown(&F::pickerButtonMouseDown), onMouseUp(&F::pickerButtonMouseUp)}}},
    {"Panel1", member<&F::magnifierFrame>(), "GroupBox5", 98, 10, 81, 81, "", named("Rahmen der Lupe"),
     {.tabOrder = 0, .bevel = TBevelCut::bvLowered, .parentBackground = true}, kNoEvents},
    {"Image3", member<&F::magnifier>(), "Panel1", 1, 1, kMagnifierSize, kMagnifierSize, "",
     named("Lupe", "Zeigt beim Aufnehmen vergrößert, was unter dem Zeiger liegt"), {}, kPictureMouseEvents},
    {"ColorDialog", member<&F::colourDialog>(), nullptr, 0, 0, 0, 0, "",
     kNoAccessibleText, {.fullOpen = true}, kNoEvents},
    {"TimerScreenPicker", member<&F::pickerTimer>(), nullptr, 0, 0, 0, 0, "", kNoAccessibleText,
     {.interval = kPickerIntervalMs, .enabled = false},
     {{onTimer(&F::pickerTimerTick)}}},
    {"XPManifest1", member<&F::manifest>(), nullptr, 0, 0, 0, 0, "", kNoAccessibleText, {}, kNoEvents},
};

} // namespace layout_detail

// A named object with static storage is needed here: nameOfRow takes the span by reference as a
// template argument, which a temporary could not be.
inline constexpr std::span<const LayoutRow> kMainWindowLayout{layout_detail::kRows};

inline std::span<const LayoutRow> mainWindowLayout() { return kMainWindowLayout; }

// A slip in the table stops the build here, naming the row, rather than
// leaving an object misplaced or an event unwired; the start checks the
// members and the handlers (layoutTableSlip).
template <int Row>
constexpr bool kNoSlipInMainWindow = NoOffendingRow<nameOfRow<kMainWindowLayout, Row>()>::holds;
// With no repeated name the check gives -1, nameOfRow then yields an empty text and NoOffendingRow
// holds. If row index 1 failed, the text would be "Label2" in a RowName of 7 characters, and the
// assertion inside NoOffendingRow would fail with that name in its type.
static_assert(kNoSlipInMainWindow<firstRepeatedName(kMainWindowLayout)>, "two rows share an object name");
// Moving Panel1 below Image3 would stop the build at Image3, whose parent would no longer be
// earlier. Rows with a null parent belong to the window itself and are skipped; the dialog, timer
// and manifest must stay that way, since only controls may have a parent.
static_assert(kNoSlipInMainWindow<firstMisplacedChild(kMainWindowLayout)>,
              "a row's parent is not an earlier group box or panel");
// Compares only the object's kind with the event names, not the handler pointers. Giving an image
// kTrackBarEvents would fail, since OnChange fits just an edit or a track bar. Unused slots may
// repeat, but a real event may not.
static_assert(kNoSlipInMainWindow<firstMisfitEvent(kMainWindowLayout)>, "a row wires an event its object does not have");
// Renaming edtRed without its label would be reported at Label6, the row that holds the stale
// name, not at the renamed field. A label that names nothing passes.
static_assert(kNoSlipInMainWindow<firstMisnamingLabel(kMainWindowLayout)>,
              "a label names no control, or a row that is no label names one");

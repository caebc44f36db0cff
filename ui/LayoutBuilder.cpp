/*
 * Builds the main window from the layout table in three passes that the form's constructor runs in
 * order. buildObjects checks the table, sizes the window, then creates, places and fills in one
 * object per row; wireEvents connects the handlers; arrangeObjects sets tab order, first focus and
 * stacking. The passes share no state except the form itself, where they find objects again by row
 * name. Wiring comes after building so that the initial texts and positions do not run handlers
 * while other objects are still missing.
 */
#include "LayoutBuilder.h"

#include "LayoutChecks.h"
#include "LayoutScaling.h"
#include "MainWindowLayout.h"
#include "PictureBitmap.h"
#include "ShownTexts.h"
#include "TabSequence.h"
#include "FormTintomat.h"
#include "platform/controls/TBitmap.h"
#include "platform/controls/TColorDialog.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TGroupBox.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TPaintBox.h"
#include "platform/controls/TPanel.h"
#include "platform/runtime/TScreen.h"
#include "platform/controls/TSpeedButton.h"
#include "platform/controls/TTimer.h"
#include "platform/controls/TTrackBar.h"
#include "platform/controls/TUpDown.h"
#include "platform/controls/TXPManifest.h"
#include "res/Pictures.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

const std::vector<String> kWindowFontFamilies = {"MS Sans Serif", "DejaVu Sans", "Sans Serif"};

Picture storedPicture(StoredPicture picture)
{
    // With no default case, a compiler can warn when a new StoredPicture value is left out here.
    // None gives an empty Picture, and the callers in applySettings test for it beforehand.
    switch (picture) {
    case StoredPicture::Spectrum:
        return spectrumPicture();
    case StoredPicture::ColourWheel:
        return colourWheelPicture();
    case StoredPicture::CopyGlyph:
        return copyGlyph();
    case StoredPicture::CrosshairGlyph:
        return crosshairGlyph();
    case StoredPicture::None:
        break;
    }
    return {};
}

void loadGlyph(TSpeedButton& button, StoredPicture stored)
{
    const Picture picture = storedPicture(stored);
    TBitmap glyph;
    loadPicture(glyph, picture);
    button.SetGlyph(glyph);
}

// Each object takes at most one branch of the type chain below. A type without a branch, such as a
// paint box, gets only its tag and, if it is windowed, its tab settings.
void applySettings(TComponent& object, const LayoutRow& row)
{
    const ObjectSettings& s = row.settings;
    // Handlers can read this later: gradientBarPaint casts the Tag to GradientBars, so a row with
    // tag 2 repaints the green bar alone.
    object.Tag = s.tag;
    if (auto* control = dynamic_cast<TWinControl*>(&object)) {
        control->SetTabOrder(s.tabOrder);
        control->SetTabStop(s.tabStop);
    }
    if (auto* label = dynamic_cast<TLabel*>(&object)) {
        label->SetAlignment(s.rightJustify ? TAlignment::taRightJustify : TAlignment::taLeftJustify);
        label->SetAutoSize(s.autoSize);
        // A label whose row has the standard text colour keeps the font colour it already has.
        if (s.fontColour != clWindowText)
            label->SetFontColor(s.fontColour);
        label->SetCaption(row.text);
    } else if (auto* edit = dynamic_cast<TEdit*>(&object)) {
        edit->SetMaxLength(s.maxLength);
        edit->SetText(row.text);
    } else if (auto* group = dynamic_cast<TGroupBox*>(&object)) {
        group->SetCaption(row.text);
    } else if (auto* panel = dynamic_cast<TPanel*>(&object)) {
        panel->SetColor(s.colour);
        panel->SetBevelOuter(s.bevel);
        panel->SetParentBackground(s.parentBackground);
    } else if (auto* image = dynamic_cast<TImage*>(&object)) {
        image->SetAutoSize(s.autoSize);
        image->SetTransparent(s.transparent);
        if (s.picture != StoredPicture::None) {
            const Picture picture = storedPicture(s.picture);
            image->LoadPicture(picture.width, picture.height, picture.pixels);
        }
    } else if (auto* button = dynamic_cast<TSpeedButton*>(&object)) {
        button->SetFlat(s.flat);
        if (s.picture != StoredPicture::None)
            loadGlyph(*button, s.picture);
    } else if (auto* trackBar = dynamic_cast<TTrackBar*>(&object)) {
        // The range goes in before the position, so that the position is set against the row's own
        // limits and not the control's initial ones.
        trackBar->SetRange(s.min, s.max);
        trackBar->SetLineSize(s.lineSize);
        trackBar->SetPageSize(s.pageSize);
        trackBar->SetPosition(s.position);
    } else if (auto* upDown = dynamic_cast<TUpDown*>(&object)) {
        upDown->SetRange(s.min, s.max);
        upDown->SetPosition(s.position);
        upDown->SetIncrement(s.lineSize);
        upDown->SetOrientation(s.horizontal ? TUDOrientation::udHorizontal : TUDOrientation::udVertical);
    } else if (auto* dialog = dynamic_cast<TColorDialog*>(&object)) {
        dialog->FullOpen = s.fullOpen;
    } else if (auto* timer = dynamic_cast<TTimer*>(&object)) {
        // The interval is set before the timer may start, so a timer enabled by its row runs with
        // the right period from the outset.
        timer->SetInterval(s.interval);
        timer->SetEnabled(s.enabled);
    }
}

void describe(TComponent& object, const LayoutRow& row)
{
    // The strings tested here must not be null, since their first character is read; an empty
    // string means that the row sets nothing.
    const AccessibleText& text = row.accessible;
    auto* control = dynamic_cast<TControl*>(&object);
    if (!control)
        return;
    if (*text.name)
        control->SetAccessibleName(text.name);
    if (*text.description)
        control->SetAccessibleDescription(text.description);
    // The up arrow's name decides for both: when it is empty, the down arrow's name is ignored
    // too.
    if (auto* upDown = dynamic_cast<TUpDown*>(control); upDown && *text.upArrow)
        upDown->SetArrowNames(text.upArrow, text.downArrow);
    if (auto* upDown = dynamic_cast<TUpDown*>(control); upDown && *text.value)
        upDown->SetAccessibleValue(text.value);
}

// A label may name an object of a later row, so the labels are tied once
// every object exists.
void tieLabels(TForm& form, std::span<const LayoutRow> rows)
{
    // Here a null labelFor means no target. A row that has one must itself be a label, or the
    // reference cast throws std::bad_cast.
    for (const LayoutRow& row : rows)
        if (row.accessible.labelFor)
            dynamic_cast<TLabel&>(*form.FindComponent(row.name))
                .SetLabelFor(dynamic_cast<TControl*>(form.FindComponent(row.accessible.labelFor)));
}

void place(TForm& form, TControl& control, const LayoutRow& row, const LayoutScaling& scaling)
{
    // The parent is looked up by name among the objects built so far, so its row has to come
    // before the rows of its children. A row without a parent sits directly on the form.
    auto* parent = row.parent ? dynamic_cast<TWinControl*>(form.FindComponent(row.parent)) : &form;
    control.SetParent(parent);
    control.SetBounds(scaling.apply(row.left), scaling.apply(row.top), scaling.apply(row.width),
                      scaling.apply(row.height));
}

LayoutScaling setUpWindow(TForm& form)
{
    // The order matters: the font must be set before TextHeight measures with it, and the client
    // size needs the scaling that comes from this measurement. The same scaling is returned for
    // placing the objects, so window and contents grow together.
    const int fontHeight = scaledFontHeight(kDesignFontPixelHeight, Screen->PixelsPerInch(), kDesignPixelsPerInch);
    form.SetFont(kWindowFontFamilies, fontHeight);
    const LayoutScaling scaling = scalingForTextHeight(form.TextHeight("0"), kDesignTextHeight);
    form.SetCaption(kMainWindowCaption);
    form.SetClientSize(scaling.apply(kClientWidth), scaling.apply(kClientHeight));
    return scaling;
}

// A handler of the window bound to the window, in the shape its event
// calls.
template <class Handler>
auto bound(TFormTintomat& form, Handler handler)
{
    // Holds the form by reference and the member pointer by value, so the wiring entry need not
    // outlive the call. Forwarding keeps reference arguments intact: the '\0' that
    // decimalFieldKeyPress writes into Key gets back to the edit.
    return [&form, handler](auto&&... arguments) { (form.*handler)(std::forward<decltype(arguments)>(arguments)...); };
}

// The table's checks let only events the object has through; a cast that
// fails still stops the start with std::bad_cast rather than leaving the
// event unwired.
void wireOnChange(TComponent& object, TNotifyEvent handler)
{
    if (auto* trackBar = dynamic_cast<TTrackBar*>(&object))
        trackBar->OnChange = std::move(handler);
    else
        dynamic_cast<TEdit&>(object).OnChange = std::move(handler);
}

// The event decides which one of the entry's handler members is read, so the table must fill the
// member that fits the event. bound wraps whatever pointer it gets, and a null one would fail only
// when the event fires.
void wire(TFormTintomat& form, TComponent& object, const EventWiring& wiring)
{
    switch (wiring.event) {
    case EventName::None:
        break;
    case EventName::OnChange:
        wireOnChange(object, bound(form, wiring.notify));
        break;
    case EventName::OnKeyPress:
        dynamic_cast<TEdit&>(object).OnKeyPress = bound(form, wiring.keyPress);
        break;
    case EventName::OnMouseDown:
        dynamic_cast<TControl&>(object).OnMouseDown = bound(form, wiring.mouseButton);
        break;
    case EventName::OnMouseMove:
        dynamic_cast<TControl&>(object).OnMouseMove = bound(form, wiring.mouseMove);
        break;
    case EventName::OnMouseUp:
        dynamic_cast<TControl&>(object).OnMouseUp = bound(form, wiring.mouseButton);
        break;
    case EventName::OnPaint:
        dynamic_cast<TPaintBox&>(object).OnPaint = bound(form, wiring.notify);
        break;
    case EventName::OnClick:
        dynamic_cast<TControl&>(object).OnClick = bound(form, wiring.notify);
        break;
    case EventName::OnDblClick:
        dynamic_cast<TControl&>(object).OnDblClick = bound(form, wiring.notify);
        break;
    case EventName::OnChangingEx:
        dynamic_cast<TUpDown&>(object).OnChangingEx = bound(form, wiring.changing);
        break;
    case EventName::OnTimer:
        dynamic_cast<TTimer&>(object).OnTimer = bound(form, wiring.notify);
        break;
    }
}

} // namespace

void buildObjects(TFormTintomat& form, std::span<const LayoutRow> rows)
{
    // Checked before the form is touched, so a faulty table throws without leaving a half-built
    // window behind.
    if (const std::string slip = layoutTableSlip(rows); !slip.empty())
        throw std::logic_error(slip);
    const LayoutScaling scaling = setUpWindow(form);
    for (const LayoutRow& row : rows) {
        TComponent* object = row.member.create(form);
        // The name has to be set before the next row is handled, because place and the later
        // passes find objects through it.
        object->Name = row.name;
        if (auto* control = dynamic_cast<TControl*>(object))
            place(form, *control, row, scaling);
        applySettings(*object, row);
        describe(*object, row);
    }
    tieLabels(form, rows);
    // Comes last because the window's texts are complete only after every row has been applied.
    FitFontToTexts(form, textsTheWindowShows(form, rows));
}

void exitOnMainWindowLayoutSlip()
{
    // Runs the same check as buildObjects without needing a form, and reports a slip on stderr
    // with a failing exit status instead of an exception.
    const std::string slip = layoutTableSlip(mainWindowLayout());
    if (slip.empty())
        return;
    std::fprintf(stderr, "tintomat: %s\n", slip.c_str());
    std::exit(EXIT_FAILURE);
}

void wireEvents(TFormTintomat& form, std::span<const LayoutRow> rows)
{
    // Unused entries need no test here, since wire does nothing for EventName::None.
    for (const LayoutRow& row : rows)
        for (const EventWiring& wiring : row.events)
            wire(form, *form.FindComponent(row.name), wiring);
}

void arrangeObjects(TForm& form, std::span<const LayoutRow> rows)
{
    // The order comes from tabSequence, not from the order of the rows, and its first entry also
    // receives the initial focus. Without any stops the active control is left alone.
    std::vector<TWinControl*> stops;
    for (const std::string& name : tabSequence(rows))
        stops.push_back(dynamic_cast<TWinControl*>(form.FindComponent(name)));
    form.SetTabSequence(stops);
    if (!stops.empty())
        form.SetActiveControl(stops.front());
    // Each call puts its control above those raised before it, so stacking follows the table: of
    // three overlapping siblings in rows 1, 2 and 3, the one in row 3 ends on top. Objects without
    // a window are skipped.
    for (const LayoutRow& row : rows)
        if (auto* windowed = dynamic_cast<TWinControl*>(form.FindComponent(row.name)))
            windowed->BringToFront();
}

#include "LayoutBuilder.h"

#include "LayoutScaling.h"
#include "TabSequence.h"
#include "platform/TBitmap.h"
#include "platform/TColorDialog.h"
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TGroupBox.h"
#include "platform/TImage.h"
#include "platform/TLabel.h"
#include "platform/TPaintBox.h"
#include "platform/TPanel.h"
#include "platform/TScreen.h"
#include "platform/TSpeedButton.h"
#include "platform/TTimer.h"
#include "platform/TTrackBar.h"
#include "platform/TUpDown.h"
#include "platform/TXPManifest.h"
#include "res/Pictures.h"

namespace {

const std::vector<String> kWindowFontFamilies = {"MS Sans Serif", "DejaVu Sans", "Sans Serif"};

Picture storedPicture(StoredPicture picture)
{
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
    glyph.LoadFromPixels(picture.width, picture.height, picture.pixels);
    button.SetGlyph(glyph);
}

TComponent* createObject(TForm& form, ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Label:
        return new TLabel(&form);
    case ObjectKind::Image:
        return new TImage(&form);
    case ObjectKind::PaintBox:
        return new TPaintBox(&form);
    case ObjectKind::Panel:
        return new TPanel(&form);
    case ObjectKind::GroupBox:
        return new TGroupBox(&form);
    case ObjectKind::Edit:
        return new TEdit(&form);
    case ObjectKind::SpeedButton:
        return new TSpeedButton(&form);
    case ObjectKind::UpDown:
        return new TUpDown(&form);
    case ObjectKind::TrackBar:
        return new TTrackBar(&form);
    case ObjectKind::ColorDialog:
        return new TColorDialog(&form);
    case ObjectKind::Timer:
        return new TTimer(&form);
    case ObjectKind::Manifest:
        return new TXPManifest(&form);
    }
    return nullptr;
}

void applySettings(TComponent& object, const LayoutRow& row)
{
    const ObjectSettings& s = row.settings;
    object.Tag = s.tag;
    if (auto* control = dynamic_cast<TWinControl*>(&object)) {
        control->SetTabOrder(s.tabOrder);
        control->SetTabStop(s.tabStop);
    }
    if (auto* label = dynamic_cast<TLabel*>(&object)) {
        label->SetAlignment(s.rightJustify ? TAlignment::taRightJustify : TAlignment::taLeftJustify);
        label->SetAutoSize(s.autoSize);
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
        timer->SetInterval(s.interval);
        timer->SetEnabled(s.enabled);
    }
}

void place(TForm& form, TControl& control, const LayoutRow& row, const LayoutScaling& scaling)
{
    auto* parent = row.parent ? dynamic_cast<TWinControl*>(form.FindComponent(row.parent)) : &form;
    control.SetParent(parent);
    control.SetBounds(scaling.apply(row.left), scaling.apply(row.top), scaling.apply(row.width),
                      scaling.apply(row.height));
}

LayoutScaling setUpWindow(TForm& form)
{
    const int fontHeight = scaledFontHeight(kDesignFontPixelHeight, Screen->PixelsPerInch(), kDesignPixelsPerInch);
    form.SetFont(kWindowFontFamilies, fontHeight);
    const LayoutScaling scaling = scalingForTextHeight(form.TextHeight("0"), kDesignTextHeight);
    form.SetCaption(kMainWindowCaption);
    form.SetClientSize(scaling.apply(kClientWidth), scaling.apply(kClientHeight));
    return scaling;
}

} // namespace

void buildObjects(TForm& form, std::span<const LayoutRow> rows)
{
    const LayoutScaling scaling = setUpWindow(form);
    for (const LayoutRow& row : rows) {
        TComponent* object = createObject(form, row.kind);
        object->Name = row.name;
        if (auto* control = dynamic_cast<TControl*>(object))
            place(form, *control, row, scaling);
        applySettings(*object, row);
    }
}

void arrangeObjects(TForm& form, std::span<const LayoutRow> rows)
{
    std::vector<TWinControl*> stops;
    for (const std::string& name : tabSequence(rows))
        stops.push_back(dynamic_cast<TWinControl*>(form.FindComponent(name)));
    form.SetTabSequence(stops);
    if (!stops.empty())
        form.SetActiveControl(stops.front());
    for (const LayoutRow& row : rows)
        if (auto* windowed = dynamic_cast<TWinControl*>(form.FindComponent(row.name)))
            windowed->BringToFront();
}

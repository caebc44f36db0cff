#include "FormTintomat.h"

#include "colour/Conversions.h"
#include "colour/TextForms.h"

#include <optional>

// The colour lives only in the three track bars. Each handler step reads
// the controls afresh; a write that changes a control runs its handler
// nested, inside the write, and every chain ends once a write finds its
// control as it was.

namespace {
constexpr int kChannelMax = 255;
constexpr const char* kEmptyFieldText = "0";
constexpr const char* kHexPrefix = "0x";

// One colour channel's controls: its track bar and its two fields.
struct ChannelControls {
    TTrackBar* bar;
    TEdit* decimalField;
    TEdit* hexField;
};

// The channel whose control in the given role sent a change; none when the
// sender is no such control.
template <class Control>
std::optional<ChannelControls> channelSentBy(const TFormTintomat& form, const TObject* sender,
                                             Control* ChannelControls::*role)
{
    const ChannelControls channels[] = {{form.redTrackBar, form.decimalRed, form.hexRed},
                                        {form.greenTrackBar, form.decimalGreen, form.hexGreen},
                                        {form.blueTrackBar, form.decimalBlue, form.hexBlue}};
    for (const ChannelControls& channel : channels)
        if (channel.*role == sender)
            return channel;
    return std::nullopt;
}
} // namespace

void TFormTintomat::trackBarChange(TObject* Sender)
{
    if (const auto channel = channelSentBy(*this, Sender, &ChannelControls::bar))
        showChannel(*channel->bar, *channel->decimalField, *channel->hexField);
    paintGradientBars(GradientBars::All);
    showColour();
}

void TFormTintomat::showChannel(const TTrackBar& bar, TEdit& decimalField, TEdit& hexField)
{
    decimalField.SetText(decimalText(bar.Position()));
    hexField.SetText(hexPairText(bar.Position()));
}

void TFormTintomat::showColour()
{
    const TColor shown = preview->Color();
    preview->SetColor(colourValue(redTrackBar->Position() & 0xFF, greenTrackBar->Position() & 0xFF,
                                  blueTrackBar->Position() & 0xFF));
    htmlField->SetText(htmlColourText(redTrackBar->Position() & 0xFF, greenTrackBar->Position() & 0xFF,
                                      blueTrackBar->Position() & 0xFF));
    tcolorField->SetText(IntToStr(preview->Color()));
    // The cascade's later passes find the colour shown and say nothing.
    if (preview->Color() != shown)
        tellColour(spokenColourText(redTrackBar->Position() & 0xFF, greenTrackBar->Position() & 0xFF,
                                    blueTrackBar->Position() & 0xFF));
}

void TFormTintomat::decimalFieldChange(TObject* Sender)
{
    if (const auto channel = channelSentBy(*this, Sender, &ChannelControls::decimalField))
        takeDecimalField(*channel->decimalField, *channel->bar);
}

// Ends with the field canonical: whatever text gave the value, the closing
// refresh writes its decimal form back.
void TFormTintomat::takeDecimalField(TEdit& field, TTrackBar& bar)
{
    if (field.Text().empty())
        field.SetText(kEmptyFieldText);
    if (StrToInt(field.Text()) > kChannelMax)
        field.SetText(decimalText(kChannelMax));
    bar.SetPosition(StrToInt(field.Text()));
    trackBarChange(&bar);
}

void TFormTintomat::hexFieldChange(TObject* Sender)
{
    if (const auto channel = channelSentBy(*this, Sender, &ChannelControls::hexField))
        takeHexField(*channel->hexField, *channel->bar);
}

// Two hexadecimal digits cannot exceed the channel's range, so there is no
// range test; a text of the value the channel already has stays as typed.
void TFormTintomat::takeHexField(TEdit& field, TTrackBar& bar)
{
    if (field.Text().empty())
        field.SetText(kEmptyFieldText);
    bar.SetPosition(StrToInt(kHexPrefix + field.Text()));
}

void TFormTintomat::writeDecimalFields(TColor colour)
{
    decimalRed->SetText(decimalText(GetRValue(colour)));
    decimalGreen->SetText(decimalText(GetGValue(colour)));
    decimalBlue->SetText(decimalText(GetBValue(colour)));
}

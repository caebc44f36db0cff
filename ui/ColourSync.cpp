#include "FormTintomat.h"

#include "colour/Conversions.h"
#include "colour/TextForms.h"

// The colour lives only in the three track bars. Each handler step reads
// the controls afresh; a write that changes a control runs its handler
// nested, inside the write, and every chain ends once a write finds its
// control as it was.

namespace {
constexpr int kChannelMax = 255;
constexpr const char* kEmptyFieldText = "0";
constexpr const char* kHexPrefix = "0x";
} // namespace

void TFormTintomat::trackBarChange(TObject* Sender)
{
    if (Sender == redTrackBar)
        showChannel(*redTrackBar, *decimalRed, *hexRed);
    if (Sender == greenTrackBar)
        showChannel(*greenTrackBar, *decimalGreen, *hexGreen);
    if (Sender == blueTrackBar)
        showChannel(*blueTrackBar, *decimalBlue, *hexBlue);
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
    if (Sender == decimalRed)
        takeDecimalField(*decimalRed, *redTrackBar);
    if (Sender == decimalGreen)
        takeDecimalField(*decimalGreen, *greenTrackBar);
    if (Sender == decimalBlue)
        takeDecimalField(*decimalBlue, *blueTrackBar);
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
    if (Sender == hexRed)
        takeHexField(*hexRed, *redTrackBar);
    if (Sender == hexGreen)
        takeHexField(*hexGreen, *greenTrackBar);
    if (Sender == hexBlue)
        takeHexField(*hexBlue, *blueTrackBar);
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

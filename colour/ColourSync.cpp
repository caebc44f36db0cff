#include "TextForms.h"
#include "platform/Conversions.h"
#include "ui/Unit_Main.h"

// The colour lives only in the three track bars. Each handler step reads
// the controls afresh; a write that changes a control runs its handler
// nested, inside the write, and every chain ends once a write finds its
// control as it was.

namespace {
constexpr int kChannelMax = 255;
constexpr const char* kEmptyFieldText = "0";
constexpr const char* kHexPrefix = "0x";
} // namespace

void TFormTintomat::scrRedChange(TObject* Sender)
{
    if (Sender == scrRed)
        showChannel(*scrRed, *edtRed, *edtRGBRed);
    if (Sender == scrGreen)
        showChannel(*scrGreen, *edtGreen, *edtRGBGreen);
    if (Sender == scrBlue)
        showChannel(*scrBlue, *edtBlue, *edtRGBBlue);
    PaintGradientBars(0);
    showColour();
}

void TFormTintomat::showChannel(const TTrackBar& bar, TEdit& decimalField, TEdit& hexField)
{
    decimalField.SetText(decimalText(bar.Position()));
    hexField.SetText(hexPairText(bar.Position()));
}

void TFormTintomat::showColour()
{
    pnlPreview->SetColor(colourValue(scrRed->Position() & 0xFF, scrGreen->Position() & 0xFF,
                                     scrBlue->Position() & 0xFF));
    edtHTMLColor->SetText(htmlColourText(scrRed->Position() & 0xFF, scrGreen->Position() & 0xFF,
                                         scrBlue->Position() & 0xFF));
    edtTColor->SetText(IntToStr(pnlPreview->Color()));
}

void TFormTintomat::edtRedChange(TObject* Sender)
{
    if (Sender == edtRed)
        takeDecimalField(*edtRed, *scrRed);
    if (Sender == edtGreen)
        takeDecimalField(*edtGreen, *scrGreen);
    if (Sender == edtBlue)
        takeDecimalField(*edtBlue, *scrBlue);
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
    scrRedChange(&bar);
}

void TFormTintomat::edtRGBRedChange(TObject* Sender)
{
    if (Sender == edtRGBRed)
        takeHexField(*edtRGBRed, *scrRed);
    if (Sender == edtRGBGreen)
        takeHexField(*edtRGBGreen, *scrGreen);
    if (Sender == edtRGBBlue)
        takeHexField(*edtRGBBlue, *scrBlue);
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
    edtRed->SetText(decimalText(GetRValue(colour)));
    edtGreen->SetText(decimalText(GetGValue(colour)));
    edtBlue->SetText(decimalText(GetBValue(colour)));
}

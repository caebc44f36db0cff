/*
 * Pairs the form's controls with the texts they may have to show. Labels take their captions from
 * the layout rows, while fields get generated lists: every channel value, or a few representatives
 * where there are too many. Controls are looked up by name, and the result holds pointers to them,
 * so the form must outlive it.
 */
#include "ShownTexts.h"

#include "colour/Conversions.h"
#include "colour/TextForms.h"
#include "platform/controls/TForm.h"

namespace {

constexpr int kChannelValues = 256;
constexpr TColor kWhite = RGB(255, 255, 255);

std::vector<String> decimalTexts()
{
    std::vector<String> texts;
    for (int value = 0; value < kChannelValues; ++value)
        texts.push_back(decimalText(value));
    return texts;
}

std::vector<String> hexTexts()
{
    std::vector<String> texts;
    for (int value = 0; value < kChannelValues; ++value)
        texts.push_back(hexPairText(value));
    return texts;
}

std::vector<String> htmlTexts()
{
    // Equal channels repeat one pair, so 256 texts stand in for 256 * 256 * 256 colours.
    std::vector<String> texts;
    for (int value = 0; value < kChannelValues; ++value)
        texts.push_back(htmlColourText(value, value, value));
    return texts;
}

// Eight digits start with 1 up to white's 16777215; seven and fewer may be
// any digits.
std::vector<String> colourValueTexts()
{
    std::vector<String> texts{IntToStr(static_cast<int>(kWhite))};
    for (char digit = '0'; digit <= '9'; ++digit) {
        // Digit '8' gives 18888888, above white's value: no colour, but still a bound on the
        // width.
        texts.push_back("1" + String(7, digit));
        texts.push_back(String(7, digit));
    }
    return texts;
}

} // namespace

std::vector<TShownTexts> textsTheWindowShows(const TForm& form, std::span<const LayoutRow> rows)
{
    std::vector<TShownTexts> shown;
    const auto add = [&](const char* name, std::vector<String> texts) {
        // A name that finds no TControl gets no entry and raises nothing.
        if (const auto* control = dynamic_cast<const TControl*>(form.FindComponent(name)))
            shown.push_back({control, std::move(texts)});
    };
    for (const LayoutRow& row : rows)
        if (row.kind() == ObjectKind::Label)
            add(row.name, {row.text});
    for (const char* name : {"edtRed", "edtGreen", "edtBlue"})
        add(name, decimalTexts());
    for (const char* name : {"edtRGBRed", "edtRGBGreen", "edtRGBBlue"})
        add(name, hexTexts());
    add("edtHTMLColor", htmlTexts());
    add("edtTColor", colourValueTexts());
    return shown;
}

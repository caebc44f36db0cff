#include "FormTintomat.h"

#include <algorithm>
#include <cctype>

namespace {

// Every sender is a picture today; the class-name test guards the canvas read should anything else be wired here.
bool isImage(const TObject* sender)
{
    const String name = sender->ClassName();
    constexpr std::string_view kImageClass = "timage";
    return std::ranges::equal(name, kImageClass,
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Column 0 and row 0 are never picked; the last column and row are.
bool insidePicture(const TImage& image, int x, int y)
{
    return x > 0 && x < image.Width() && y > 0 && y < image.Height();
}

} // namespace

void TFormTintomat::pictureMouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int Y)
{
    pictureButtonDown = true;
    if (!isImage(Sender))
        return;
    auto* image = static_cast<TImage*>(Sender);
    if (!insidePicture(*image, X, Y))
        return;
    writeDecimalFields(image->Canvas().Pixel(X, Y));
}

void TFormTintomat::pictureMouseMove(TObject* Sender, TShiftState, int X, int Y)
{
    if (!isImage(Sender))
        return;
    auto* image = static_cast<TImage*>(Sender);
    if (!insidePicture(*image, X, Y) || !pictureButtonDown)
        return;
    writeDecimalFields(image->Canvas().Pixel(X, Y));
}

void TFormTintomat::pictureMouseUp(TObject*, TMouseButton, TShiftState, int, int) { pictureButtonDown = false; }

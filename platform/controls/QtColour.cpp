/*
 * Translates layer colours into Qt colours and makes image copies with chosen pixels cleared,
 * leaving the source image as it was.
 */
#include "QtColour.h"

#include <QApplication>
#include <QPalette>

QColor qcolorOf(TColor colour)
{
    // These two colours are looked up in the application's palette at each call, so the result
    // follows the palette in force at that moment.
    if (colour == clBtnFace)
        return QApplication::palette().color(QPalette::Window);
    if (colour == clWindowText)
        return QApplication::palette().color(QPalette::WindowText);
    return QColor::fromRgb(qrgbOf(colour));
}

QImage withTransparentColour(const QImage& image, TColor transparent)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha plays no part in the comparison: a pixel 0x80FF0000 is raised to 0xFFFF0000 and so
    // matches pure red.
    const QRgb clear = qrgbOf(transparent);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] | 0xFF000000u) == clear)
                line[x] = 0;
    }
    return result;
}

QImage withTransparentMask(const QImage& image, const std::vector<bool>& transparent)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // In an image 4 pixels wide, x = 1 in row 2 is mask entry 9.
            const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(result.width()) + x;
            if (at < transparent.size() && transparent[at])
                line[x] = 0;
        }
    }
    return result;
}

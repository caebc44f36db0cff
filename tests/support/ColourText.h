#pragma once

#include "platform/Types.h"

#include <QColor>
#include <QString>

// Colours compare as text so that a failure names the channels.
inline QString rgbText(TColor colour)
{
    return QStringLiteral("(%1, %2, %3)").arg(GetRValue(colour)).arg(GetGValue(colour)).arg(GetBValue(colour));
}

inline QString rgbText(QRgb rgb) { return rgbText(RGB(qRed(rgb), qGreen(rgb), qBlue(rgb))); }

inline QString rgbText(const QColor& colour) { return rgbText(RGB(colour.red(), colour.green(), colour.blue())); }

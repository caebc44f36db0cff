/*
 * Lowercases through QString, so UTF-8 letters beyond ASCII change too.
 */
#include "TextCase.h"

#include <QString>

String AnsiLowerCase(const String& text) { return QString::fromStdString(text).toLower().toStdString(); }

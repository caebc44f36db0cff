#pragma once

#include "Types.h"

// The German error texts that the layer and the colour rules raise, and the
// frame the screen-capture backends put their reasons in; each backend words
// its reasons in its own files. The error box adds the closing full stop.

constexpr const char* kCanvasNotDrawableText = "Leinwand/Bild erlaubt kein Zeichnen";
constexpr const char* kNoTimerLeftText = "Nicht genügend Timer verfügbar";

// A text that StrToInt cannot read, quoted whole.
inline String notAnIntegerText(const String& text) { return "'" + text + "' ist kein gültiger Integerwert"; }

// Why the screen picker cannot read the screen, for the error box; reason is
// one sentence of its own.
inline String screenUnreadableText(const String& reason) { return "Der Bildschirm kann nicht gelesen werden: " + reason; }

// A name from outside the program (a display, a device, a service) as the
// messages show it: whole up to 64 characters, a longer one cut to its first
// 63 and "…", never inside a character.
String shownName(const String& name);

#pragma once

#include "platform/Exceptions.h"

// The box that shows an error that escaped an event handler: the
// application title as caption, the stop icon, one OK button. An error
// raised while the box is open is not shown again on top of it.
void showErrorBox(const Exception& error);

// The text of the box: the message, with a full stop appended when its
// last character lies above ".".
String errorBoxText(const String& message);

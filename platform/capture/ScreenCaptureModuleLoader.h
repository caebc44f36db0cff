#pragma once

#include "ScreenCaptureModule.h"

// The entry of the screen-capture module tintomat-capture-<name>.so, looked
// for in the folder TINTOMAT_CAPTURE_MODULE_DIR names, if any, next to the
// program and then in the folder the install puts it in;
// null, with a line in the tintomat.capture.loader log, where it is not
// there, does not load, or was built for another version. A module once
// loaded stays loaded until the program ends.
const ScreenCaptureModule* LoadScreenCaptureModule(const char* name);

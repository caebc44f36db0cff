/*
 * Defines the two portal capture logging categories and their names.
 */
#include "CaptureLogging.h"

#include "platform/capture/LoggingCategory.h"

TINTOMAT_LOGGING_CATEGORY(lcCapturePortal, "tintomat.capture.portal")
TINTOMAT_LOGGING_CATEGORY(lcCapturePipeWire, "tintomat.capture.pipewire")

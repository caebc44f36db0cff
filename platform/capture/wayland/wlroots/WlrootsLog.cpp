/*
 * Defines the logging category that this backend's warnings go to.
 */
#include "WlrootsLog.h"

#include "platform/capture/LoggingCategory.h"

TINTOMAT_LOGGING_CATEGORY(lcCaptureWlroots, "tintomat.capture.wlroots")

/*
 * Defines the logging category lcCaptureWlroots under the name tintomat.capture.wlroots.
 */
#include "WlrootsLog.h"

#include "platform/private/LoggingCategory.h"

TINTOMAT_LOGGING_CATEGORY(lcCaptureWlroots, "tintomat.capture.wlroots")

#include "CaptureLogging.h"

// QtFatalMsg as the threshold leaves debug, info, warning and critical
// messages off until a logging rule turns them on.
Q_LOGGING_CATEGORY(lcCapturePortal, "tintomat.capture.portal", QtFatalMsg)
Q_LOGGING_CATEGORY(lcCapturePipeWire, "tintomat.capture.pipewire", QtFatalMsg)

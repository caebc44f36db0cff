#pragma once

#include <QLoggingCategory>

// What the portal backend logs about what went wrong: the D-Bus side (every
// error name and message, the portal's answers, its services coming and
// going) and the PipeWire side (every error and every stream's state).
// Both are silent, warnings included, until the user turns them on, like
// every backend's (platform/capture/LoggingCategory.h).
Q_DECLARE_LOGGING_CATEGORY(lcCapturePortal)
Q_DECLARE_LOGGING_CATEGORY(lcCapturePipeWire)

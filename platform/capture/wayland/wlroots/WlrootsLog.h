#pragma once

#include <QLoggingCategory>

// What went wrong with the compositor (its connection, sway's IPC, a copy
// refused), silent until QT_LOGGING_RULES turns tintomat.capture.* on.
Q_DECLARE_LOGGING_CATEGORY(lcCaptureWlroots)

#pragma once

#include <QLoggingCategory>

// Each backend logs what went wrong (D-Bus, PipeWire and xcb errors, with
// their own names, codes and texts) through a logging category of its own,
// named "tintomat.capture.<backend>". Every such category is silent, its
// warnings included, until the user turns it on:
//
//   QT_LOGGING_RULES="tintomat.capture.*=true" tintomat
//
// A backend defines its category once, in a .cpp file,
//   TINTOMAT_LOGGING_CATEGORY(lcCaptureX11, "tintomat.capture.x11")
// declares it where its other files need it with Q_DECLARE_LOGGING_CATEGORY,
// and logs with qCWarning(lcCaptureX11) or qCDebug(lcCaptureX11).
//
// Qt's threshold names the least severe message that is on; QtFatalMsg as
// the threshold leaves debug, info, warning and critical messages off.
#define TINTOMAT_LOGGING_CATEGORY(category, name) Q_LOGGING_CATEGORY(category, name, QtFatalMsg)

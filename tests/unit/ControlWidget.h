#pragma once

// Test-only access to the Qt widget behind a control, so that tests can send
// it real mouse events and look at what it renders.

#include "platform/controls/NativeControl.h"

#include <QWidget>

inline QWidget* widgetOfControl(const TControl& control) { return widgetOf<QWidget>(control); }

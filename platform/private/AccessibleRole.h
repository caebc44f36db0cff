#pragma once

// How a screen reader sees the controls the layer draws itself. Qt shows a
// plain widget as a nameless filler; these say what they are: a picture, a
// panel, a stepper.

#include <QAccessible>
#include <QWidget>

void setAccessibleRole(QWidget& widget, QAccessible::Role role);

// Leaves a helper widget inside a control, such as a frame painted over it,
// out of the accessibility tree.
void hideFromAccessibility(QWidget& widget);

#pragma once

// How a screen reader sees the controls the layer draws itself. Qt shows a
// plain widget as a nameless filler; these say what they are: a picture, a
// panel, a stepper.

#include <QAccessible>
#include <QString>
#include <QWidget>

void setAccessibleRole(QWidget& widget, QAccessible::Role role);

// Leaves a helper widget inside a control, such as a frame painted over it,
// out of the accessibility tree.
void hideFromAccessibility(QWidget& widget);

// The text a screen reader reads as a control's value, for a control whose
// value is no number of its own, such as a stepper that steps the colour.
// Setting it changes what a reader finds at once; reportReadingChanged tells
// a reader that follows the focus to read it out.
// It returns whether the reading changed.
bool setAccessibleReading(QWidget& widget, const QString& reading);
QString accessibleReading(const QWidget& widget);
void reportReadingChanged(QWidget& widget);

// Gives a control the press action of a button: a screen reader's press
// clicks it, as the mouse does.
void setAccessiblePressAction(QWidget& widget);

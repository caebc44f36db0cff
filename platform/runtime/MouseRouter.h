#pragma once

#include <QObject>

class TControl;

// Watches a control's widget for mouse events and delivers them to the
// control that should get them: the capturing control during a left-button
// drag, otherwise the control under the pointer. Qt grabs the pointer for
// every button; the classic rule grabs it for the left one only.
class MouseRouter : public QObject {
public:
    explicit MouseRouter(QObject* parent) : QObject(parent) {}

    static TControl* capture;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

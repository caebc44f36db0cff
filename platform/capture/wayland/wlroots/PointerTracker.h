#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWindow>

// Where the pointer was last seen in one of the program's windows, in that
// window's own coordinates. While a button is held, the pressed window keeps
// getting the moves, also outside it, on any Qt platform.
//
// Widgets that have windows of their own (Qt makes a widget and its
// siblings native at times, as Qt 6.8 does once a box has been shown on
// Wayland) get their events in their own coordinates: the position is
// always given in the top-level window's.
//
// A compositor that takes the pointer away from a held drag (an output
// switched off under it, say) sends the window a leave and never the
// release; the drag then ends as a release would.
class PointerTracker : public QObject {
public:
    PointerTracker();

    // The top-level window the pointer was pressed in, and the positions
    // there.
    QPointer<QWindow> window;
    QPointF position;
    QPointF pressPosition;

    // Takes the window with the focus and the pointer's place in it, for a
    // session that started after the press was seen.
    void takeFocusWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void releaseAfterLeave(QWindow* window);

    Qt::MouseButtons held_;
    // The window, perhaps a widget's own, that got the last event, and the
    // position there, where a release after a leave goes.
    QPointer<QWindow> seen_;
    QPointF seenPosition_;
};

#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWindow>

// Where the pointer was last seen in one of the program's windows, in that
// window's own coordinates. While a button is held, the pressed window keeps
// getting the moves, also outside it, on any Qt platform.
//
// A compositor that takes the pointer away from a held drag (an output
// switched off under it, say) sends the window a leave and never the
// release; the drag then ends as a release would.
class PointerTracker : public QObject {
public:
    PointerTracker();

    // The window the pointer was pressed in, and the positions there.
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
};

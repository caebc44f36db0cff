#pragma once

#include <QWidget>

// Widgets drawn into outside a paint event. The handler boundary flushes
// them to the screen before it returns, so drawing shows at once.
namespace PendingPaint {

// A widget that keeps what is drawn into it outside a paint event until the
// boundary flushes it.
class Widget : public QWidget {
public:
    // Puts what was drawn on the screen; flush() calls it once for each
    // widget added since the last flush.
    virtual void flushToScreen() = 0;
};

void add(Widget* widget);
void flush();

// Holds flushing back while a paint event runs.
class InsidePaint {
public:
    InsidePaint();
    ~InsidePaint();
    InsidePaint(const InsidePaint&) = delete;
    InsidePaint& operator=(const InsidePaint&) = delete;
};

} // namespace PendingPaint

#pragma once

#include <QPointer>
#include <QWidget>

// Widgets drawn into outside a paint event. The handler boundary flushes
// them to the screen before it returns, so drawing shows at once.
namespace PendingPaint {
void add(QWidget* widget);
void flush();

// True while flush() repaints this widget: its paint event then only puts
// on the screen what was drawn, and is no paint request of its own.
bool isFlushing(const QWidget* widget);

// Holds flushing back while a paint event runs.
class InsidePaint {
public:
    InsidePaint();
    ~InsidePaint();
    InsidePaint(const InsidePaint&) = delete;
    InsidePaint& operator=(const InsidePaint&) = delete;
};
} // namespace PendingPaint

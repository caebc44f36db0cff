#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

// Widgets drawn into outside a paint event. The handler boundary flushes
// them to the screen before it returns, so drawing shows at once. The
// application object owns the one instance, as it owns the boundary.
class PendingPaint {
public:
    PendingPaint();
    ~PendingPaint();
    PendingPaint(const PendingPaint&) = delete;
    PendingPaint& operator=(const PendingPaint&) = delete;

    // A widget that keeps what is drawn into it outside a paint event until
    // the boundary flushes it.
    class Widget : public QWidget {
    public:
        // Puts what was drawn on the screen; flush() calls it once for each
        // widget added since the last flush.
        virtual void flushToScreen() = 0;
    };

    static void add(Widget* widget);
    static void flush();

    // Holds flushing back while a paint event runs.
    class InsidePaint {
    public:
        InsidePaint();
        ~InsidePaint();
        InsidePaint(const InsidePaint&) = delete;
        InsidePaint& operator=(const InsidePaint&) = delete;

    private:
        PendingPaint* paints_;
    };

private:
    using WidgetList = std::vector<QPointer<Widget>>;

    void flushAll();

    // Two lists that swap, so that a flush allocates nothing once they have
    // grown.
    WidgetList pending_;
    WidgetList flushing_;
    int paintsInProgress_ = 0;
    bool flushInProgress_ = false;
};

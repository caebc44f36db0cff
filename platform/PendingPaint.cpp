/*
 * Collects widgets that need repainting and repaints them together in flush(), which does nothing
 * while an InsidePaint object is alive. A widget is queued once, and a destroyed or hidden one is
 * dropped when its turn comes.
 */
#include "private/PendingPaint.h"

#include <vector>

namespace {
std::vector<QPointer<QWidget>>& pending()
{
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}
int paintsInProgress = 0;
const QWidget* flushing = nullptr;
} // namespace

PendingPaint::InsidePaint::InsidePaint() { ++paintsInProgress; }
PendingPaint::InsidePaint::~InsidePaint() { --paintsInProgress; }

void PendingPaint::add(QWidget* widget)
{
    auto& widgets = pending();
    for (const auto& known : widgets)
        if (known == widget)
            return;
    widgets.emplace_back(widget);
}

void PendingPaint::flush()
{
    if (paintsInProgress > 0)
        return;
    auto& widgets = pending();
    while (!widgets.empty()) {
        std::vector<QPointer<QWidget>> batch;
        // Emptying the list first lets repaint() queue widgets without disturbing this loop; the
        // outer loop then takes them up.
        batch.swap(widgets);
        for (const auto& widget : batch)
            if (widget && widget->isVisible()) {
                flushing = widget;
                widget->repaint();
                flushing = nullptr;
            }
    }
}

bool PendingPaint::isFlushing(const QWidget* widget) { return widget && widget == flushing; }

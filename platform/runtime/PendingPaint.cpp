#include "PendingPaint.h"

#include "platform/capture/DirectPresenter.h"

#include <QPointer>

#include <vector>

namespace {

using WidgetList = std::vector<QPointer<PendingPaint::Widget>>;

// Two lists that swap, so that a flush allocates nothing once they have
// grown.
WidgetList pending;
WidgetList flushing;

int paintsInProgress = 0;
bool flushInProgress = false;

} // namespace

PendingPaint::InsidePaint::InsidePaint() { ++paintsInProgress; }
PendingPaint::InsidePaint::~InsidePaint() { --paintsInProgress; }

void PendingPaint::add(Widget* widget)
{
    for (const auto& known : pending)
        if (known == widget)
            return;
    pending.emplace_back(widget);
}

void PendingPaint::flush()
{
    // A flush within a flush leaves its widgets to the outer one's loop.
    if (paintsInProgress > 0 || flushInProgress)
        return;
    flushInProgress = true;
    while (!pending.empty()) {
        flushing.swap(pending);
        for (const auto& widget : flushing)
            if (widget)
                widget->flushToScreen();
        flushing.clear();
    }
    CurrentDirectPresenter().send();
    flushInProgress = false;
}

/*
 * Collects widgets and puts their drawing on the screen in one go. add() queues a widget once
 * however often it is drawn into, and flush() empties the queue before it has the direct presenter
 * send. While an InsidePaint lives, flush() returns at once and the queue stays for a later call.
 */
#include "PendingPaint.h"

#include "platform/capture/DirectPresenter.h"

namespace {
PendingPaint* instance = nullptr;
} // namespace

PendingPaint::PendingPaint() { instance = this; }

PendingPaint::~PendingPaint()
{
    if (instance == this)
        instance = nullptr;
}

PendingPaint::InsidePaint::InsidePaint() : paints_(instance)
{
    if (paints_)
        ++paints_->paintsInProgress_;
}

PendingPaint::InsidePaint::~InsidePaint()
{
    if (paints_)
        --paints_->paintsInProgress_;
}

// Without the application object no boundary flushes: nothing waits.
void PendingPaint::add(Widget* widget)
{
    if (!instance)
        return;
    for (const auto& known : instance->pending_)
        if (known == widget)
            return;
    instance->pending_.emplace_back(widget);
}

void PendingPaint::flush()
{
    if (instance)
        instance->flushAll();
}

void PendingPaint::flushAll()
{
    // A flush within a flush leaves its widgets to the outer one's loop.
    if (paintsInProgress_ > 0 || flushInProgress_)
        return;
    flushInProgress_ = true;
    // flushToScreen() may add widgets again: they land in pending_, not in the list being walked,
    // and get another round.
    while (!pending_.empty()) {
        flushing_.swap(pending_);
        for (const auto& widget : flushing_)
            if (widget)
                widget->flushToScreen();
        flushing_.clear();
    }
    CurrentDirectPresenter().send();
    flushInProgress_ = false;
}

/*
 * Queues accessible descriptions written during a handler and hands them to their widgets
 * afterwards. HandlerRun counts nested runs, set() queues while that count is above zero, and the
 * HandlerRun destructor that brings it back to zero has announce() work through the queue. of()
 * looks in the queue before it asks the widget, so a handler reads back what it has just written.
 */
#include "PendingDescriptions.h"

#include "platform/controls/NativeControl.h"
#include "platform/testing/TestHooks.h"

#include <utility>

namespace {

PendingDescriptions* instance = nullptr;
TestHooks::AnnouncementHook announcementHook;

void announce(QWidget& widget, const String& description)
{
    const QString text = QString::fromStdString(description);
    if (widget.accessibleDescription() == text)
        return;
    // Qt tells the screen reader of the change, while one listens.
    widget.setAccessibleDescription(text);
    if (announcementHook)
        if (TControl* control = controlForWidget(&widget))
            announcementHook(*control, description);
}

} // namespace

PendingDescriptions::PendingDescriptions() { instance = this; }

PendingDescriptions::~PendingDescriptions()
{
    if (instance == this)
        instance = nullptr;
}

void PendingDescriptions::announcePending()
{
    // Swapped out first: announcing may run code that sets a description.
    due_.swap(pending_);
    // A widget destroyed since its set() has left a null QPointer, and its text is dropped.
    for (const Pending& entry : due_)
        if (entry.widget)
            announce(*entry.widget, entry.description);
    due_.clear();
}

void PendingDescriptions::set(QWidget& widget, String description)
{
    if (!instance || instance->handlersRunning_ == 0) {
        announce(widget, description);
        return;
    }
    // Each widget has one entry at most: after "red" and then "blue" in one handler only "blue" is
    // announced.
    for (Pending& entry : instance->pending_) {
        if (entry.widget == &widget) {
            entry.description = std::move(description);
            return;
        }
    }
    instance->pending_.push_back({&widget, std::move(description)});
}

String PendingDescriptions::of(const QWidget& widget)
{
    if (instance)
        for (const Pending& entry : instance->pending_)
            if (entry.widget == &widget)
                return entry.description;
    return widget.accessibleDescription().toStdString();
}

void TestHooks::SetAnnouncementHook(AnnouncementHook hook) { announcementHook = std::move(hook); }

PendingDescriptions::HandlerRun::HandlerRun() : descriptions_(instance)
{
    if (descriptions_)
        ++descriptions_->handlersRunning_;
}

PendingDescriptions::HandlerRun::~HandlerRun()
{
    // With one handler inside another the count goes 1, 2, 1, 0, and only the last step hands on.
    if (descriptions_ && --descriptions_->handlersRunning_ == 0 && !descriptions_->pending_.empty())
        descriptions_->announcePending();
}

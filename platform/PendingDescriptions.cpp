/*
 * Holds back accessible descriptions while event handlers run, so that a widget whose description
 * changes several times in one handler is announced once, with the last text. HandlerRun objects
 * count the running handlers; set() queues while the count is above zero and announces at once
 * otherwise. The state is global and has no lock.
 */
#include "private/PendingDescriptions.h"

#include "private/NativeControl.h"
#include "testing/TestHooks.h"

#include <QPointer>

#include <vector>

namespace {

struct Pending {
    QPointer<QWidget> widget;
    QString description;
};

std::vector<Pending> pending;
int handlersRunning = 0;
TestHooks::AnnouncementHook announcementHook;

void announce(QWidget& widget, const QString& description)
{
    // A description that a handler changes and then puts back ends here without an announcement.
    if (widget.accessibleDescription() == description)
        return;
    // Qt tells the screen reader of the change, while one listens.
    widget.setAccessibleDescription(description);
    if (announcementHook)
        if (TControl* control = controlForWidget(&widget))
            announcementHook(*control, description.toStdString());
}

void announcePending()
{
    // Moved out first: announcing may run code that sets a description.
    std::vector<Pending> due;
    due.swap(pending);
    for (const Pending& entry : due)
        if (entry.widget)
            announce(*entry.widget, entry.description);
}

} // namespace

void PendingDescriptions::set(QWidget& widget, const QString& description)
{
    if (handlersRunning == 0) {
        announce(widget, description);
        return;
    }
    for (Pending& entry : pending) {
        if (entry.widget == &widget) {
            // The later text replaces the queued one, which keeps at most one entry per widget.
            entry.description = description;
            return;
        }
    }
    pending.push_back({&widget, description});
}

// Looks in the queue first, so code inside a handler reads back what it has just set.
QString PendingDescriptions::of(const QWidget& widget)
{
    for (const Pending& entry : pending)
        if (entry.widget == &widget)
            return entry.description;
    return widget.accessibleDescription();
}

void TestHooks::SetAnnouncementHook(AnnouncementHook hook) { announcementHook = std::move(hook); }

PendingDescriptions::HandlerRun::HandlerRun() { ++handlersRunning; }

PendingDescriptions::HandlerRun::~HandlerRun()
{
    // Handlers can nest; the outermost one to end announces. The count is already zero by then, so
    // a set() made while announcing goes straight through.
    if (--handlersRunning == 0 && !pending.empty())
        announcePending();
}

#include "PendingDescriptions.h"

#include "platform/controls/NativeControl.h"
#include "platform/testing/TestHooks.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace {

struct Pending {
    QPointer<QWidget> widget;
    String description;
};

using PendingList = std::vector<Pending>;

// Two lists that swap, so that handing on allocates nothing once they have
// grown.
PendingList pending;
PendingList due;
int handlersRunning = 0;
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

void announcePending()
{
    // Swapped out first: announcing may run code that sets a description.
    due.swap(pending);
    for (const Pending& entry : due)
        if (entry.widget)
            announce(*entry.widget, entry.description);
    due.clear();
}

} // namespace

void PendingDescriptions::set(QWidget& widget, String description)
{
    if (handlersRunning == 0) {
        announce(widget, description);
        return;
    }
    for (Pending& entry : pending) {
        if (entry.widget == &widget) {
            entry.description = std::move(description);
            return;
        }
    }
    pending.push_back({&widget, std::move(description)});
}

String PendingDescriptions::of(const QWidget& widget)
{
    for (const Pending& entry : pending)
        if (entry.widget == &widget)
            return entry.description;
    return widget.accessibleDescription().toStdString();
}

void TestHooks::SetAnnouncementHook(AnnouncementHook hook) { announcementHook = std::move(hook); }

PendingDescriptions::HandlerRun::HandlerRun() { ++handlersRunning; }

PendingDescriptions::HandlerRun::~HandlerRun()
{
    if (--handlersRunning == 0 && !pending.empty())
        announcePending();
}

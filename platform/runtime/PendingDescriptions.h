#pragma once

#include "platform/Types.h"

#include <QPointer>
#include <QWidget>

#include <vector>

// Accessible descriptions that handlers write while they run reach a screen
// reader once, when the outermost handler returns. A colour change rewrites
// the preview's description at every step of its cascade; the user should
// hear the colour it ends with, once, not every colour on the way. The
// application object owns the one instance; without it every description
// is set at once.
class PendingDescriptions {
public:
    PendingDescriptions();
    ~PendingDescriptions();
    PendingDescriptions(const PendingDescriptions&) = delete;
    PendingDescriptions& operator=(const PendingDescriptions&) = delete;

    // Sets the description now when no handler runs, else when the
    // outermost one returns; an equal description announces nothing.
    static void set(QWidget& widget, String description);

    // The description as last set, also one that waits for the handler's
    // end.
    static String of(const QWidget& widget);

    // Marks a handler's run; the outermost one hands the descriptions on at
    // its end.
    class HandlerRun {
    public:
        HandlerRun();
        ~HandlerRun();
        HandlerRun(const HandlerRun&) = delete;
        HandlerRun& operator=(const HandlerRun&) = delete;

    private:
        PendingDescriptions* descriptions_;
    };

private:
    struct Pending {
        QPointer<QWidget> widget;
        String description;
    };
    using PendingList = std::vector<Pending>;

    void announcePending();

    // Two lists that swap, so that handing on allocates nothing once they
    // have grown.
    PendingList pending_;
    PendingList due_;
    int handlersRunning_ = 0;
};

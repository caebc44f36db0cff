#pragma once

#include "platform/Types.h"

#include <QWidget>

// Accessible descriptions that handlers write while they run reach a screen
// reader once, when the outermost handler returns. A colour change rewrites
// the preview's description at every step of its cascade; the user should
// hear the colour it ends with, once, not every colour on the way.
namespace PendingDescriptions {

// Sets the description now when no handler runs, else when the outermost
// one returns; an equal description announces nothing.
void set(QWidget& widget, String description);

// The description as last set, also one that waits for the handler's end.
String of(const QWidget& widget);

// Marks a handler's run; the outermost one hands the descriptions on at
// its end.
class HandlerRun {
public:
    HandlerRun();
    ~HandlerRun();
    HandlerRun(const HandlerRun&) = delete;
    HandlerRun& operator=(const HandlerRun&) = delete;
};

} // namespace PendingDescriptions

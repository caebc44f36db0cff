#pragma once

#include "LayoutRow.h"

#include <string_view>

// What every layout table must satisfy. The window's table is checked at
// build time where the compiler can compare the rows, and at start where a
// comparison of function addresses is needed, which a sanitizing build does
// not allow in a constant expression. The tests run them on small tables.

constexpr bool sameName(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }

// The index of the row of that name, or -1.
constexpr int rowIndex(std::span<const LayoutRow> rows, const char* name)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (sameName(rows[i].name, name))
            return static_cast<int>(i);
    return -1;
}

constexpr bool holdsChildren(ObjectKind kind) { return kind == ObjectKind::GroupBox || kind == ObjectKind::Panel; }

// Dialogs, timers and the manifest are components without a place on screen.
constexpr bool isControl(ObjectKind kind)
{
    return kind != ObjectKind::ColorDialog && kind != ObjectKind::Timer && kind != ObjectKind::Manifest;
}

constexpr std::size_t controlCount(std::span<const LayoutRow> rows)
{
    std::size_t count = 0;
    for (const LayoutRow& row : rows)
        count += isControl(row.kind()) ? 1 : 0;
    return count;
}

constexpr bool eventFits(ObjectKind kind, EventName event)
{
    switch (event) {
    case EventName::None:
        return true;
    case EventName::OnChange:
        return kind == ObjectKind::Edit || kind == ObjectKind::TrackBar;
    case EventName::OnKeyPress:
        return kind == ObjectKind::Edit;
    case EventName::OnPaint:
        return kind == ObjectKind::PaintBox;
    case EventName::OnChangingEx:
        return kind == ObjectKind::UpDown;
    case EventName::OnTimer:
        return kind == ObjectKind::Timer;
    case EventName::OnMouseDown:
    case EventName::OnMouseMove:
    case EventName::OnMouseUp:
    case EventName::OnClick:
    case EventName::OnDblClick:
        return isControl(kind);
    }
    return false;
}

constexpr bool hasHandler(const EventWiring& wiring)
{
    return wiring.notify || wiring.keyPress || wiring.mouseButton || wiring.mouseMove || wiring.changing;
}

constexpr bool namesAreUnique(std::span<const LayoutRow> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rowIndex(rows, rows[i].name) != static_cast<int>(i))
            return false;
    return true;
}

constexpr bool parentsComeFirst(std::span<const LayoutRow> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].parent)
            continue;
        const int parent = rowIndex(rows, rows[i].parent);
        if (parent < 0 || parent >= static_cast<int>(i))
            return false;
        if (!holdsChildren(rows[static_cast<std::size_t>(parent)].kind()))
            return false;
        if (!isControl(rows[i].kind()))
            return false;
    }
    return true;
}

constexpr bool membersAreDistinct(std::span<const LayoutRow> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].member.create)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (rows[j].member.create == rows[i].member.create)
                return false;
    }
    return true;
}

constexpr bool eventsFitTheirObjects(std::span<const LayoutRow> rows)
{
    for (const LayoutRow& row : rows) {
        for (std::size_t i = 0; i < row.events.size(); ++i) {
            const EventWiring& wiring = row.events[i];
            if (!eventFits(row.kind(), wiring.event))
                return false;
            for (std::size_t j = 0; j < i; ++j)
                if (wiring.event != EventName::None && row.events[j].event == wiring.event)
                    return false;
        }
    }
    return true;
}

constexpr bool eventsHaveHandlers(std::span<const LayoutRow> rows)
{
    for (const LayoutRow& row : rows)
        for (const EventWiring& wiring : row.events)
            if ((wiring.event != EventName::None) != hasHandler(wiring))
                return false;
    return true;
}

// A label names a control of the table; only labels name one.
constexpr bool labelsNameControls(std::span<const LayoutRow> rows)
{
    for (const LayoutRow& row : rows) {
        if (!row.accessible.labelFor)
            continue;
        const int named = rowIndex(rows, row.accessible.labelFor);
        if (row.kind() != ObjectKind::Label || named < 0 || !isControl(rows[static_cast<std::size_t>(named)].kind()))
            return false;
    }
    return true;
}

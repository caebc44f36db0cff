#pragma once

#include "LayoutRow.h"

#include <string>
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

// Each check gives the index of the first row that breaks its rule, or -1
// when every row keeps it, so that a failed check can name the row.

constexpr int firstRepeatedName(std::span<const LayoutRow> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rowIndex(rows, rows[i].name) != static_cast<int>(i))
            return static_cast<int>(i);
    return -1;
}

// A row's parent is an earlier group box or panel, and only controls have
// one.
constexpr int firstMisplacedChild(std::span<const LayoutRow> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].parent)
            continue;
        const int parent = rowIndex(rows, rows[i].parent);
        if (parent < 0 || parent >= static_cast<int>(i) || !holdsChildren(rows[static_cast<std::size_t>(parent)].kind()) ||
            !isControl(rows[i].kind()))
            return static_cast<int>(i);
    }
    return -1;
}

// Every row has a member of its own.
constexpr int firstSharedMember(std::span<const LayoutRow> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].member.create)
            return static_cast<int>(i);
        for (std::size_t j = 0; j < i; ++j)
            if (rows[j].member.create == rows[i].member.create)
                return static_cast<int>(i);
    }
    return -1;
}

// A row wires only events its object has, each once.
constexpr int firstMisfitEvent(std::span<const LayoutRow> rows)
{
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const LayoutRow& row = rows[r];
        for (std::size_t i = 0; i < row.events.size(); ++i) {
            const EventWiring& wiring = row.events[i];
            if (!eventFits(row.kind(), wiring.event))
                return static_cast<int>(r);
            for (std::size_t j = 0; j < i; ++j)
                if (wiring.event != EventName::None && row.events[j].event == wiring.event)
                    return static_cast<int>(r);
        }
    }
    return -1;
}

constexpr int firstEventWithoutHandler(std::span<const LayoutRow> rows)
{
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const EventWiring& wiring : rows[r].events)
            if ((wiring.event != EventName::None) != hasHandler(wiring))
                return static_cast<int>(r);
    return -1;
}

// A label names a control of the table; only labels name one.
constexpr int firstMisnamingLabel(std::span<const LayoutRow> rows)
{
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const LayoutRow& row = rows[r];
        if (!row.accessible.labelFor)
            continue;
        const int named = rowIndex(rows, row.accessible.labelFor);
        if (row.kind() != ObjectKind::Label || named < 0 || !isControl(rows[static_cast<std::size_t>(named)].kind()))
            return static_cast<int>(r);
    }
    return -1;
}

constexpr bool namesAreUnique(std::span<const LayoutRow> rows) { return firstRepeatedName(rows) < 0; }
constexpr bool parentsComeFirst(std::span<const LayoutRow> rows) { return firstMisplacedChild(rows) < 0; }
constexpr bool membersAreDistinct(std::span<const LayoutRow> rows) { return firstSharedMember(rows) < 0; }
constexpr bool eventsFitTheirObjects(std::span<const LayoutRow> rows) { return firstMisfitEvent(rows) < 0; }
constexpr bool eventsHaveHandlers(std::span<const LayoutRow> rows) { return firstEventWithoutHandler(rows) < 0; }
constexpr bool labelsNameControls(std::span<const LayoutRow> rows) { return firstMisnamingLabel(rows) < 0; }

// Every check's slip, worded, for the start-up check that names the row.
struct LayoutRule {
    int (*firstOffendingRow)(std::span<const LayoutRow> rows);
    const char* slip;
};

inline constexpr LayoutRule kLayoutRules[] = {
    {firstRepeatedName, "shares its object name with an earlier row"},
    {firstMisplacedChild, "has a parent that is not an earlier group box or panel, or is no control"},
    {firstSharedMember, "has no member, or one that an earlier row has"},
    {firstMisfitEvent, "wires an event its object does not have, or one event twice"},
    {firstEventWithoutHandler, "names an event without its handler"},
    {firstMisnamingLabel, "names no control as its label, or names one while it is no label"},
};

// A text that names the first row breaking a rule and says what is wrong,
// or an empty one for a sound table.
inline std::string layoutTableSlip(std::span<const LayoutRow> rows)
{
    for (const LayoutRule& rule : kLayoutRules) {
        const int row = rule.firstOffendingRow(rows);
        if (row >= 0)
            return std::string("the layout table's row \"") + rows[static_cast<std::size_t>(row)].name + "\" (row " +
                   std::to_string(row + 1) + ") " + rule.slip;
    }
    return {};
}

// The name of a row as a value a template takes, "" for no row: a failed
// static_assert on a table's check names the row in the instantiation the
// compiler reports.
template <std::size_t Size>
struct RowName {
    char text[Size]{};
};

template <RowName Row>
struct NoOffendingRow {
    static_assert(Row.text[0] == '\0', "a row of the layout table breaks the rule checked here; the compiler names it");
    static constexpr bool holds = true;
};

template <const std::span<const LayoutRow>& Rows, int Row>
consteval auto nameOfRow()
{
    constexpr std::string_view name = Row < 0 ? "" : Rows[static_cast<std::size_t>(Row)].name;
    RowName<name.size() + 1> text{};
    for (std::size_t i = 0; i < name.size(); ++i)
        text.text[i] = name[i];
    return text;
}

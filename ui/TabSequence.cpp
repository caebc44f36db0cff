/*
 * Walks the layout table depth first from the parentless rows, rescanning it for each row's
 * children.
 */
#include "TabSequence.h"

#include <algorithm>
#include <cstring>

namespace {

bool sameParent(const LayoutRow& row, const char* parent)
{
    // Null means top level and must not reach strcmp.
    if (!row.parent || !parent)
        return row.parent == parent;
    return std::strcmp(row.parent, parent) == 0;
}

void visitChildren(std::span<const LayoutRow> rows, const char* parent, std::vector<std::string>& sequence)
{
    std::vector<const LayoutRow*> children;
    // A negative tab order drops the row's whole subtree.
    for (const LayoutRow& row : rows)
        if (sameParent(row, parent) && row.settings.tabOrder >= 0)
            children.push_back(&row);
    // Equal tab orders keep their table order.
    std::stable_sort(children.begin(), children.end(), [](const LayoutRow* a, const LayoutRow* b) {
        return a->settings.tabOrder < b->settings.tabOrder;
    });
    for (const LayoutRow* child : children) {
        if (child->settings.tabStop)
            sequence.emplace_back(child->name);
        // Runs for non-stops too, so a skipped container still yields its children.
        visitChildren(rows, child->name, sequence);
    }
}

} // namespace

std::vector<std::string> tabSequence(std::span<const LayoutRow> rows)
{
    std::vector<std::string> sequence;
    visitChildren(rows, nullptr, sequence);
    return sequence;
}

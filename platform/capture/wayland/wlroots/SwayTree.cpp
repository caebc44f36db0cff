/*
 * Finds a process's window in sway's JSON tree. collectWindows walks the containers and gathers
 * those with the wanted pid, contentOf works out each one's rectangle from checked numbers, and
 * contentRect picks one by title.
 */
#include "SwayTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <vector>

namespace {

// A window without a usable rectangle is still listed, with content empty, so that it counts when
// contentRect asks whether the process has just one.
struct Candidate {
    std::optional<TRect> content;
    bool titleMatches = false;
};

// A coordinate or size of the tree, checked before any arithmetic.
std::optional<int> coordinate(const QJsonObject& rect, const char* key)
{
    const QJsonValue value = rect.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number) || std::abs(number) > SwayTree::kCoordinateLimit)
        return std::nullopt;
    return static_cast<int>(number);
}

// A container's window: window_rect is relative to the container's rect.
std::optional<TRect> contentOf(const QJsonObject& node)
{
    const QJsonObject rect = node.value("rect").toObject();
    const QJsonObject content = node.value("window_rect").toObject();
    const std::optional<int> x = coordinate(rect, "x");
    const std::optional<int> y = coordinate(rect, "y");
    const std::optional<int> contentX = coordinate(content, "x");
    const std::optional<int> contentY = coordinate(content, "y");
    const std::optional<int> width = coordinate(content, "width");
    const std::optional<int> height = coordinate(content, "height");
    if (!x || !y || !contentX || !contentY || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    // Each term is at most 2^24 in size, so even the sum of three fits an int. A container at x
    // 100 with window_rect x 2 and width 800 gives 102 to 902.
    const int left = *x + *contentX;
    const int top = *y + *contentY;
    return Rect(left, top, left + *width, top + *height);
}

// Visits a node before its children, and tiled children before floating ones; this order decides
// which of two windows with the same title comes first.
void collectWindows(const QJsonObject& node, long long pid, const QString& title, std::vector<Candidate>& found)
{
    // A node without a pid reads as -1, so pid must be a real process id.
    if (node.value("pid").toInteger(-1) == pid)
        found.push_back({contentOf(node), node.value("name").toString() == title});
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(children).toArray())
            collectWindows(child.toObject(), pid, title, found);
    }
}

} // namespace

std::optional<TRect> SwayTree::contentRect(const std::string& treeJson, long long pid, const std::string& title)
{
    // Text that is no JSON object gives an empty object here, and so no windows and no rectangle.
    const QJsonDocument tree = QJsonDocument::fromJson(QByteArray::fromStdString(treeJson));
    std::vector<Candidate> windows;
    collectWindows(tree.object(), pid, QString::fromStdString(title), windows);
    // The first window with the title settles the answer, even when its rectangle is missing.
    for (const Candidate& window : windows) {
        if (window.titleMatches)
            return window.content;
    }
    if (windows.size() == 1)
        return windows.front().content;
    return std::nullopt;
}

// Prints the place of every control of the main window, in the window's
// client coordinates at the layout's own scale, as a bash file that the
// end-to-end scripts source. It reads the layout table at compile time and
// links nothing of Tintomat.

#include "ui/MainWindowLayout.h"
#include "ui/ScreenPickerGeometry.h"

#include <array>
#include <cstdio>

namespace {

struct Place {
    const char* name = "";
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

constexpr std::size_t kControls = controlCount(kMainWindowLayout);

// A control's top-left corner in the window is its own place plus its
// parents'.
constexpr std::array<Place, kControls> placesInWindow()
{
    std::array<Place, kControls> places{};
    std::size_t next = 0;
    for (const LayoutRow& row : kMainWindowLayout) {
        if (!isControl(row.kind()))
            continue;
        Place place{row.name, row.left, row.top, row.width, row.height};
        for (const char* parent = row.parent; parent;) {
            const LayoutRow& parentRow = kMainWindowLayout[static_cast<std::size_t>(rowIndex(kMainWindowLayout, parent))];
            place.left += parentRow.left;
            place.top += parentRow.top;
            parent = parentRow.parent;
        }
        places[next++] = place;
    }
    return places;
}

constexpr auto kPlaces = placesInWindow();

} // namespace

int main()
{
    std::puts("# Generated from the main window's layout table; do not edit.");
    std::puts("# Each control's left, top, width and height in the window's client area.");
    std::puts("declare -gA E2E_PLACES=(");
    for (const Place& place : kPlaces)
        std::printf("    [%s]=\"%d %d %d %d\"\n", place.name, place.left, place.top, place.width, place.height);
    std::puts(")");
    std::puts("# The screen picker's geometry: the sampled pixel's offset from the hot spot, the");
    std::puts("# magnified square's size and its start seen from the hot spot, the magnification,");
    std::puts("# the magnifier's size, the magnifier pixel where the sampled pixel's block starts");
    std::puts("# and the row and column of the crosshair.");
    std::printf("E2E_SAMPLE_OFFSET=%d\nE2E_SQUARE_SIZE=%d\nE2E_SQUARE_START=%d\nE2E_MAGNIFICATION=%d\n", kSampleOffset,
                kSquareSize, kSquareStart, kMagnification);
    std::printf("E2E_MAGNIFIER_SIZE=%d\nE2E_SAMPLED_BLOCK=%d\nE2E_CROSSHAIR=%d\n", kMagnifierSize, kSampledBlockStart,
                kCrosshairLine);
    return 0;
}

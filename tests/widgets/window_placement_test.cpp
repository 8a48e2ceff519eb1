// Where a window's frame lands: centred on its owner, then moved wholly onto the available area.
#include <gtest/gtest.h>

#include "WindowPlacement.h"

namespace {

// Each frame starts at (-5000, 77), so only its size, and not its old place, may affect the
// result. First case: the owner's centre is (340+300, 200+250) = (640, 450), so a 400×300 frame
// goes to (440, 300). Third case: centring gives x = 1090−350 = 740, but 740+700 passes 1280, so x
// becomes 580.
TEST(PlaceFrame, CentresAndKeepsTheFrameOnTheAvailableArea) {
    const QRect screen(0, 0, 1280, 900);
    const QRect panelOnTop(0, 28, 1280, 872);
    const QRect rightScreen(1280, 0, 1024, 768);
    const struct {
        const char* what;
        QSize frame;
        QRect over, available;
        QPoint expected;
    } cases[] = {
        {"room on every side", {400, 300}, {340, 200, 600, 500}, screen, {440, 300}},
        {"wider than its owner at the left edge", {760, 420}, {0, 0, 576, 520}, screen, {0, 50}},
        {"past the right edge", {700, 400}, {900, 300, 380, 300}, screen, {580, 250}},
        {"past the bottom edge", {400, 500}, {0, 700, 500, 200}, screen, {50, 400}},
        {"under a panel at the top", {500, 400}, {0, 0, 500, 100}, panelOnTop, {0, 28}},
        {"larger than the area", {1400, 1000}, {0, 0, 500, 500}, screen, {0, 0}},
        {"on the second screen", {600, 400}, {2000, 600, 300, 200}, rightScreen, {1704, 368}},
        {"centred on the desktop", {576, 530}, screen, screen, {352, 185}},
    };
    for (const auto& c : cases) {
        // Names the case in every failure from this pass.
        SCOPED_TRACE(c.what);
        const QRect placed = PlaceFrame(QRect(QPoint(-5000, 77), c.frame), c.over, c.available);
        EXPECT_EQ(placed.size(), c.frame);
        EXPECT_EQ(placed.topLeft(), c.expected) << placed.x() << "," << placed.y();
    }
}

}  // namespace

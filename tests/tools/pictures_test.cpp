// Pixel probes of the life activity chart and the biorhythm picture.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "NumerologyMath.h"
#include "QtPrinters.h"
#include "ToolPictures.h"
#include "work.h"

namespace {

// Built once when the file's statics are initialised. kBirth2000 serves only as a second chart for
// the redraw test.
const TSlavDateTime kBirth1985 = ComputeMoment(1985, 3, 15, 14, 30, 0, false, u"");
const TSlavDateTime kBirth2000 = ComputeMoment(2000, 1, 1, 12, 0, 0, false, u"");

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Distance from point p to the segment a-b.
double SegmentDistance(QPointF p, QPointF a, QPointF b) {
    // Projects p onto the line through a and b and clamps t so the nearest point stays on the
    // segment. A zero-length segment measures from a. With a (0,0), b (10,0) and p (15,3), t = 1.5
    // clamps to 1, so the distance is hypot(5,3), about 5.83.
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

double PolylineDistance(QPointF p, const std::vector<QPointF>& line) {
    // With fewer than two points no segment exists, and the result stays 1e9, far from everything.
    double best = 1e9;
    for (std::size_t i = 1; i < line.size(); ++i) best = std::min(best, SegmentDistance(p, line[i - 1], line[i]));
    return best;
}

// Rebuilds the curve from the numerology functions: a start at the baseline on the left edge, then
// one vertex per step. Reading sixteen levels relies on ActivityLevels returning sixteen by
// default.
std::vector<QPointF> ActivityPolyline(const TSlavDateTime& birth, ActivityCurve curve, QSize size) {
    std::vector<QPointF> line{QPointF(0, size.height() - 20)};
    const std::vector<std::int32_t> levels = ActivityLevels(ActivityNumber(birth, curve));
    for (int i = 1; i <= 16; ++i)
        line.emplace_back(ActivityColumn(i, ActivityStepYears(curve), size.width()),
                          ActivityRow(levels[static_cast<std::size_t>(i - 1)], size.height()));
    return line;
}

QImage LifeChart(const TSlavDateTime& birth) {
    QImage image = NewPicture(LifeActivityPictureSize);
    DrawLifeActivity(image, birth);
    return image;
}

QImage RhythmChart(const TSlavDateTime& birth, QDate target, bool exact) {
    QImage image = NewPicture(BiorhythmPictureSize);
    DrawBiorhythms(image, birth, target, exact);
    return image;
}

// ---- life activity chart --------------------------------------------------------------------

TEST(LifeActivityPicture, FrameGridsAndLevels) {
    // Black frame pixels on the right and bottom edges, with a white interior point near the top.
    const QImage image = LifeChart(kBirth1985);
    const int W = image.width(), H = image.height();
    EXPECT_EQ(At(image, W - 1, 0), QColor(Qt::black));
    EXPECT_EQ(At(image, W - 1, H - 1), QColor(Qt::black));
    EXPECT_EQ(At(image, 0, H - 1), QColor(Qt::black));
    EXPECT_EQ(At(image, 300, 5), QColor(Qt::white));
    // The first 16-year line runs over the frame's left edge.
    EXPECT_EQ(At(image, 0, 5), AppWorkspaceColor());
    // 12-year grid black, 16-year grid and level lines in the workspace grey; level 10 lies
    // above every curve.
    EXPECT_EQ(At(image, 48, 5), QColor(Qt::black));
    EXPECT_EQ(At(image, 64, 5), AppWorkspaceColor());
    // Level 10 is the topmost level row, and its grey line must show at column 300.
    EXPECT_EQ(At(image, 300, ActivityRow(10, H)), AppWorkspaceColor());
    // No vertical line below the baseline.
    EXPECT_NE(At(image, 64, H - 3), AppWorkspaceColor());
}

TEST(LifeActivityPicture, YearLabelsAreWrittenUnderTheGrids) {
    const QImage image = LifeChart(kBirth1985);
    const int H = image.height();
    // True when any pixel in the inclusive rectangle is darker than mid-grey.
    auto hasInk = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (qGray(image.pixel(x, y)) < 128) return true;
        return false;
    };
    EXPECT_TRUE(hasInk(50, H - 32, 70, H - 22));   // 1997 after the second 12-year line
    EXPECT_TRUE(hasInk(66, H - 19, 86, H - 8));    // 2001 after the first 16-year line
    EXPECT_FALSE(hasInk(2, H - 19, 40, H - 8));    // the birth year is written only once
    // The birth year reads whole: its first digit clear of the frame and on top of the curves that
    // set out from that corner, so the label's box holds only black ink on white.
    EXPECT_TRUE(hasInk(2, H - 31, 5, H - 22));
    // Every pixel in the birth-year label box must be neutral (red = green = blue), so no coloured
    // curve shows through the text.
    for (int y = H - 31; y <= H - 22; ++y)
        for (int x = 2; x <= 20; ++x) {
            const QColor c = image.pixelColor(x, y);
            EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << x << "," << y;
        }
}

// Curves drawn later paint over earlier ones. A vertex closer than 3 pixels to any later curve is
// skipped rather than checked.
TEST(LifeActivityPicture, EveryUncoveredCurvePointHasItsColour) {
    const QImage image = LifeChart(kBirth1985);
    const QSize size = image.size();
    int probed = 0;
    for (std::size_t c = 0; c < ActivityCurves.size(); ++c) {
        const std::vector<QPointF> line = ActivityPolyline(kBirth1985, ActivityCurves[c], size);
        for (std::size_t i = 1; i < line.size(); ++i) {
            const QPointF p = line[i];
            // Columns only grow with the step, so once one vertex is off the picture all later
            // ones are too.
            if (p.x() >= size.width()) break;
            bool covered = false;  // a curve drawn later passes too close
            for (std::size_t later = c + 1; later < ActivityCurves.size(); ++later)
                covered |= PolylineDistance(p, ActivityPolyline(kBirth1985, ActivityCurves[later], size)) < 3;
            if (covered) continue;
            EXPECT_EQ(At(image, int(p.x()), int(p.y())), ActivityCurveColor(ActivityCurves[c]))
                << "curve " << c << " step " << i;
            ++probed;
        }
    }
    // More than 20 probed vertices keeps the skipping from emptying the test.
    EXPECT_GT(probed, 20);
}

TEST(LifeActivityPicture, DigitZeroSitsOnTheBaseline) {
    // 35730: the fifth step (1985 + 60, x = 240) is a 0.
    const QImage image = LifeChart(kBirth1985);
    // Step 5 of a 12-year curve is column 5 × 48 = 240, and level 0 lies 20 rows above the bottom.
    // Three rows lower must not be the Life colour.
    EXPECT_EQ(At(image, 240, image.height() - 20), ActivityCurveColor(ActivityCurve::Life));
    EXPECT_NE(At(image, 240, image.height() - 20 + 3), ActivityCurveColor(ActivityCurve::Life));
}

TEST(LifeActivityPicture, RedrawErasesThePreviousChart) {
    // Drawing a new birth onto an image that already holds a chart must give exactly the freshly
    // drawn chart, with nothing of the old one left.
    QImage reused = LifeChart(kBirth1985);
    DrawLifeActivity(reused, kBirth2000);
    EXPECT_EQ(reused, LifeChart(kBirth2000));
    EXPECT_NE(reused, LifeChart(kBirth1985));
}

// ---- biorhythms -----------------------------------------------------------------------------

const QDate kTarget(2024, 5, 20);

// In the 512 by 384 picture the axes run through column 256 and row 192, with the frame on the
// outer pixels.
TEST(BiorhythmPicture, FrameAndAxes) {
    const QImage image = RhythmChart(kBirth1985, kTarget, true);
    EXPECT_EQ(At(image, 0, 0), QColor(Qt::black));
    EXPECT_EQ(At(image, 511, 383), QColor(Qt::black));
    EXPECT_EQ(At(image, 256, 3), QColor(Qt::black));  // vertical axis, above the curves' reach
    EXPECT_EQ(At(image, 3, 192), QColor(Qt::black));   // horizontal axis, left of every label
    EXPECT_EQ(At(image, 100, 4), QColor(Qt::white));
}

TEST(BiorhythmPicture, EveryUncoveredCurvePointHasItsColour) {
    const QImage image = RhythmChart(kBirth1985, kTarget, true);
    // Day count of 20 May 2024 for the 1985 birth, the same target the picture was drawn for.
    const std::int32_t n = BiorhythmDayCount(kBirth1985, 2024, 5, 20);
    int probed = 0;
    for (std::size_t r = 0; r < Biorhythms.size(); ++r) {
        const long double period = BiorhythmPeriod(Biorhythms[r], true);
        // Every fifth column from 2. A point is skipped when a later rhythm lies within one row of
        // it in a neighbouring column; more than 300 points must remain.
        for (int x = 2; x < 512; x += 5) {
            const int y = BiorhythmRow(x, n, period, 512, 384);
            bool covered = false;  // a rhythm drawn later passes through a neighbouring pixel
            for (std::size_t later = r + 1; later < Biorhythms.size(); ++later)
                for (int dx = -1; dx <= 1; ++dx)
                    covered |= std::abs(BiorhythmRow(x + dx, n, BiorhythmPeriod(Biorhythms[later], true), 512, 384) - y) <= 1;
            if (covered) continue;
            EXPECT_EQ(At(image, x, y), BiorhythmColor(Biorhythms[r])) << "rhythm " << r << " x " << x;
            ++probed;
        }
    }
    EXPECT_GT(probed, 300);
}

TEST(BiorhythmPicture, OnTheBirthDayTheCurvesMeetAtTheCentre) {
    // On the birth day n is 1, so every rhythm crosses (256, 192).
    const QImage image = RhythmChart(kBirth1985, QDate(1985, 3, 15), true);
    // All five pass through (256, 192); the last drawn, maroon, is on top.
    EXPECT_EQ(At(image, 256, 192), BiorhythmColor(Biorhythm::Astramental));
    EXPECT_EQ(At(image, 300, 192), QColor(Qt::black));  // the axis, no curve there any more
}

TEST(BiorhythmPicture, WholeDayPeriodsChangeOnlyTheFirstThreeCurves) {
    const QImage exact = RhythmChart(kBirth1985, kTarget, true);
    const QImage whole = RhythmChart(kBirth1985, kTarget, false);
    ASSERT_NE(exact, whole);
    // Every pixel that differs between the two pictures must show one of the first three colours
    // in at least one of them.
    const QColor firstThree[] = {BiorhythmColor(Biorhythm::Physical), BiorhythmColor(Biorhythm::Emotional),
                                 BiorhythmColor(Biorhythm::Intellectual)};
    auto isFirstThree = [&](QColor c) { return c == firstThree[0] || c == firstThree[1] || c == firstThree[2]; };
    for (int y = 0; y < exact.height(); ++y) {
        for (int x = 0; x < exact.width(); ++x) {
            if (exact.pixel(x, y) == whole.pixel(x, y)) continue;
            ASSERT_TRUE(isFirstThree(At(exact, x, y)) || isFirstThree(At(whole, x, y))) << x << "," << y;
        }
    }
    const std::int32_t n = BiorhythmDayCount(kBirth1985, 2024, 5, 20);
    // Astramental keeps period 84 either way and is drawn last, so its whole curve must match in
    // both pictures.
    for (int x = 2; x < 512; ++x) {
        const int y = BiorhythmRow(x, n, 84.0L, 512, 384);
        ASSERT_EQ(At(exact, x, y), BiorhythmColor(Biorhythm::Astramental));
        ASSERT_EQ(At(whole, x, y), BiorhythmColor(Biorhythm::Astramental));
    }
}

TEST(BiorhythmPicture, RedrawErasesThePreviousCurves) {
    QImage reused = RhythmChart(kBirth1985, kTarget, true);
    // A target nine days later, drawn over the old curves, must equal a fresh drawing for that
    // target.
    DrawBiorhythms(reused, kBirth1985, kTarget.addDays(9), true);
    EXPECT_EQ(reused, RhythmChart(kBirth1985, kTarget.addDays(9), true));
}

TEST(BiorhythmPicture, InvalidTargetIsAnError) {
    // A default-constructed QDate is invalid, and drawing with it must throw invalid_argument.
    QImage image = NewPicture(BiorhythmPictureSize);
    EXPECT_THROW(DrawBiorhythms(image, kBirth1985, QDate(), true), std::invalid_argument);
}

}  // namespace

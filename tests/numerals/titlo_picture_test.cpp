// The hand-written picture of a numeral, checked by probing pixels: the frame, the dots, the
// titlo, the thousands sign and the marks of the large positions. Positions are computed from
// the measured font, so the checks hold with the program's font and with a substitute.
#include <gtest/gtest.h>

#include <QColor>
#include <QFontInfo>
#include <QImage>
#include <cmath>

#include "TitloPicture.h"

namespace {

struct Picture {
    TitloCanvas canvas;
    int h = 0;  // text height of the line in the picture's font

    int Width(const QString& text) const { return canvas.TextWidth(text); }
    bool Black(int x, int y) const { return qGray(canvas.Image().pixel(x, y)) < 128; }
    bool AnyBlack(const QRect& area) const {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (Black(x, y)) return true;
        return false;
    }
    int CountBlack(const QRect& area) const {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) count += Black(x, y);
        return count;
    }
    // A vertical tick of the titlo at x, 3..10 pixels down.
    bool Tick(int x) const { return Black(x, 4) && Black(x, 7) && Black(x, 9); }
    // The dots before and after the number, probed at their centres.
    bool LeadingDot() const { return Black(5 + h / 6, h / 3 + 12 + h / 6); }
    bool TrailingDot(int x) const { return Black(x + 5 + h / 6, h / 3 + 8 + h / 6); }
};

Picture Draw(std::int64_t n) {
    const TitloNumeral numeral = CollectTitlo(n);
    Picture p;
    DrawTitlo(p.canvas, QString::fromStdU16String(numeral.letters), numeral.marks);
    p.h = p.canvas.TextHeight(QString());
    return p;
}

const QString kA = QStringLiteral("А"), kI = QStringLiteral("I"), kV = QStringLiteral("В");
const QString kSign = QString(QChar(TitloBillionSign));

TEST(TitloPicture, EmptyLineHasFrameDotsAndOneTick) {
    const Picture p = Draw(0);
    ASSERT_EQ(p.canvas.Image().size(), QSize(489, 73));
    for (const QPoint corner : {QPoint(0, 0), QPoint(488, 0), QPoint(0, 72), QPoint(488, 72), QPoint(244, 72)})
        EXPECT_TRUE(p.Black(corner.x(), corner.y())) << corner.x() << "," << corner.y();
    EXPECT_TRUE(p.LeadingDot());
    EXPECT_TRUE(p.Tick(20));
    EXPECT_FALSE(p.AnyBlack(QRect(23, 3, 1, 8)));  // no stroke leaves the tick
    EXPECT_TRUE(p.TrailingDot(20));
    EXPECT_FALSE(p.AnyBlack(QRect(60, 2, 420, 68)));
}

TEST(TitloPicture, TitloSpansPlainLetters) {
    const Picture p = Draw(11);
    const int end = 20 + p.Width(kA) + p.Width(kI);
    EXPECT_TRUE(p.LeadingDot());
    EXPECT_TRUE(p.Tick(20));
    EXPECT_TRUE(p.Tick(end));
    EXPECT_TRUE(p.AnyBlack(QRect((20 + end) / 2 - 1, 5, 3, 4)));  // the slanted stroke between them
    EXPECT_TRUE(p.AnyBlack(QRect(21, 14, end - 22, p.h - 4)));    // the letters
    EXPECT_TRUE(p.TrailingDot(end));
}

TEST(TitloPicture, ThousandsSignAndTickAfterTheLetter) {
    const Picture p = Draw(1000);
    const int end = 20 + p.Width(kA) + 6;
    EXPECT_TRUE(p.Black(23, p.h + 6));  // middle of the first stroke (18, h+8)-(28, h+4)
    EXPECT_TRUE(p.Black(22, p.h + 7));  // middle of the second stroke (20, h+2)-(24, h+12)
    EXPECT_TRUE(p.Black(6 + 20, p.h + 5));  // middle of the third stroke (24, h)-(28, h+10)
    EXPECT_FALSE(p.AnyBlack(QRect(19, 3, 3, 6)));  // no titlo over the thousands letter
    EXPECT_TRUE(p.Tick(end));
    EXPECT_TRUE(p.TrailingDot(end));
}

TEST(TitloPicture, BillionSignAloneHasItsMarkAndNoInnerTitlo) {
    const Picture p = Draw(1'000'000'000);
    const int wY = p.Width(kSign);
    const int x1 = 20, x2 = 20 + wY + 8, y2 = p.h + 12, cx = (x1 + x2) / 2, cy = (10 + y2) / 2;
    for (int dy : {-5, 0, 5}) {
        EXPECT_TRUE(p.Black(x1 + 1, cy + dy)) << dy;
        EXPECT_TRUE(p.Black(x2 + 1, cy + dy)) << dy;
    }
    for (int y : {y2 - 3, y2 + 1, y2 + 5}) EXPECT_TRUE(p.Black(cx, y)) << y;
    EXPECT_TRUE(p.Black(cx - 4, 10));  // the cross above
    EXPECT_TRUE(p.Black(cx, 6));
    EXPECT_FALSE(p.AnyBlack(QRect(19, 3, 3, 6)));
    EXPECT_TRUE(p.Tick(20 + wY + 14));
    EXPECT_TRUE(p.TrailingDot(20 + wY + 14));
}

TEST(TitloPicture, CountOfBillionsUnderItsOwnTitlo) {
    const Picture p = Draw(2'000'000'000);
    const int signX = 20 + p.Width(kV), wY = p.Width(kSign);
    EXPECT_TRUE(p.Tick(20));
    EXPECT_TRUE(p.Tick(signX));
    EXPECT_TRUE(p.AnyBlack(QRect((20 + signX) / 2 - 1, 5, 3, 4)));
    const int cy = (10 + p.h + 12) / 2;
    EXPECT_TRUE(p.Black(signX + 1, cy));  // left strokes of the 10^9 mark
    EXPECT_TRUE(p.Black(signX + wY + 9, cy));
    EXPECT_TRUE(p.Tick(signX + wY + 14));
}

TEST(TitloPicture, RingOfTmaIsSolidAndOfLegionDotted) {
    const Picture tma = Draw(10'000), legion = Draw(100'000);
    const QRect leftSide(20, 10, 3, tma.h + 3);
    const int solid = tma.CountBlack(leftSide), dotted = legion.CountBlack(leftSide);
    EXPECT_GT(solid, 8);
    EXPECT_GT(dotted, 2);
    EXPECT_LT(dotted * 10, solid * 7);
    EXPECT_TRUE(tma.Tick(20 + tma.h + 9));
    EXPECT_TRUE(legion.Tick(20 + legion.h + 5));
    // Every redraw leaves the canvas as the last step set it.
    for (const Picture* p : {&tma, &legion}) {
        EXPECT_EQ(p->canvas.pen.style(), Qt::SolidLine);
        EXPECT_EQ(p->canvas.pen.width(), 3);
        EXPECT_EQ(p->canvas.brush.style(), Qt::SolidPattern);
        EXPECT_EQ(p->canvas.brush.color(), QColor(Qt::black));
    }
}

TEST(TitloPicture, RingsOfHooksAndCrossesSitOnTheirCircle) {
    const Picture leodr = Draw(1'000'000), vran = Draw(10'000'000);
    {
        const int h = leodr.h, cx = (20 + 20 + h) / 2, cy = (12 + h + 8) / 2, r = h / 2;
        for (int k = 0; k < 13; ++k)
            EXPECT_TRUE(leodr.AnyBlack(QRect(std::lrint(cx + r * std::cos(0.5 * k)) - 1,
                                              std::lrint(cy + r * std::sin(0.5 * k)) - 1, 3, 3)))
                << "hook " << k;
        EXPECT_TRUE(leodr.Tick(20 + h + 5));
    }
    {
        const int h = vran.h, cx = (20 + 20 + h + 4) / 2, cy = (10 + h + 12) / 2, r = (h + 4) / 2;
        for (int k = 0; k < 13; ++k) {
            const double a = 0.5 * k;
            EXPECT_TRUE(vran.AnyBlack(QRect(std::lrint(cx + r * std::cos(a)) - 1, std::lrint(cy + r * std::sin(a)) - 1, 3, 3)))
                << "cross " << k;
        }
        EXPECT_TRUE(vran.Tick(20 + h + 9));
    }
}

TEST(TitloPicture, BracketsAndBillionMarkDrawThickAndLeaveAThinPen) {
    TitloCanvas canvas;
    canvas.pen.setWidth(1);
    MegaEllipse100000000(canvas, 100, 8, 140, 60);
    EXPECT_EQ(canvas.pen.width(), 1);
    auto black = [&](int x, int y) { return qGray(canvas.Image().pixel(x, y)) < 128; };
    for (int dy : {-1, 0, 1}) {
        EXPECT_TRUE(black(120, 8 + 2 + dy)) << dy;   // upper bracket, 3 pixels thick
        EXPECT_TRUE(black(120, 60 - 2 + dy)) << dy;  // lower bracket
    }
    EXPECT_TRUE(black(109, 58));   // lower corners 8 in from the sides
    EXPECT_FALSE(black(104, 58));
    EXPECT_TRUE(black(106, 10));   // upper corners 5 in

    MegaEllipse1000000000(canvas, 300, 10, 330, 50);
    EXPECT_EQ(canvas.pen.width(), 1);
    EXPECT_TRUE(black(297, 30));  // left strokes from X1 - 3 to X1 + 5
    EXPECT_TRUE(black(305, 30));
    EXPECT_TRUE(black(335, 35));  // right strokes to X2 + 5
    EXPECT_TRUE(black(315, 55));  // lowest stroke at Y2 + 5
    EXPECT_TRUE(black(315, 5));   // top of the cross at Y1 - 5
}

}  // namespace

// The marks drawn round a letter leave a gap of at least one pixel to its ink: the letters of
// the program's numeral font carry side bearings for them. Drawn apart on two canvases and laid
// over each other.
TEST(TitloPicture, BillionMarkNeverTouchesTheSign) {
    TitloCanvas letter, mark;
    ASSERT_EQ(QFontInfo(TitloPictureFont()).family(), QStringLiteral("Slav49"));
    for (TitloCanvas* c : {&letter, &mark}) {
        c->font = TitloPictureFont();
        c->pen = QPen(Qt::black, 1);
        c->brush = QBrush(Qt::NoBrush);
    }
    const int x = 20, h = letter.TextHeight(QString()), wY = letter.TextWidth(kSign);
    letter.TextOut(x + 6, 12, kSign);
    MegaEllipse1000000000(mark, x, 10, x + wY + 8, h + 12);
    const QImage& ink = letter.Image();
    const QImage& strokes = mark.Image();
    int inkPixels = 0, touching = 0;
    for (int y = 1; y + 1 < ink.height(); ++y)
        for (int px = 1; px + 1 < ink.width(); ++px) {
            if (qGray(ink.pixel(px, y)) >= 128) continue;
            ++inkPixels;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) touching += qGray(strokes.pixel(px + dx, y + dy)) < 128;
        }
    EXPECT_GT(inkPixels, 50);
    EXPECT_EQ(touching, 0);
}

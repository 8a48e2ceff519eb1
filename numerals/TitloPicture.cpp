// Drawing of a numeral: the canvas with its remembered pen and brush, the redraw of the whole
// picture and the four marks of 10^6..10^9.
#include "TitloPicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

TitloCanvas::TitloCanvas(QSize size)
    : pen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
      brush(Qt::white, Qt::SolidPattern),
      image_(size, QImage::Format_RGB32) {
    image_.fill(Qt::white);
}

namespace {
// Shapes are drawn pixel-exact, as on a plain bitmap; text keeps Qt's antialiasing.
void Prepare(QPainter& painter, const QPen& pen, const QBrush& brush) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.setBrush(brush);
}
}  // namespace

void TitloCanvas::MoveTo(int x, int y) { penPos_ = QPoint(x, y); }

// Each call opens a new QPainter on the image and closes it before the mirror is drawn, so no
// painter state carries between steps; only the canvas fields do. The mirror is saved and restored
// around the step, so the step's pen and brush don't stay on the caller's painter.
void TitloCanvas::Paint(const std::function<void(QPainter&)>& draw) {
    {
        QPainter painter(&image_);
        draw(painter);
    }
    if (mirror_) {
        mirror_->save();
        draw(*mirror_);
        mirror_->restore();
    }
}

// The current point moves to the end only after the stroke, so successive LineTo calls join into
// one polyline.
void TitloCanvas::LineTo(int x, int y) {
    const QPoint from = penPos_;
    Paint([&](QPainter& painter) {
        Prepare(painter, pen, brush);
        painter.drawLine(from, QPoint(x, y));
    });
    penPos_ = QPoint(x, y);
}

// Both corners are inside: with the aliased 1-pixel pen, QRect(0, 0, 488, 72) is outlined over
// pixels 0..488 by 0..72.
void TitloCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Paint([&](QPainter& painter) {
        Prepare(painter, pen, brush);
        painter.drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
    });
}

void TitloCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Paint([&](QPainter& painter) {
        Prepare(painter, pen, brush);
        painter.drawEllipse(QRect(x1, y1, x2 - x1, y2 - y1));
    });
}

// Text is measured on the image even when a mirror is set. A solid brush paints the text's box
// first, and a clear brush leaves the background. The pen is set to black whatever the canvas pen
// is. The baseline is y plus the ascent, so y is the top.
void TitloCanvas::TextOut(int x, int y, const QString& text) {
    const QFontMetrics metrics(font, &image_);
    Paint([&](QPainter& painter) {
        painter.setFont(font);
        if (brush.style() != Qt::NoBrush)
            painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), brush.color());
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x, y + metrics.ascent()), text);
    });
}

int TitloCanvas::TextWidth(const QString& text) const {
    return QFontMetrics(font, &image_).horizontalAdvance(text);
}

int TitloCanvas::TextHeight(const QString&) const { return QFontMetrics(font, &image_).height(); }

QFont TitloPictureFont() {
    QFont font(QStringLiteral("Slav49"));
    font.setPixelSize(29);  // 22 points at 96 dpi
    return font;
}

namespace {

// Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return static_cast<int>(std::lrint(v)); }  // to nearest, ties to even

// The titlo from a to b: a tick at a, a stroke slanting down to b, a tick at b.
void Titlo(TitloCanvas& c, int a, int b) {
    c.MoveTo(a, 10);
    c.LineTo(a, 3);
    c.LineTo(b, 10);
    c.LineTo(b, 3);
}

void SolidBlackPen(TitloCanvas& c) {
    c.pen.setStyle(Qt::SolidLine);
    c.pen.setColor(Qt::black);
}

// The 13 angles 0, 0.5, ..., 6.0 of the rings of 10^6 and 10^7.
constexpr int kRingSteps = 13;
// The angles are in radians, so the last one, 6.0, stops just short of a full turn.
double RingAngle(int k) { return 0.5 * k; }

}  // namespace

// Each hook starts on the circle at angle a, jumps 4 pixels out and follows a radius-4 arc around
// that start for 1.2 radians. r uses integer halving, so a box 29 wide gives r 14.
void MegaEllipse1000000(TitloCanvas& c, int X1, int Y1, int X2, int Y2) {
    const int cx = (X1 + X2) / 2, cy = (Y1 + Y2) / 2, r = (X2 - X1) / 2;
    for (int k = 0; k < kRingSteps; ++k) {
        const double a = RingAngle(k);
        const double sx = cx + r * std::cos(a), sy = cy + r * std::sin(a);
        c.MoveTo(Round(sx), Round(sy));
        for (int i = 1; i <= 9; ++i)
            c.LineTo(Round(sx + 4 * std::cos(a + 0.15 * i)), Round(sy + 4 * std::sin(a + 0.15 * i)));
    }
}

void MegaEllipse10000000(TitloCanvas& c, int X1, int Y1, int X2, int Y2) {
    const int cx = (X1 + X2) / 2, cy = (Y1 + Y2) / 2, r = (X2 - X1) / 2;
    for (int k = 0; k < kRingSteps; ++k) {
        const double a = RingAngle(k);
        c.MoveTo(Round(cx + (r - 2) * std::cos(a)), Round(cy + (r - 2) * std::sin(a)));
        c.LineTo(Round(cx + (r + 2) * std::cos(a)), Round(cy + (r + 2) * std::sin(a)));
        c.MoveTo(Round(cx + r * std::cos(a - 0.15)), Round(cy + r * std::sin(a - 0.15)));
        c.LineTo(Round(cx + r * std::cos(a + 0.15)), Round(cy + r * std::sin(a + 0.15)));
    }
}

void MegaEllipse100000000(TitloCanvas& c, int X1, int Y1, int X2, int Y2) {
    c.pen.setWidth(3);
    c.MoveTo(X1 + 2, Y1 + 10);
    c.LineTo(X1 + 5, Y1 + 2);
    c.LineTo(X2 - 5, Y1 + 2);
    c.LineTo(X2 - 2, Y1 + 10);
    c.MoveTo(X1 + 2, Y2 - 10);
    c.LineTo(X1 + 8, Y2 - 2);
    c.LineTo(X2 - 8, Y2 - 2);
    c.LineTo(X2 - 2, Y2 - 10);
    c.pen.setWidth(1);
}

// The side strokes reach 3 pixels left of each edge, and the lower strokes and the cross run up to
// 5 pixels outside the box.
void MegaEllipse1000000000(TitloCanvas& c, int X1, int Y1, int X2, int Y2) {
    const int cx = (X1 + X2) / 2, cy = (Y1 + Y2) / 2;
    c.pen.setWidth(2);
    for (int dy : {-5, 0, 5}) {
        c.MoveTo(X1 - 3, cy + dy);
        c.LineTo(X1 + 5, cy + dy);
        c.MoveTo(X2 - 3, cy + dy);
        c.LineTo(X2 + 5, cy + dy);
    }
    for (int y : {Y2 - 3, Y2 + 1, Y2 + 5}) {
        c.MoveTo(cx - 4, y);
        c.LineTo(cx + 4, y);
    }
    c.MoveTo(cx - 5, Y1);
    c.LineTo(cx + 5, Y1);
    c.MoveTo(cx, Y1 - 5);
    c.LineTo(cx, Y1 + 5);
    c.pen.setWidth(1);
}

// The pen and brush are reset first because the previous drawing leaves them changed. The clearing
// rectangle uses the black 1-pixel pen, so the picture gets a black frame.
void DrawTitlo(TitloCanvas& c, const QString& letters, const TitloMarks& marks) {
    c.pen.setWidth(1);
    c.pen.setColor(Qt::black);
    c.brush = QBrush(Qt::white, Qt::SolidPattern);
    c.Rectangle(0, 0, c.Image().width() - 1, c.Image().height() - 1);

    c.font = TitloPictureFont();
    int x = 20;   // left edge of the next glyph
    int x0 = 20;  // where the titlo of the letters that follow begins
    c.brush.setColor(Qt::black);
    // The height depends only on the font, so every letter gets the same box.
    const int h = c.TextHeight(letters);
    // The leading dot is a filled disc h/3 wide; its top is 4 pixels lower than the closing dot's.
    c.Ellipse(5, h / 3 + 12, h / 3 + 5, 2 * (h / 3) + 12);
    c.brush.setColor(Qt::white);
    // The brush is cleared for the letters, so the rings are outlines and text keeps the white
    // ground.
    c.brush.setStyle(Qt::NoBrush);

    // p counts from 1 because marks are numbered from 1. Characters past the marked ones get mark
    // 0 and take the default branch.
    for (qsizetype p = 1; p <= letters.size(); ++p) {
        const QString L = letters.mid(p - 1, 1);
        const int w = c.TextWidth(L);
        const std::int32_t m = marks.Of(p);
        switch (m) {
        case TitloMarkThousand:
            c.TextOut(x + 6, 12, L);
            c.pen.setWidth(2);  // stays 2 until the final titlo
            c.MoveTo(x - 2, h + 8);
            c.LineTo(x + 8, h + 4);
            c.MoveTo(x, h + 2);
            c.LineTo(x + 4, h + 12);
            c.MoveTo(x + 4, h);
            c.LineTo(x + 8, h + 10);
            x += w + 6;
            break;
        // The ring is h + 4 wide, and the letter is centred in it at x + 2 + h/2 - w/2.
        case TitloMarkTma:
            c.Ellipse(x, 10, x + h + 4, h + 12);
            c.TextOut(x + 2 + h / 2 - w / 2, 12, L);
            x += h + 9;
            break;
        case TitloMarkLegion:
            c.pen.setStyle(Qt::DotLine);
            c.Ellipse(x, 10, x + h + 4, h + 12);
            c.TextOut(x + 2 + h / 2 - w / 2, 12, L);
            c.pen.setStyle(Qt::SolidLine);
            x += h + 5;
            break;
        // A solid black pen is restored first, because the 10^3 branch may have left it 2 pixels
        // wide and these marks need solid strokes.
        case TitloMarkLeodr:
            SolidBlackPen(c);
            MegaEllipse1000000(c, x, 12, x + h, h + 8);
            c.TextOut(x + 2 + h / 2 - w / 2, 12, L);
            x += h + 5;
            break;
        case TitloMarkVran:
            SolidBlackPen(c);
            MegaEllipse10000000(c, x, 10, x + h + 4, h + 12);
            c.TextOut(x + 2 + h / 2 - w / 2, 12, L);
            x += h + 9;
            break;
        case TitloMarkKoloda:
            SolidBlackPen(c);
            MegaEllipse100000000(c, x + 2, 8, x + w + 15, h + 14);
            c.TextOut(x + 9, 12, L);
            x += w + 12;
            break;
        // The count of 10^9 carries mark 10, so x0 is still 20 here. The titlo then spans from the
        // left edge to the sign.
        case TitloMarkBillion: {
            if (p > 1) {  // the titlo over the count of 10^9
                c.pen.setWidth(3);
                Titlo(c, x0, x);
                c.pen.setWidth(1);
                SolidBlackPen(c);
            }
            const int wY = c.TextWidth(QString(QChar(TitloBillionSign)));
            MegaEllipse1000000000(c, x, 10, x + wY + 8, h + 12);
            c.TextOut(x + 6, 12, L);
            x += wY + 14;
            break;
        }
        default:  // a letter of the count of 10^9 (mark 10) or a plain letter
            c.TextOut(x, 12, L);
            x += w;
            break;
        }
        // Only marks of 10^3 and above move x0, so the final titlo covers just the plain letters
        // after the last position mark. For example, after a thousands letter, x0 is its right
        // edge.
        if (m > 100) x0 = x;
    }

    // When nothing follows the last mark, x0 equals x and the titlo shrinks to one vertical
    // stroke. For an empty line, that stroke is at x 20.
    c.pen.setWidth(3);
    Titlo(c, x0, x);
    // The closing dot sits 5 pixels right of the last glyph, and the solid black brush stays on
    // the canvas.
    c.brush = QBrush(Qt::black, Qt::SolidPattern);
    c.Ellipse(x + 5, h / 3 + 8, x + 5 + h / 3, 2 * (h / 3) + 8);
}

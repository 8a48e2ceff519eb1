// Unit `titlo`, the picture: a numeral drawn the way it is written by hand, with the dots before
// and after it, the titlo over the plain letters, the thousands sign and the marks of the large
// positions around their letters. Needs Qt Gui only (QImage, QPainter), no widgets.
#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QString>
#include <functional>

class QPainter;

#include "Titlo.h"

// A drawing surface that keeps its pen, brush, font and current point from one drawing call to
// the next, like a window's canvas: a picture is drawn as a sequence of small steps, and each step
// uses the pen or brush that an earlier one left behind.
//
// Coordinates are pixels, y downwards. Boxes are given by two corners, both inside the box:
// Rectangle(0, 0, 488, 72) frames a 489 x 73 picture. The brush is either solid (Qt::SolidPattern,
// fills shapes and the background of text) or clear (Qt::NoBrush, outlines and bare text).
class TitloCanvas {
public:
    explicit TitloCanvas(QSize size = QSize(489, 73));

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

    QPen pen;      // width, style, colour of lines and outlines; drawn without antialiasing
    QBrush brush;  // fill of rectangles, ellipses and text backgrounds
    QFont font;    // font of text, drawn in black
    QPoint PenPos() const { return penPos_; }

    void MoveTo(int x, int y);
    // A straight line from the current point; (x, y) becomes the current point.
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    // The ellipse inscribed in the box.
    void Ellipse(int x1, int y1, int x2, int y2);
    // Text with its top left corner at (x, y).
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    // Height of a line of text in the current font (the same for every text, the empty one too).
    int TextHeight(const QString& text) const;

    // Every later drawing step is also made on `painter` (null: none), in the picture's own
    // coordinates: the same picture as a vector drawing or at print resolution. Text is still
    // measured on the picture.
    void SetMirror(QPainter* painter) { mirror_ = painter; }

private:
    void Paint(const std::function<void(QPainter&)>& draw);

    QImage image_;
    QPoint penPos_;
    QPainter* mirror_ = nullptr;
};

// The font of the picture: "Slav49" at 22 points on a 96 dpi screen (29 pixels). Where the
// font is not installed, Qt substitutes another one and the picture keeps its geometry.
QFont TitloPictureFont();

// Redraws the whole picture for the letter line `letters` and its marks. The canvas keeps the
// pen and brush as the drawing leaves them (3-pixel solid black pen, solid black brush).
void DrawTitlo(TitloCanvas& canvas, const QString& letters, const TitloMarks& marks);

// The marks of the large positions, each inside the box (X1, Y1)-(X2, Y2), drawn with the pen as
// the caller left it unless stated; cx, cy is the box's centre and r half its width.
// 10^6: a ring of 13 hooks around the invisible circle of radius r.
void MegaEllipse1000000(TitloCanvas& canvas, int X1, int Y1, int X2, int Y2);
// 10^7: a ring of 13 small crosses around the same circle.
void MegaEllipse10000000(TitloCanvas& canvas, int X1, int Y1, int X2, int Y2);
// 10^8: brackets above and below, with a 3-pixel pen; leaves the pen 1 pixel wide.
void MegaEllipse100000000(TitloCanvas& canvas, int X1, int Y1, int X2, int Y2);
// 10^9: three strokes at each side and below and a cross above, with a 2-pixel pen; leaves the
// pen 1 pixel wide.
void MegaEllipse1000000000(TitloCanvas& canvas, int X1, int Y1, int X2, int Y2);

// Lines around paragraphs: any of the four sides, one width and colour, and a padding between the
// lines and the text. Qt's block format has no borders, so they are kept as properties of our own
// on the paragraph's format and drawn by us under the text.
//
// How the box sits: the paragraph's indents still say where its text is, as in a word processor;
// the box lies outside the text by the padding (left and right it reaches into the indent or the
// page margin). Above and below, room for the padding and the line is added to the paragraph's
// space before and after, so the lines never touch the neighbouring text; the amount added is
// kept on the format (BorderRoom), so the space the user set can always be told apart from it.
// Paragraphs one after another with the same borders are drawn as one box, without lines between
// them.
#pragma once

#include <QColor>
#include <QTextFormat>

class QPainter;
class QTextBlockFormat;
class QTextDocument;
struct PageGeometry;

namespace RichProperty {
// On QTextBlockFormat: the sides with a line (int, BorderSide flags).
inline constexpr int BorderSides = QTextFormat::UserProperty + 0x160;
// On QTextBlockFormat: the lines' width in points (double).
inline constexpr int BorderWidth = QTextFormat::UserProperty + 0x161;
// On QTextBlockFormat: the lines' colour (QColor).
inline constexpr int BorderColor = QTextFormat::UserProperty + 0x162;
// On QTextBlockFormat: points between the lines and the text (double).
inline constexpr int BorderPadding = QTextFormat::UserProperty + 0x163;
// On QTextBlockFormat: layout units of the top and of the bottom margin that are the box's room
// (double), not space the user asked for.
inline constexpr int BorderRoom = QTextFormat::UserProperty + 0x164;
}  // namespace RichProperty

enum BorderSide { kBorderLeft = 1, kBorderTop = 2, kBorderRight = 4, kBorderBottom = 8, kBorderAll = 15 };

struct ParagraphBorders {
  int sides = 0;            // BorderSide flags; 0: no box
  double width = 1;         // points
  QColor color = Qt::black;
  double padding = 2;       // points
  bool operator==(const ParagraphBorders&) const = default;

  static constexpr double kMinWidth = 0.25, kMaxWidth = 6;
  static constexpr double kMaxPadding = 30;
};

// The borders of a paragraph format, brought within the limits above (sides 0 when it has none).
ParagraphBorders BordersOf(const QTextBlockFormat& format);

// How far the box reaches out of its text on `side` (one BorderSide), in layout units of `dpi`:
// the padding, and the line when that side has one; 0 without borders.
double BorderReach(const ParagraphBorders& borders, int side, double dpi);

// Gives `format` the borders `borders` (sides 0 takes them away), its room above and below
// changed to match; `dpi`: the layout units of the document.
void SetBorders(QTextBlockFormat* format, const ParagraphBorders& borders, double dpi);

// The space before and after the paragraph that the user set, without the box's room.
double SpaceBefore(const QTextBlockFormat& format);
double SpaceAfter(const QTextBlockFormat& format);
// Sets the space before (after) the paragraph to `space`, keeping the box's room.
void SetSpaceBefore(QTextBlockFormat* format, double space);
void SetSpaceAfter(QTextBlockFormat* format, double space);

// Draws the boxes of the paragraphs on page `page` (from 0) of `document`, in its layout
// coordinates, under the text: the paragraph's background over the padding too, then the lines.
void DrawParagraphBorders(QPainter* painter, QTextDocument* document, const PageGeometry& geometry, int page);

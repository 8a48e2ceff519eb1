// What the editor makes, saved as RTF and opened again, is the same document in everything RTF
// carries: generated documents are compared paragraph by paragraph, run by run and cell by cell.
// What RTF does not carry is left out of the comparison by name below, one rule each.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <functional>

#include "DocumentFormats.h"
#include "DocumentGenerator.h"
#include "ListMarkers.h"
#include "ParagraphBorders.h"
#include "RichFormats.h"
#include "RtfFormat.h"
#include "SafeDocument.h"

namespace {

// Gives "-" both when the brush property is unset and when it is set to Qt::NoBrush, so a missing
// fill and an explicitly empty one compare equal; otherwise the colour's #rrggbb name.
QString Colour(const QBrush& brush, bool set) { return set && brush.style() != Qt::NoBrush ? brush.color().name() : "-"; }

// Resolves the family as the reader's document would show it: the first of the family list, then
// the single family property, then the document's default font, so a run naming no family compares
// equal to one naming the default family.
QString Family(const QTextCharFormat& f, const QTextDocument* document) {
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
  const QString family = f.stringProperty(QTextFormat::FontFamily);
  return family.isEmpty() ? document->defaultFont().family() : family;
}

// The document as RTF keeps it, one line per paragraph, run, table and cell. Left out, as RTF
// (or our use of it) has no room for them:
// - frames: their paragraphs stay, in their place, without the frame;
// - a table's own outer line and its cell spacing: the lines are the cells' lines;
// - column widths: the writer gives the columns as laid out (tested in table_roundtrip_test);
// - overline, letter spacing, text outlines, tool tips, underline styles other than a plain line,
//   brush patterns, paragraphs kept on one line (none of them has an RTF control word);
// - a horizontal line comes back as a thin line under its paragraph, as other programs show it.
class Carried {
 public:
  // Lists are numbered by their position in lists_, so two documents compare equal only if the
  // same paragraphs belong to the same list in the same order.
  explicit Carried(const QTextDocument* document) : document_(document) {
    for (QTextList* list : ListsOf(*document)) lists_.push_back(list);
  }

  // lines_ is never cleared, so each Carried object is meant for one call; a second call would
  // append every line again.
  QStringList Lines() {
    Content(document_->rootFrame()->begin(), 0);
    return lines_;
  }

 private:
  // Only tables get lines of their own; any other frame is walked at the same depth, so its
  // paragraphs appear in place as if the frame were not there.
  void Content(QTextFrame::iterator it, int depth) {
    for (; !it.atEnd(); ++it) {
      if (QTextFrame* frame = it.currentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
          Table(table, depth);
        else
          Content(frame->begin(), depth);
      } else {
        Paragraph(it.currentBlock(), depth);
      }
    }
  }

  // Two spaces per level, so a paragraph inside a cell of a top-level table (depth 2) starts with
  // four spaces.
  void Add(int depth, const QString& line) { lines_ << QString(depth * 2, u' ') + line; }

  // The order of the checks decides mixed flags: centre wins over justify, justify over right, and
  // anything else, unset included, counts as left.
  static QChar AlignmentOf(Qt::Alignment a) {
    return a & Qt::AlignHCenter ? u'c' : a & Qt::AlignJustify ? u'j' : a & Qt::AlignRight ? u'r' : u'l';
  }

  // A list missing from lists_ would get the number lists_.size(). Only numbered styles show their
  // start and suffix, since bullets have neither.
  QString ListOf(const QTextBlock& block) const {
    const QTextList* list = block.textList();
    if (!list) return "-";
    const QTextListFormat f = list->format();
    const auto number = std::find(lists_.begin(), lists_.end(), list) - lists_.begin();
    QString text = QStringLiteral("#%1 style %2 level %3").arg(number).arg(f.style()).arg(f.indent());
    if (IsNumberedStyle(f.style())) text += QStringLiteral(" from %1 suffix '%2'").arg(ListStartOf(f)).arg(ListSuffixOf(f));
    return text;
  }

  // Unset or non-positive heights, and types other than the three below, all read as "-"; e.g. a
  // proportional 150 gives "150%" and a minimum of 14 gives ">14".
  static QString LineHeight(const QTextBlockFormat& f) {
    if (!f.hasProperty(QTextFormat::LineHeightType) || f.lineHeight() <= 0) return "-";
    switch (f.lineHeightType()) {
      case QTextBlockFormat::ProportionalHeight: return QStringLiteral("%1%").arg(qRound(f.lineHeight()));
      case QTextBlockFormat::FixedHeight: return QStringLiteral("=%1").arg(qRound(f.lineHeight()));
      case QTextBlockFormat::MinimumHeight: return QStringLiteral(">%1").arg(qRound(f.lineHeight()));
      default: return "-";
    }
  }

  // A horizontal ruler with no paragraph borders is compared as a 0.75 pt black bottom line
  // without padding, the form the reader gives it back in.
  static QString Lines(const QTextBlockFormat& f) {
    ParagraphBorders borders = BordersOf(f);
    if (!borders.sides && f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
      borders = {kBorderBottom, 0.75, Qt::black, 0};
    if (!borders.sides) return "-";
    return QStringLiteral("%1 %2pt %3 pad %4").arg(borders.sides).arg(borders.width).arg(borders.color.name()).arg(borders.padding);
  }

  // Each stop is its rounded position and the numeric tab type, e.g. "40:0,120:1"; the delimiter
  // character of a delimiter tab is not compared.
  static QString Tabs(const QTextBlockFormat& f) {
    QStringList tabs;
    for (const QTextOption::Tab& tab : f.tabPositions()) tabs << QStringLiteral("%1:%2").arg(qRound(tab.position)).arg(tab.type);
    return tabs.isEmpty() ? "-" : tabs.join(',');
  }

  void Paragraph(const QTextBlock& block, int depth) {
    const QTextBlockFormat f = block.blockFormat();
    const double indentWidth = document_->indentWidth();
    // The list's level (at least 1) is folded into the left edge, so a margin and a list indent
    // that put the text at the same place compare equal; e.g. indent width 40, margin 10, list
    // indent 2 gives 10 + 80 = 90.
    double left = f.leftMargin() + f.indent() * indentWidth;
    if (block.textList()) left += std::max(1, block.textList()->format().indent()) * indentWidth;
    Add(depth, QStringLiteral("paragraph '%1' list %2 align %3 left %4 right %5 first %6 before %7 after %8 "
                              "line %9 fill %10 break %11 tabs %12 lines %13 style %14")
                   .arg(block.text(), ListOf(block))
                   .arg(AlignmentOf(f.alignment()))
                   .arg(qRound(left))
                   .arg(qRound(f.rightMargin()))
                   .arg(qRound(f.textIndent()))
                   .arg(qRound(SpaceBefore(f)))
                   .arg(qRound(SpaceAfter(f)))
                   .arg(LineHeight(f), Colour(f.background(), f.hasProperty(QTextFormat::BackgroundBrush)))
                   .arg(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? 1 : 0)
                   .arg(Tabs(f), Lines(f),
                        f.hasProperty(RichProperty::ParaStyleNo) ? QString::number(f.intProperty(RichProperty::ParaStyleNo)) : "-"));
    // A length of 1 means the paragraph holds only its separator; only then is the paragraph
    // mark's own look compared, since it has no run to show it.
    if (block.length() == 1) Add(depth + 1, QStringLiteral("mark ") + Look(block.charFormat()));
    QString text, look;
    // Adjacent fragments of the same look are joined into one run, so the writer and reader may
    // split text differently without a difference showing.
    auto flush = [&] {
      if (!text.isEmpty()) Add(depth + 1, QStringLiteral("run '%1' %2").arg(text, look));
      text.clear();
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      // Runs are flushed before a picture to keep the order, and one line is added per character
      // because one fragment can hold several pictures of one format.
      if (format.isImageFormat()) {
        flush();
        for (int i = 0; i < it.fragment().length(); ++i) Add(depth + 1, Picture(format.toImageFormat()));
        continue;
      }
      const QString next = Look(format);
      if (next != look) flush();
      look = next;
      text += it.fragment().text();
    }
    flush();
  }

  // Size falls back to the document's default, bold means weight DemiBold or heavier, links that
  // JumpIdFromHref accepts are dropped, and quotes are written as %22 so an escaped and an
  // unescaped quote compare equal; style is -1 when unset.
  QString Look(const QTextCharFormat& f) const {
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : document_->defaultFont().pointSizeF();
    QString href = f.isAnchor() ? f.anchorHref() : QString();
    if (JumpIdFromHref(href) >= 0) href.clear();
    href.replace(u'"', QStringLiteral("%22"));
    const int style = f.hasProperty(RichProperty::TextStyleNo) ? f.intProperty(RichProperty::TextStyleNo) : -1;
    return QStringLiteral("%1 %2pt %3%4%5%6%7%8 colour %9 on %10 link '%11' style %12")
        .arg(Family(f, document_))
        .arg(size)
        .arg(f.fontWeight() >= QFont::DemiBold ? "b" : "")
        .arg(f.fontItalic() ? "i" : "")
        .arg(f.fontUnderline() ? "u" : "")
        .arg(f.fontStrikeOut() ? "s" : "")
        .arg(f.fontCapitalization() == QFont::AllUppercase ? "C" : f.fontCapitalization() == QFont::SmallCaps ? "c" : "")
        .arg(f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? "^"
             : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? "_"
                                                                        : "")
        .arg(Colour(f.foreground(), f.hasProperty(QTextFormat::ForegroundBrush)),
             Colour(f.background(), f.hasProperty(QTextFormat::BackgroundBrush)), href)
        .arg(style);
  }

  // The picture's pixels and the size it is shown at.
  QString Picture(const QTextImageFormat& f) const {
    // Converting to ARGB32 makes the pixel hash independent of the format the image was stored in;
    // an image that cannot be found comes out as 0x0.
    const QImage image = DocumentImage(document_, f.name()).convertToFormat(QImage::Format_ARGB32);
    double width = f.hasProperty(QTextFormat::ImageWidth) ? f.width() : image.width();
    double height = f.hasProperty(QTextFormat::ImageHeight) ? f.height() : image.height();
    // A missing height follows the width by the image's aspect ratio; e.g. a 4x3 image shown 60
    // wide is 45 high. A missing width follows the height the same way; with neither set, the
    // natural size is used.
    if (!f.hasProperty(QTextFormat::ImageHeight) && image.width() > 0) height = image.height() * width / image.width();
    if (!f.hasProperty(QTextFormat::ImageWidth) && f.hasProperty(QTextFormat::ImageHeight) && image.height() > 0)
      width = image.width() * height / image.height();
    const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    return QStringLiteral("picture %1x%2 pixels %3 shown %4x%5")
        .arg(image.width())
        .arg(image.height())
        .arg(qHash(pixels))
        .arg(qRound(width))
        .arg(qRound(height));
  }

  // The table line holds no widths or table borders; those are left out of the comparison as the
  // class comment says.
  void Table(QTextTable* table, int depth) {
    const QTextTableFormat f = table->format();
    Add(depth, QStringLiteral("table %1x%2 align %3 header %4")
                   .arg(table->rows())
                   .arg(table->columns())
                   .arg(AlignmentOf(f.alignment()))
                   .arg(f.headerRowCount()));
    for (int r = 0; r < table->rows(); ++r)
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        // cellAt returns the covering cell for every grid position a merged cell spans, so only
        // its top-left position is reported; e.g. with (0,0) spanning two columns, position (0,1)
        // is skipped.
        if (cell.row() != r || cell.column() != c) continue;
        Cell(f, cell, depth + 1);
        Content(cell.begin(), depth + 2);
      }
  }

  // The table's border applies unless the cell sets this side's width, in which case the style and
  // colour also come from the cell.
  static QString Side(const QTextTableCellFormat& cell, const QTextTableFormat& table, int width, int style, int brush) {
    double w = table.border();
    auto s = table.borderStyle();
    QColor colour = table.borderBrush().color();
    if (cell.hasProperty(width)) {
      w = cell.doubleProperty(width);
      s = QTextFrameFormat::BorderStyle(cell.intProperty(style));
      colour = cell.brushProperty(brush).color();
    }
    if (w <= 0 || s == QTextFrameFormat::BorderStyle_None) return "-";
    // Widths are clamped to 1..17 before rounding, so 0.5 and 1.4 both give 1 and 20 gives 17; a
    // zero width or style None gives "-".
    return QStringLiteral("%1/%2/%3").arg(s).arg(qRound(std::clamp(w, 1.0, 17.0))).arg(colour.name());
  }

  // The cell's own padding on this side if set, else the table's padding, rounded to whole units.
  static QString Padding(const QTextTableCellFormat& cell, const QTextTableFormat& table, int side) {
    return QString::number(qRound(cell.hasProperty(side) ? cell.doubleProperty(side) : table.cellPadding()));
  }

  void Cell(const QTextTableFormat& table, const QTextTableCell& cell, int depth) {
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    // A cell without its own fill shows the table's background; Colour is called with set true, so
    // an empty brush still gives "-".
    const QBrush fill = f.hasProperty(QTextFormat::BackgroundBrush) ? f.background() : table.background();
    // Only middle and bottom are told apart; any other vertical alignment reads as top.
    const auto valign = f.verticalAlignment();
    using F = QTextFormat;
    Add(depth, QStringLiteral("cell %1,%2 span %3x%4 fill %5 valign %6 lines %7 %8 %9 %10 padding %11 %12 %13 %14")
                   .arg(cell.row())
                   .arg(cell.column())
                   .arg(cell.rowSpan())
                   .arg(cell.columnSpan())
                   .arg(Colour(fill, true))
                   .arg(valign == QTextCharFormat::AlignMiddle ? 'm' : valign == QTextCharFormat::AlignBottom ? 'b' : 't')
                   .arg(Side(f, table, F::TableCellTopBorder, F::TableCellTopBorderStyle, F::TableCellTopBorderBrush),
                        Side(f, table, F::TableCellLeftBorder, F::TableCellLeftBorderStyle, F::TableCellLeftBorderBrush),
                        Side(f, table, F::TableCellBottomBorder, F::TableCellBottomBorderStyle, F::TableCellBottomBorderBrush),
                        Side(f, table, F::TableCellRightBorder, F::TableCellRightBorderStyle, F::TableCellRightBorderBrush))
                   .arg(Padding(f, table, F::TableCellTopPadding), Padding(f, table, F::TableCellLeftPadding),
                        Padding(f, table, F::TableCellBottomPadding), Padding(f, table, F::TableCellRightPadding)));
  }

  const QTextDocument* document_;
  std::vector<const QTextList*> lists_;
  QStringList lines_;
};

// The first line where `read` differs from `written`, with the lines before it for context.
std::string FirstDifference(const QStringList& written, const QStringList& read) {
  // The loop runs to the longer list and fills the shorter with "(end)", so a missing or extra
  // line is a difference too; at the first line, value(-1) gives an empty "after".
  for (qsizetype i = 0; i < std::max(written.size(), read.size()); ++i) {
    const QString a = written.value(i, "(end)"), b = read.value(i, "(end)");
    if (a == b) continue;
    return QStringLiteral("line %1\n  after:   %2\n  written: %3\n  read:    %4")
        .arg(i + 1)
        .arg(written.value(i - 1), a, b)
        .toStdString();
  }
  // Empty means equal, which the tests compare against "".
  return {};
}

// A5 landscape with four different margins, so a reader falling back to Letter portrait or
// swapping margins is caught.
DocumentProperties SomeProperties() {
  DocumentProperties p;
  p.page.pageSize = QPageSize(QPageSize::A5);
  p.page.orientation = QPageLayout::Landscape;
  p.page.margins = QMarginsF(12, 14.5, 16, 18);
  return p;
}

}  // namespace

// Each seed is checked twice: written against read, then read against read again, so a loss that
// only shows on a second save is caught too.
TEST(RtfRoundTripTest, GeneratedDocumentsReadBackWithEverythingRtfCarries) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SafeTextDocument written;
    DocumentGenerator(seed).Fill(&written);
    const QByteArray rtf = WriteRtf(&written, SomeProperties());
    // Read as the editor reads a file: into a document of the editor's default font.
    SafeTextDocument read;
    // Family and Look fall back to the document's default font, so both documents need the same
    // default for runs without a family or size to compare equal.
    read.setDefaultFont(written.defaultFont());
    DocumentProperties properties;
    ASSERT_NO_THROW(ReadRtf(rtf, &read, &properties));
    EXPECT_EQ(FirstDifference(Carried(&written).Lines(), Carried(&read).Lines()), "");
    EXPECT_EQ(properties.page.pageSize.id(), QPageSize::A5);
    EXPECT_EQ(properties.page.orientation, QPageLayout::Landscape);
    const QMarginsF margins = properties.page.margins, asked = SomeProperties().page.margins;
    // Margins pass within 0.05 of the asked values, since the file holds whole twips rather than
    // the exact values.
    for (const auto& [got, want] : {std::pair{margins.left(), asked.left()}, {margins.top(), asked.top()},
                                    {margins.right(), asked.right()}, {margins.bottom(), asked.bottom()}})
      EXPECT_NEAR(got, want, 0.05);
    // Saved and opened once more, nothing else is lost.
    SafeTextDocument reread;
    reread.setDefaultFont(written.defaultFont());
    // properties is both the input to the writer and the output of the reader here.
    ReadRtf(WriteRtf(&read, properties), &reread, &properties);
    EXPECT_EQ(FirstDifference(Carried(&read).Lines(), Carried(&reread).Lines()), "");
  }
}

// Documents that once came back different, each as small as shows the fault.
TEST(RtfRoundTripTest, DocumentsThatOnceCameBackDifferentReadBackEqual) {
  // Each call makes a new list at the cursor's paragraph, so every call below starts a list of its
  // own.
  const auto list = [](QTextCursor& cursor, QTextListFormat::Style style, int indent) {
    QTextListFormat f;
    f.setStyle(style);
    f.setIndent(indent);
    cursor.createList(f);
  };
  const std::pair<const char*, std::function<void(QTextCursor&)>> cases[] = {
      {"a run after a paragraph mark of another look keeps its own",
       [](QTextCursor& cursor) {
         QTextCharFormat mark;
         mark.setForeground(QColor(200, 0, 0));
         mark.setFontWeight(QFont::Bold);
         // The mark is red and bold while the text is inserted with an empty format, so the run
         // must not take the mark's look.
         cursor.setBlockCharFormat(mark);
         cursor.insertText(QStringLiteral("обычный"), QTextCharFormat());
       }},
      {"tab stops of every kind",
       [](QTextCursor& cursor) {
         QTextBlockFormat f;
         // One stop of each tab type; the ',' delimiter itself is not compared by Tabs.
         f.setTabPositions({QTextOption::Tab(40, QTextOption::LeftTab), QTextOption::Tab(120, QTextOption::RightTab),
                            QTextOption::Tab(200, QTextOption::CenterTab),
                            QTextOption::Tab(300, QTextOption::DelimiterTab, QChar(u','))});
         cursor.setBlockFormat(f);
         cursor.insertText(QStringLiteral("а\tб\tв\tг,5"));
       }},
      {"circles and squares inside discs",
       [&](QTextCursor& cursor) {
         list(cursor, QTextListFormat::ListDisc, 1);
         cursor.insertText(QStringLiteral("круг"));
         cursor.insertBlock();
         list(cursor, QTextListFormat::ListCircle, 2);
         cursor.insertText(QStringLiteral("кольцо"));
         cursor.insertBlock();
         list(cursor, QTextListFormat::ListSquare, 3);
         cursor.insertText(QStringLiteral("квадрат"));
       }},
      {"a numbered list inside a numbered list",
       [&](QTextCursor& cursor) {
         list(cursor, QTextListFormat::ListDecimal, 1);
         cursor.insertText(QStringLiteral("первый"));
         cursor.insertBlock();
         list(cursor, QTextListFormat::ListLowerAlpha, 2);
         cursor.insertText(QStringLiteral("вложенный"));
         cursor.insertBlock();
         // The third paragraph leaves the nested list and joins the first paragraph's list, so the
         // outer list goes on after the nested item.
         cursor.currentList()->remove(cursor.block());
         QTextList* outer = cursor.document()->begin().textList();
         outer->add(cursor.block());
         cursor.insertText(QStringLiteral("второй"));
       }},
      {"two columns merged in every row",
       [](QTextCursor& cursor) {
         QTextTable* table = cursor.insertTable(2, 3);
         table->mergeCells(0, 0, 1, 2);
         table->mergeCells(1, 0, 2, 2);
         table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("шапка"));
         table->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("край"));
       }},
      {"an empty first paragraph of a cell keeps its look",
       [](QTextCursor& cursor) {
         QTextTable* table = cursor.insertTable(1, 2);
         QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
         QTextCharFormat large;
         large.setFontPointSize(20);
         large.setProperty(RichProperty::TextStyleNo, 2);
         // The cell's only paragraph stays empty, so its look shows only in the "mark" line, with
         // size 20 and text style 2.
         cell.mergeBlockCharFormat(large);
       }},
  };
  for (const auto& [what, build] : cases) {
    SCOPED_TRACE(what);
    SafeTextDocument written;
    QTextCursor cursor(&written);
    build(cursor);
    SafeTextDocument read;
    read.setDefaultFont(written.defaultFont());
    // Default properties in and no properties out: only the content is compared here.
    ReadRtf(WriteRtf(&written, DocumentProperties()), &read, nullptr);
    EXPECT_EQ(FirstDifference(Carried(&written).Lines(), Carried(&read).Lines()), "");
  }
}

// Letters of the code page stay bytes of it after a character it has no byte for; characters it
// lacks never become a stand-in byte.
TEST(RtfRoundTripTest, CodePageLettersAfterOtherCharacters) {
  SafeTextDocument document;
  QTextCursor(&document).insertText(QStringLiteral("😀 Ѣ ѣ Коло"));
  const QByteArray rtf = WriteRtf(&document, DocumentProperties());
  EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704? \\u1122? \\u1123? \\'ca\\'ee\\'eb\\'ee")) << rtf.toStdString();
}

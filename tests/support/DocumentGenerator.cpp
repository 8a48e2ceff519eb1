/*
 * Builds a random rich-text document into a QTextDocument from the generator's seeded engine, so
 * one seed and reach always give one document. Fill sets the document-wide font and, for the
 * Everything reach, the indent width and root-frame background, then calls Content inside one edit
 * block. Content picks paragraphs, lists, tables and frames; tables and frames call Content again
 * for their cells and bodies with depth one greater, and from depth 2 on only paragraphs are
 * chosen. Run and Block draw character and paragraph formats, and AddExtras adds more under
 * Everything. Every helper draws from the same engine in a fixed order, so adding, removing or
 * reordering any Chance, Int, Real or Pick call changes every document drawn after that point for
 * a given seed.
 */
#include "DocumentGenerator.h"

#include <QImage>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "ListMarkers.h"
#include "ParagraphBorders.h"
#include "PageSetup.h"
#include "RichFormats.h"
#include "RichStyles.h"
#include "RichTable.h"

void DocumentGenerator::Fill(QTextDocument* document) {
  // Without asking the document for its layout: a document without one is built without
  // being laid out after every piece.
  dpi_ = LayoutDpi(nullptr);
  // The family is drawn before the size because braces fix the order. The size is a whole point
  // size from 8 to 16.
  document->setDefaultFont(QFont{Pick({"DejaVu Sans", "Liberation Serif"}), Int(8, 16)});
  // Everything() only reads reach_ and draws nothing, so Editor documents skip these three draws
  // entirely.
  if (Everything()) {
    document->setIndentWidth(Int(10, 60));
    QTextFrameFormat root = document->rootFrame()->frameFormat();
    root.setBackground(Colour());
    document->rootFrame()->setFrameFormat(root);
  }
  // One edit block: the layout runs once at the end instead of after every piece.
  QTextCursor cursor(document);
  cursor.beginEditBlock();
  // Depth 0 lets the top level hold tables and frames whose contents may hold tables once more.
  Content(cursor, 0);
  cursor.endEditBlock();
}

QString DocumentGenerator::Pick(std::initializer_list<const char*> words) {
  // Draws an index from 0 to size − 1; with three words, Int(0, 2) returning 1 picks the second.
  // The word is decoded as UTF-8, so Cyrillic literals survive.
  return QString::fromUtf8(*(words.begin() + Int(0, int(words.size()) - 1)));
}

QString DocumentGenerator::Words() {
  QString text;
  // One to five words, each followed by a space, so the text always ends with a space.
  for (int i = Int(1, 5); i > 0; --i) {
    text += Pick({"Коло", "Чертог", "лето", "Сороковник", "Ѣ ѣ", "Kolo", "summer", "7535", "31.12",
                  "—", "«ёлка»", "№ 5", "€", "{\\}", "😀", "\t"});
    // A Unicode line separator is a line break inside the paragraph rather than a new block.
    if (Chance(10)) text += QChar(QChar::LineSeparator);
    text += u' ';
  }
  return text;
}

QTextCharFormat DocumentGenerator::Run() {
  QTextCharFormat f;
  if (Chance(25)) f.setFontFamilies({Pick({"DejaVu Sans", "Liberation Serif", "Liberation Mono"})});
  // Half-point steps from 6 to 36: a draw of 25 gives 12.5.
  if (Chance(40)) f.setFontPointSize(Int(12, 72) / 2.0);
  if (Chance(30)) f.setFontWeight(QFont::Bold);
  if (Chance(25)) f.setFontItalic(true);
  if (Chance(20)) f.setFontUnderline(true);
  if (Chance(10)) f.setFontStrikeOut(true);
  // The inner Chance(50) is drawn only when the outer one succeeds, which shifts every later draw.
  if (Chance(10)) f.setVerticalAlignment(Chance(50) ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
  if (Chance(5)) f.setFontCapitalization(QFont::AllUppercase);
  if (Chance(30)) f.setForeground(Colour());
  if (Chance(15)) f.setBackground(Colour());
  // A custom property holding a style index from 0 to 5.
  if (Chance(15)) f.setProperty(RichProperty::TextStyleNo, Int(0, 5));
  if (Chance(12)) {
    f.setAnchor(true);
    f.setAnchorHref(Pick({"https://example.org/путь?a=1&b=2", "mailto:kolo@example.org", "jump:4"}));
  }
  // The extras run last, so they may overwrite the weight, size, alignment or background chosen
  // above.
  if (Everything()) AddExtras(&f);
  return f;
}

// Properties of a pasted page that the editor's commands do not set.
void DocumentGenerator::AddExtras(QTextCharFormat* f) {
  if (Chance(20)) f->setFontWeight(Pick({"300", "400", "600"}).toInt());
  // Int(0, 6) spans NoUnderline through WaveUnderline.
  if (Chance(20)) f->setUnderlineStyle(QTextCharFormat::UnderlineStyle(Int(0, 6)));
  // Styles 1 to 14 are the solid and hatched patterns; NoBrush and the gradient styles are left
  // out.
  if (Chance(20)) f->setBackground(QBrush{Colour(), Qt::BrushStyle(Int(1, 14))});
  if (Chance(20)) f->setFontLetterSpacing(Real(50, 200));
  // 0 to 6 covers AlignNormal through AlignBaseline, beyond the two script alignments of Run.
  if (Chance(20)) f->setVerticalAlignment(QTextCharFormat::VerticalAlignment(Int(0, 6)));
  if (Chance(15)) f->setTextOutline(QPen{Colour(), Real(0, 3)});
  if (Chance(10)) f->setFontOverline(true);
  if (Chance(10)) f->setToolTip(Words());
  if (Chance(10)) f->setFontPointSize(Real(6, 40));
}

QTextBlockFormat DocumentGenerator::Block() {
  QTextBlockFormat f;
  // Justify in a quarter of the cases. Otherwise 1 << 0..2 gives AlignLeft (1), AlignRight (2) or
  // AlignHCenter (4).
  if (Chance(50)) f.setAlignment(Chance(25) ? Qt::AlignJustify : Qt::Alignment(1 << Int(0, 2)));
  if (Chance(30)) f.setLeftMargin(Int(0, 120));
  if (Chance(20)) f.setRightMargin(Int(0, 80));
  // A negative indent hangs the first line left of the others; List clamps it to zero for its
  // items.
  if (Chance(30)) f.setTextIndent(Int(-20, 40));
  if (Chance(30)) f.setTopMargin(Int(0, 24));
  if (Chance(30)) f.setBottomMargin(Int(0, 24));
  if (Chance(20)) {
    const int kind = Int(0, 2);
    // Kind 0 is a proportional height in percent (80 to 300); kinds 1 and 2 are fixed and minimum
    // heights of 10 to 40. Only the first argument draws, so the unspecified order of argument
    // evaluation cannot change the draw sequence.
    f.setLineHeight(kind == 0 ? Int(80, 300) : Int(10, 40), kind == 0   ? QTextBlockFormat::ProportionalHeight
                                                            : kind == 1 ? QTextBlockFormat::FixedHeight
                                                                        : QTextBlockFormat::MinimumHeight);
  }
  if (Chance(10)) f.setBackground(Colour());
  if (Chance(8)) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  if (Chance(15)) {
    QList<QTextOption::Tab> tabs;
    for (int i = Int(1, 3), at = 0; i > 0; --i)
      tabs << QTextOption::Tab{double(at += Int(20, 200)), QTextOption::TabType(Int(0, 2))};
    f.setTabPositions(tabs);
  }
  if (Chance(15)) f.setProperty(RichProperty::ParaStyleNo, Int(0, 1));
  if (Chance(5)) f.setNonBreakableLines(true);
  if (Chance(8))
    SetBorders(&f, {Int(1, kBorderAll), Int(1, 24) / 4.0, Colour(), double(Int(0, 12))}, dpi_);
  if (Everything()) AddExtras(&f);
  return f;
}

void DocumentGenerator::AddExtras(QTextBlockFormat* f) {
  // The indent level is drawn independently of any margin, and the Real margin below replaces the
  // whole-number one drawn in Block.
  if (Chance(20)) f->setIndent(Int(0, 4));
  if (Chance(20)) f->setLeftMargin(Real(0, 60));
  if (Chance(20)) f->setLineHeight(Real(80, 200), QTextBlockFormat::ProportionalHeight);
  // One stop, and here type 3, the delimiter tab, can also be drawn.
  if (Chance(15)) f->setTabPositions({QTextOption::Tab{Real(10, 300), QTextOption::TabType(Int(0, 3))}});
}

void DocumentGenerator::Paragraph(QTextCursor& cursor) {
  for (int i = Int(1, 3); i > 0; --i) {
    // The text is drawn in its own statement before Run(). If both calls sat in one argument list,
    // compilers could draw them in different orders.
    const QString text = Words();
    cursor.insertText(text, Run());
    if (Chance(15)) Picture(cursor);
  }
}

void DocumentGenerator::Picture(QTextCursor& cursor) {
  // An image from 1×1 to 12×12 pixels.
  QImage image{Int(1, 12), Int(1, 12), QImage::Format_ARGB32};
  image.fill(Colour());
  // A second colour at the corner, so the image is not a single flat colour.
  image.setPixelColor(0, 0, Colour());
  // The counter lives as long as the generator, so each resource name is new. Reusing a URL would
  // replace the earlier image.
  const QString name = QStringLiteral("picture-%1.png").arg(pictures_++);
  cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat f;
  f.setName(name);
  // Width and height are set independently, so one side may be scaled while the other keeps its
  // natural size.
  if (Chance(50)) f.setWidth(Int(4, 200));
  if (Chance(50)) f.setHeight(Int(4, 200));
  cursor.insertImage(f);
}

// Items on levels 1 to 3; a level entered again after a higher one starts a list of its own.
void DocumentGenerator::List(QTextCursor& cursor) {
  // A list item's first line starts no further left than its other lines: word processors hang
  // the marker into the indent, and RTF keeps lists so.
  QTextBlockFormat first = cursor.blockFormat();
  // Only the block the list starts in is clamped here; later items are clamped where they are
  // inserted.
  first.setTextIndent(std::max(0.0, first.textIndent()));
  cursor.setBlockFormat(first);
  // Indexed by level 1 to 3; slot 0 stays unused.
  QTextList* open[4] = {};
  int level = 1;
  for (int item = Int(1, 6); item > 0; --item) {
    if (QTextList* list = open[level]) {
      list->add(cursor.block());
    } else {
      QTextListFormat f;
      // −1 to −8 are the eight Qt list styles, from ListDisc to ListUpperRoman.
      f.setStyle(QTextListFormat::Style(-Int(1, 8)));
      f.setIndent(level);
      if (Chance(30)) f.setNumberSuffix(Pick({")", ":"}));
      if (IsNumberedStyle(f.style()) && Chance(40)) SetListStart(&f, Int(2, 120));
      // createList makes the current block the first item of the new list.
      open[level] = cursor.createList(f);
    }
    Paragraph(cursor);
    // `item` counts down, so item > 1 means another item follows; after the last item no block is
    // added, and the cursor stays in it.
    if (item > 1) {
      const int next = std::clamp(level + Int(-1, 1), 1, 3);
      // Returning to a shallower level forgets the deeper lists. With levels 1, 2, 1, 2, the
      // fourth item starts a new level-2 list instead of continuing the first one.
      for (int deeper = next + 1; deeper <= 3; ++deeper) open[deeper] = nullptr;
      level = next;
      QTextBlockFormat f = Block();
      f.setTextIndent(std::max(0.0, f.textIndent()));
      cursor.insertBlock(f, QTextCharFormat());
    }
  }
}

// A table as the table commands make it: a look, merged cells, fills, sides and alignment.
void DocumentGenerator::Table(QTextCursor& cursor, int depth) {
  const int rows = Int(1, 4), columns = Int(1, 4);
  TableLook look;
  // An invalid QColor leaves the table without a chosen colour half the time.
  look.color = Chance(50) ? QColor() : Colour();
  look.borderStyle = BorderKind(Int(0, 3));
  look.cellBorderStyle = BorderKind(Int(0, 3));
  look.borderWidth = Int(1, 3);
  look.cellBorderWidth = Int(1, 3);
  look.borderColor = Colour();
  look.cellBorderColor = Colour();
  look.cellPadding = Int(0, 8);
  if (Chance(50)) {
    look.width = QTextLength(QTextLength::PercentageLength, 100);
    for (int c = 0, left = 100; c < columns; ++c) {
      // Each column but the last keeps at least 1 percent for every column after it, and the last
      // takes the rest. For 3 columns, draws of 50 and 20 give 50, 20 and 30, which sum to 100.
      const int share = c + 1 < columns ? Int(1, left - (columns - c - 1)) : left;
      look.columnWidths.push_back(QTextLength(QTextLength::PercentageLength, share));
      left -= share;
    }
  }
  QTextTable* table = InsertTableWithLook(&cursor, rows, columns, look, StyleSheet::Standard());
  for (int merges = Int(0, 2); merges > 0; --merges) {
    const int r = Int(0, rows - 1), c = Int(0, columns - 1);
    // The span is bounded by the table's edge: at row 2 of 4, `down` is 1 or 2. A later merge may
    // overlap an earlier one.
    const int down = Int(1, rows - r), across = Int(1, columns - c);
    table->mergeCells(r, c, down, across);
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // A merged area reports its top-left cell for every position it covers, so only that
      // position is styled and filled.
      if (table->cellAt(r, c).row() != r || table->cellAt(r, c).column() != c) continue;
      CellLook(table, r, c);
      QTextCursor inside = table->cellAt(r, c).firstCursorPosition();
      // Cells get depth + 1, so cells of a top-level table may hold tables whose own cells hold
      // paragraphs only.
      if (Chance(75)) Content(inside, depth + 1);
    }
  // One past the table's last position puts the cursor back in the flow after the table.
  cursor.setPosition(table->lastPosition() + 1);
}

void DocumentGenerator::CellLook(QTextTable* table, int row, int column) {
  QTextTableCell cell = table->cellAt(row, column);
  QTextTableCellFormat f = cell.format().toTableCellFormat();
  if (Chance(30)) f.setBackground(Colour());
  if (Chance(20)) f.setVerticalAlignment(Chance(50) ? QTextCharFormat::AlignMiddle : QTextCharFormat::AlignBottom);
  if (Chance(15)) f.setLeftPadding(Int(0, 12));
  if (Chance(15)) f.setTopPadding(Int(0, 12));
  if (Chance(15)) {
    // Parsing "0" to "4" selects the first five border styles: None, Dotted, Dashed, Solid and
    // Double.
    const auto style = QTextFrameFormat::BorderStyle(Pick({"0", "1", "2", "3", "4"}).toInt());
    f.setBottomBorder(Int(1, 3));
    f.setBottomBorderStyle(style);
    f.setBottomBorderBrush(Colour());
  }
  cell.setFormat(f);
}

// A table as a pasted page brings it: any table and cell format.
void DocumentGenerator::PastedTable(QTextCursor& cursor, int depth) {
  const int rows = Int(1, 5), columns = Int(1, 5);
  QTextTableFormat f;
  f.setBorder(Real(0, 4));
  // 0 to 10 spans every frame border style, None through Outset.
  f.setBorderStyle(QTextFrameFormat::BorderStyle(Int(0, 10)));
  f.setBorderBrush(Colour());
  f.setCellSpacing(Real(0, 6));
  f.setCellPadding(Real(0, 8));
  if (Chance(30)) f.setBorderCollapse(true);
  if (Chance(30)) f.setAlignment(Qt::AlignHCenter);
  if (Chance(30)) f.setHeaderRowCount(1);
  if (Chance(30)) f.setWidth(QTextLength(QTextLength::PercentageLength, Real(20, 100)));
  if (Chance(40)) {
    QList<QTextLength> widths;
    // Type 0 to 2 is variable, fixed or percentage length, each with a value of 1 to 50 whatever
    // the type.
    for (int c = 0; c < columns; ++c) widths << QTextLength{QTextLength::Type(Int(0, 2)), Real(1, 50)};
    f.setColumnWidthConstraints(widths);
  }
  if (Chance(30)) f.setBackground(Colour());
  QTextTable* table = cursor.insertTable(rows, columns, f);
  // Up to three merges, with the same bounds and skipping of covered cells as Table.
  for (int merges = Int(0, 3); merges > 0; --merges) {
    const int r = Int(0, rows - 1), c = Int(0, columns - 1);
    const int down = Int(1, rows - r), across = Int(1, columns - c);
    table->mergeCells(r, c, down, across);
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      QTextTableCell cell = table->cellAt(r, c);
      if (cell.row() != r || cell.column() != c) continue;
      QTextTableCellFormat look = cell.format().toTableCellFormat();
      if (Chance(30)) look.setPadding(Real(0, 10));
      if (Chance(30)) look.setTopBorder(Real(0, 3));
      if (Chance(30)) look.setLeftBorderStyle(QTextFrameFormat::BorderStyle(Int(0, 10)));
      cell.setFormat(look);
      QTextCursor inside = cell.firstCursorPosition();
      if (Chance(70)) Content(inside, depth + 1);
    }
  cursor.setPosition(table->lastPosition() + 1);
}

void DocumentGenerator::Frame(QTextCursor& cursor, int depth) {
  QTextFrameFormat f;
  f.setBorder(Real(0, 4));
  f.setPadding(Real(0, 10));
  f.setMargin(Real(0, 10));
  if (Chance(50)) f.setWidth(QTextLength(QTextLength::FixedLength, Real(50, 400)));
  // 0 to 2 are InFlow, FloatLeft and FloatRight.
  if (Chance(30)) f.setPosition(QTextFrameFormat::Position(Int(0, 2)));
  if (Chance(30)) f.setBackground(Colour());
  QTextFrame* frame = cursor.insertFrame(f);
  QTextCursor inside = frame->firstCursorPosition();
  // A frame always gets content, unlike a table cell.
  Content(inside, depth + 1);
  cursor.setPosition(frame->lastPosition() + 1);
}

void DocumentGenerator::Content(QTextCursor& cursor, int depth) {
  for (int parts = Int(1, 4); parts > 0; --parts) {
    cursor.setBlockFormat(Block());
    // At depth 0 under Editor, kinds 0 to 3 give a paragraph half the time and a list or table a
    // quarter each. From depth 2 on, only kinds 0 and 1, paragraphs, remain.
    const int kinds = depth >= 2 ? 2 : Everything() ? 6 : 4;
    const int kind = Int(0, kinds - 1);
    switch (kind) {
      case 0: case 1: Paragraph(cursor); break;
      case 2: List(cursor); break;
      case 3: Table(cursor, depth); break;
      case 4: PastedTable(cursor, depth); break;
      case 5: Frame(cursor, depth); break;
    }
    // Only after a paragraph kind, where the cursor sits in the paragraph's own block.
    if (kind <= 1 && Chance(5)) {
      // A horizontal line: an empty paragraph of its own.
      QTextBlockFormat line;
      line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
      cursor.insertBlock(line, QTextCharFormat());
    }
    // Tables and frames already leave the cursor after themselves, so a new block is needed only
    // after paragraphs and lists, and never after the last part.
    if (parts > 1 && kind < 3) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  }
}

// A document with every feature the RTF writer knows (styles, character and paragraph looks,
// lists, a table with merged cells and a table inside a cell, a picture, a link, text outside
// Windows-1251, a landscape A5 page), for the RTF tests and the RTF rendering tool.
#pragma once

#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <functional>

#include "PagedEditor.h"
#include "ReportSample.h"

// Returns a character format that starts empty and is changed only by `set`, so each run below
// carries just the looks its lambda names and nothing left over from the run before.
inline QTextCharFormat Look(std::function<void(QTextCharFormat&)> set) {
  QTextCharFormat format;
  set(format);
  return format;
}

// Puts one of each feature into `editor`: the page setup first, then paragraphs, a table and a
// picture through RichDocument, which Format lays out; then, through a cursor at the end, a shaded
// paragraph of direct character looks and two lists, followed by a second Format.
inline void BuildEveryFeature(PagedEditor& editor) {
  PageSetup setup;
  setup.pageSize = QPageSize(QPageSize::A5);
  setup.orientation = QPageLayout::Landscape;
  // The bottom margin of 12.5 is not a whole number, so the read-back check to within 0.05 shows
  // that margins keep their fraction through the file.
  setup.margins = QMarginsF(20, 15, 10, 12.5);
  editor.SetPageSetup(setup);
  RichDocument& doc = editor.Doc();
  doc.Clear();
  // Four paragraphs: the first style number runs 0 to 3 and the second alternates 0, 1, 0, 1, so
  // each paragraph has its own pair for the paragraph-by-paragraph comparison.
  for (int style = 0; style < 4; ++style)
    doc.AddNL(QStringLiteral("Стиль %1: Ѣ ѣ € № «ё»").arg(style), style, style % 2);
  RichTable table = doc.AddTable(3, 3);
  table.SetColumnWidths({QTextLength(QTextLength::PercentageLength, 50),
                         QTextLength(QTextLength::PercentageLength, 30),
                         QTextLength(QTextLength::PercentageLength, 20)});
  table.Cell(0, 0).Add(QStringLiteral("А1"), 1);
  RichDocument two = table.Cell(0, 1);
  two.Clear();
  two.AddNL(QStringLiteral("первый"), 0, 0);
  two.AddNL(QStringLiteral("второй"), 2, 1);
  table.SetCellColor(0, 2, QColor(200, 230, 255));
  // Row 1, columns 0 and 1 become one cell; its text goes in after the merge, so it lands in the
  // merged cell.
  table.Table()->mergeCells(1, 0, 1, 2);
  table.Cell(1, 0).Add(QStringLiteral("объединённая"), 0);
  // Rows 1 and 2 of column 2 become one cell; cell (2, 1) is left unmerged, so it can hold the
  // inner table.
  table.Table()->mergeCells(1, 2, 2, 1);
  table.Cell(1, 2).Add(QStringLiteral("вниз"), 0);
  RichTable inner = table.Cell(2, 1).AddTable(1, 2);
  inner.Cell(0, 1).Add(QStringLiteral("вложенная"), 3);
  doc.AddPicture(SamplePicture(), 1);
  doc.Format();

  QTextCursor cursor(editor.Document());
  cursor.movePosition(QTextCursor::End);
  QTextBlockFormat shaded;
  shaded.setBackground(QColor(250, 220, 220));
  shaded.setAlignment(Qt::AlignRight);
  shaded.setLeftMargin(24);
  shaded.setRightMargin(12);
  shaded.setTextIndent(18);
  shaded.setTopMargin(6);
  shaded.setBottomMargin(9);
  shaded.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
  shaded.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  cursor.insertBlock(shaded);
  cursor.insertText(QStringLiteral("жирный"), Look([](auto& f) { f.setFontWeight(QFont::Bold); }));
  cursor.insertText(QStringLiteral(" курсив"), Look([](auto& f) { f.setFontItalic(true); }));
  cursor.insertText(QStringLiteral(" черта"), Look([](auto& f) { f.setFontUnderline(true); }));
  cursor.insertText(QStringLiteral(" зачёркнут"), Look([](auto& f) { f.setFontStrikeOut(true); }));
  cursor.insertText(QStringLiteral("2"), Look([](auto& f) {
                      f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                    }));
  cursor.insertText(QStringLiteral("i"), Look([](auto& f) {
                      f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                    }));
  cursor.insertText(QStringLiteral(" Courier 14 красный на жёлтом"), Look([](auto& f) {
                      f.setFontFamilies(QStringList{QStringLiteral("Courier New")});
                      f.setFontPointSize(14);
                      f.setForeground(QColor(200, 0, 0));
                      f.setBackground(QColor(255, 255, 0));
                    }));
  QTextCharFormat web;
  web.setAnchor(true);
  web.setAnchorHref(QStringLiteral("https://example.org/путь?a=1&b=\"2\""));
  web.setFontUnderline(true);
  cursor.insertText(QStringLiteral(" сайт"), web);
  cursor.insertText(QStringLiteral(" 😀 中"), QTextCharFormat());

  QTextListFormat bullets;
  bullets.setStyle(QTextListFormat::ListDisc);
  // The blank formats keep the list paragraph from taking on the shaded look, the page break and
  // the link's character format of the paragraph before it.
  cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  cursor.createList(bullets);
  cursor.insertText(QStringLiteral("пункт один"));
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("пункт два"));
  QTextListFormat numbers;
  numbers.setStyle(QTextListFormat::ListUpperRoman);
  // A new paragraph with a blank block format leaves the bullet list, so createList starts a
  // second list instead of restyling the first.
  cursor.insertBlock(QTextBlockFormat());
  cursor.createList(numbers);
  cursor.insertText(QStringLiteral("первый номер"));
  editor.Document()->setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Всё сразу"));
  editor.Format();
}


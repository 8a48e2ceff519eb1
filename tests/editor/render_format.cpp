// Renders the rulers (several zooms and units, a paragraph with indents and tab stops) and the
// format dialogs, for looking at them: render_format <folder>.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QDir>
#include <QTabWidget>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>

#include <QMenu>
#include <QPainter>
#include <QMenuBar>

#include "BordersDialog.h"
#include "EditorFiles.h"
#include "EditorOperations.h"
#include "FormatDialogs.h"
#include "ListMarkers.h"
#include "PageRulers.h"
#include "Redact.h"
#include "RedactPages.h"
#include "RenderTool.h"

namespace {

// Builds two paragraphs for the rulers. The first has tab-separated fields and gets four tab
// stops; the second is long enough to wrap and gets three indents.
void WriteRulerSample(PagedEditor* editor) {
  editor->Clear();
  QTextCursor cursor(editor->Document());
  cursor.insertText(QStringLiteral("Лето\tЧертог\tЧисло\t12,75"));
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("Абзац с отступами: первая строка начинается правее, а остальные "
                                   "строки держатся левого отступа и не доходят до правого края на "
                                   "ширину правого отступа, как показывают метки линейки."));
  editor->Format();
  QTextCursor first(editor->Document());
  // The tab stops and indents act on the paragraph holding the caret. The caret is therefore set
  // to the first block before the tab stops and to the last block before the indents.
  editor->SetTextCursor(first);
  // cm is ten millimetres in layout units at the editor's dpi, so 3 * cm places the first stop
  // three centimetres in.
  const double cm = MmToLayout(10, editor->Geometry().dpi);
  // One stop of each kind, at 3, 7, 11 and 14 cm.
  editor->Operations().SetTabStops({TabStopOf(TabKind::Left, 3 * cm), TabStopOf(TabKind::Center, 7 * cm),
                                    TabStopOf(TabKind::Right, 11 * cm), TabStopOf(TabKind::Decimal, 14 * cm)});
  QTextCursor second(editor->Document()->lastBlock());
  editor->SetTextCursor(second);
  editor->Operations().SetIndents(2 * cm, 1.5 * cm, 1 * cm);
}

// Paragraphs with boxes of several kinds: a full box with a background, lines above and below, a
// bar on the left, and two paragraphs with the same box drawn as one.
void WriteBordersSample(PagedEditor* editor) {
  editor->Clear();
  QTextCursor cursor(editor->Document());
  const char* texts[] = {
      "Рамка со всех сторон и светлым фоном: линия в полтора пункта отстоит от текста на шесть "
      "пунктов, и фон заходит под этот отступ.",
      "Обычный абзац между рамками не задевает линий: место под них прибавлено к интервалам.",
      "Линии только сверху и снизу, тёмно-синие.",
      "Полоса слева, как у выноски на полях.",
      "Первый из двух абзацев с одинаковой рамкой.",
      "Второй из них: оба обведены одной рамкой, без линии между ними.",
  };
  for (size_t i = 0; i < std::size(texts); ++i) {
    if (i) cursor.insertBlock();
    cursor.insertText(QString::fromUtf8(texts[i]));
  }
  editor->Format();
  // Each look gives a block range, the borders to set on it and a paragraph background.
  struct Look {
    int first, last;
    ParagraphBorders borders;
    QColor background;
  };
  // Block 1 gets no look and stays a plain paragraph between the boxes. Blocks 4 and 5 share one
  // look, which their text says is drawn as a single box.
  const Look looks[] = {
      {0, 0, {kBorderAll, 1.5, QColor(120, 60, 20), 6}, QColor(250, 240, 215)},
      {2, 2, {kBorderTop | kBorderBottom, 1, QColor(20, 40, 120), 3}, QColor()},
      {3, 3, {kBorderLeft, 4, QColor(170, 30, 30), 8}, QColor()},
      {4, 5, {kBorderAll, 0.75, Qt::black, 4}, QColor(230, 240, 250)},
  };
  for (const Look& look : looks) {
    // The selection runs from the start of the first block to the start of the last, which is
    // enough to take in the last paragraph. For a one-block look it is a bare caret in that
    // paragraph.
    QTextCursor select(editor->Document()->findBlockByNumber(look.first));
    select.setPosition(editor->Document()->findBlockByNumber(look.last).position(), QTextCursor::KeepAnchor);
    editor->SetTextCursor(select);
    editor->Operations().SetParagraphBorders(look.borders, look.background);
  }
}

// Numbered lists that start elsewhere than 1, one nested in another, beside a list Qt counts
// from 1, so that their markers can be compared.
void WriteListSample(PagedEditor* editor) {
  editor->Clear();
  QTextCursor cursor(editor->Document());
  const char* texts[] = {
      "Список, продолжающий счёт с пятого пункта:", "Пятый пункт.", "Шестой пункт, с вложенным списком:",
      "Вложенный пункт с третьего номера.", "Ещё один вложенный пункт.", "Седьмой пункт.",
      "Буквенный список с пятой буквы:", "Пункт «д».", "Пункт «е».", "Римский список с единицы:",
      "Первый.", "Второй."};
  for (size_t i = 0; i < std::size(texts); ++i) {
    if (i) cursor.insertBlock();
    cursor.insertText(QString::fromUtf8(texts[i]));
  }
  editor->Format();
  // A look names a block range, a list style, a number suffix, a nesting level and a start number.
  struct Look {
    int first, last;
    QTextListFormat::Style style;
    const char* suffix;
    int level, start;
  } looks[] = {{1, 5, QTextListFormat::ListDecimal, ".", 1, 5},
               {3, 4, QTextListFormat::ListLowerRoman, ".", 2, 3},
               {7, 8, QTextListFormat::ListLowerAlpha, ")", 1, 5},
               {10, 11, QTextListFormat::ListUpperRoman, ".", 1, 1}};
  // The outer decimal list over blocks 1–5 must exist before the nested roman list on blocks 3–4,
  // so the nested look comes later in the array. Blocks 0, 6 and 9 are headings left outside any
  // list.
  for (const Look& look : looks) {
    QTextCursor select(editor->Document()->findBlockByNumber(look.first));
    select.setPosition(editor->Document()->findBlockByNumber(look.last).position(), QTextCursor::KeepAnchor);
    editor->SetTextCursor(select);
    if (look.level > 1) editor->Operations().SetListFormat(QTextListFormat());  // out of the outer list first
    QTextListFormat format;
    format.setStyle(look.style);
    format.setNumberSuffix(QString::fromLatin1(look.suffix));
    // The level becomes the format's indent, which is 2 for the nested list.
    format.setIndent(look.level);
    SetListStart(&format, look.start);
    editor->Operations().SetListFormat(format);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const RenderTool tool(argc, argv);
  const QDir& out = tool.out;
  TRedact window;
  window.resize(1100, 760);
  window.show();
  QApplication::processEvents();
  PagedEditor* editor = window.ActiveEditor;
  WriteRulerSample(editor);
  // Each shot sets a zoom and a unit. onTabs puts the caret in the first paragraph so the rulers
  // show its tab stops; otherwise the caret goes in the last paragraph so they show its indents.
  const struct {
    double zoom;
    MeasureUnit unit;
    bool onTabs;
    const char* name;
  } shots[] = {
      {100, MeasureUnit::Cm, true, "rulers-100-cm-tabs.png"},
      {100, MeasureUnit::Mm, false, "rulers-100-mm-indents.png"},
      {49, MeasureUnit::Mm, false, "rulers-49-mm.png"},
      {200, MeasureUnit::Inches, false, "rulers-200-inches.png"},
      {25, MeasureUnit::Points, true, "rulers-25-points.png"},
  };
  for (const auto& shot : shots) {
    editor->SetZoomPercent(shot.zoom);
    // The unit is set on every editor of the window, not only on the active one.
    for (PagedEditor* e : window.Editors) e->SetUnits(shot.unit);
    QTextCursor cursor(shot.onTabs ? editor->Document()->firstBlock() : editor->Document()->lastBlock());
    editor->SetTextCursor(cursor);
    editor->ShowPage(0);
    QApplication::processEvents();
    // After the zoom, units and caret change, both rulers are asked to repaint and events run
    // again before the grab.
    window.Pages->SclRVRuler1->update();
    window.Pages->SclRVRuler2->update();
    QApplication::processEvents();
    window.grab().save(out.filePath(QString::fromLatin1(shot.name)));
  }

  // The dialogs, as the commands open them at the caret.
  editor->SetUnits(MeasureUnit::Cm);
  // Shows the widget, lets it paint, saves it under name in the output folder and hides it again.
  auto shoot = [&](QWidget* widget, const char* name) {
    widget->show();
    QApplication::processEvents();
    widget->grab().save(out.filePath(QString::fromLatin1(name)));
    widget->hide();
  };
  // Both font dialogs start from the character format at the caret. The advanced one is switched
  // to its second tab and given a spacing of 2 and a scale of 130, so changed values show.
  TFontDialog standard(&window, TFontDialog::Kind::Standard, editor->Operations().CaretCharFormat());
  shoot(&standard, "dialog-font-standard.png");
  TFontDialog advanced(&window, TFontDialog::Kind::Advanced, editor->Operations().CaretCharFormat());
  advanced.findChild<QTabWidget*>()->setCurrentIndex(1);
  advanced.Spacing->setValue(2);
  advanced.Scale->setValue(130);
  shoot(&advanced, "dialog-font-advanced.png");
  TParagraphDialog paragraph(&window, editor);
  shoot(&paragraph, "dialog-paragraph.png");
  TBulletsDialog bullets(&window, QTextListFormat());
  shoot(&bullets, "dialog-bullets.png");
  for (const char* name : {"mitFont", "mitPara", "mitFormat"}) {
    auto* menu = window.findChild<QMenu*>(QString::fromLatin1(name));
    menu->popup(window.mapToGlobal(QPoint(100, 30)));
    QApplication::processEvents();
    menu->grab().save(out.filePath(QStringLiteral("menu-%1.png").arg(QString::fromLatin1(name))));
    menu->hide();
  }
  // A document with its properties, exported for checking in other programs.
  editor->Operations().ChangeDocumentInfo(
      {QStringLiteral("Лето 7533: образец"), QStringLiteral("Велеслав"), QStringLiteral("Образец свойств документа")});
  for (const auto& [format, name] : {std::pair{DocumentFormat::Odt, "properties.odt"},
                                     std::pair{DocumentFormat::Pdf, "properties.pdf"},
                                     std::pair{DocumentFormat::Html, "properties.html"}})
    SaveFromEditor(editor, out.filePath(QString::fromLatin1(name)), format);
  TPropertiesDialog properties(&window, DocumentInfoOf(editor->Document()));
  shoot(&properties, "dialog-properties.png");

  // The first page at 100 % as `stem`-page.png, and the document in every format as `stem`.*.
  auto pageAndExports = [&](const QString& stem) {
    editor->SetZoomPercent(100);
    editor->ShowPage(0);
    QApplication::processEvents();
    window.grab().save(out.filePath(stem + QStringLiteral("-page.png")));
    for (const auto& [format, extension] : {std::pair{DocumentFormat::Odt, "odt"}, std::pair{DocumentFormat::Pdf, "pdf"},
                                            std::pair{DocumentFormat::Html, "html"}, std::pair{DocumentFormat::Rtf, "rtf"},
                                            std::pair{DocumentFormat::Native, "rvl"}})
      SaveFromEditor(editor, out.filePath(stem + QLatin1Char('.') + QLatin1String(extension)), format);
  };

  // Paragraph borders on the page, in the dialog and in every export.
  WriteBordersSample(editor);
  pageAndExports("borders");
  // The dialog starts from the first paragraph's borders and background, which is the full box of
  // the first look.
  editor->SetTextCursor(QTextCursor(editor->Document()->firstBlock()));
  const QTextBlockFormat boxed = editor->TextCursor().blockFormat();
  TBordersDialog borders(&window, BordersOf(boxed), boxed.background().color());
  shoot(&borders, "dialog-borders.png");

  // Lists starting at 5 on the page, in the dialog and in every export.
  WriteListSample(editor);
  pageAndExports("lists");
  // The selection runs from block 2 to four characters into block 8, across the nested list and
  // into the letter list, and is grabbed at 200 %.
  QTextCursor listItems(editor->Document()->findBlockByNumber(2));
  listItems.setPosition(editor->Document()->findBlockByNumber(8).position() + 4, QTextCursor::KeepAnchor);
  editor->SetTextCursor(listItems);
  editor->SetZoomPercent(200);
  QApplication::processEvents();
  window.grab().save(out.filePath(QStringLiteral("lists-200-selected.png")));
  // Block 7 is the first item of the letter list, so the dialog opens with its style, its ")"
  // suffix and its start of 5.
  TBulletsDialog listDialog(&window, editor->Document()->findBlockByNumber(7).textList()->format());
  shoot(&listDialog, "dialog-bullets-start.png");

  // HTML as a browser puts it on the clipboard, pasted: the lists keep their start numbers.
  editor->Clear();
  // The clipboard takes ownership of the QMimeData, so it is not deleted here. The HTML sets start
  // and type on ol and value on li, so the pasted lists have start numbers to keep.
  auto* html = new QMimeData;
  html->setHtml(QStringLiteral(
      "<meta charset=\"utf-8\"><p>Вставлено из браузера:</p><ol start=\"5\"><li>Пятый пункт.</li>"
      "<li>Шестой, с вложенным списком:<ol type=\"a\" start=\"3\"><li>пункт «c»;</li><li>пункт «d».</li>"
      "</ol></li><li>Седьмой пункт.</li></ol><ol type=\"I\"><li value=\"4\">Четвёртый.</li>"
      "<li>Пятый.</li></ol>"));
  QApplication::clipboard()->setMimeData(html);
  editor->Paste();
  editor->SetZoomPercent(100);
  editor->ShowPage(0);
  QApplication::processEvents();
  window.grab().save(out.filePath(QStringLiteral("lists-pasted-html.png")));

  // A pale tiled picture on the paper, on screen and in the dialog.
  QImage tile(48, 48, QImage::Format_RGB32);
  tile.fill(QColor(252, 246, 230));
  {
    // The painter lives in its own block so that it finishes drawing on the tile before the tile
    // is handed to ChangePaperPicture.
    QPainter painter(&tile);
    painter.setPen(QColor(225, 205, 160));
    painter.drawEllipse(QRectF(12, 12, 24, 24));
  }
  ChangePaperPicture(editor->Document(), tile, PictureLayout::Tiled);
  editor->SetZoomPercent(75);
  QApplication::processEvents();
  window.grab().save(out.filePath(QStringLiteral("background-tiled.png")));
  // The tiled picture is exported only to ODT and HTML, and the dialog reads it back from the
  // document with PaperPictureOf.
  for (const auto& [format, name] : {std::pair{DocumentFormat::Odt, "background.odt"},
                                     std::pair{DocumentFormat::Html, "background.html"}})
    SaveFromEditor(editor, out.filePath(QString::fromLatin1(name)), format);
  TBackgroundDialog background(&window, PaperPictureOf(editor->Document()));
  shoot(&background, "dialog-background.png");
  return 0;
}

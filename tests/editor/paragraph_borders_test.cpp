// Paragraph borders: the dialog applies in one undo step and Cancel changes nothing, the box's
// room keeps the neighbours clear, the lines are drawn where they belong, and every format keeps
// or carries the borders.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <functional>
#include <map>

#include "BordersDialog.h"
#include "CommandDialogs.h"
#include "DialogAnswers.h"
#include "DocumentFormats.h"
#include "EditorActions.h"
#include "EditorFiles.h"
#include "EditorOperations.h"
#include "FormatDialogs.h"
#include "PagePrinting.h"
#include "ParagraphBorders.h"
#include "read_back.h"
#include "Redact.h"
#include "RichFormats.h"
#include "RtfFormat.h"

namespace {

// Each test starts from four paragraphs, the second with a 6-unit bottom margin, an empty undo
// stack and the document's HTML saved in `before`, so any later change or leftover undo step shows
// up.
class ParagraphBordersTest : public ::testing::Test {
 public:
  void SetUp() override {
    editor = window.ActiveEditor;
    editor->Clear();
    QTextCursor cursor(editor->Document());
    const char* texts[] = {"Первый абзац.", "Второй абзац, в рамке.", "Третий, тоже в рамке.", "Четвёртый."};
    for (size_t i = 0; i < std::size(texts); ++i) {
      // A block is inserted only between texts, so the document has exactly four blocks and no
      // empty one at the end.
      if (i) cursor.insertBlock();
      cursor.insertText(QString::fromUtf8(texts[i]));
    }
    // The paragraphs are laid out before the spacing is set, so bounding rects already exist when
    // the tests read them.
    editor->Format();
    // Space after the second paragraph: the box must keep it, apart from its own room.
    QTextBlockFormat spaced;
    spaced.setBottomMargin(6);
    SelectBlocks(1, 1);
    editor->Operations().MergeBlockFormat(spaced);
    // The spacing edit is dropped from the undo stack, so isUndoAvailable() is false until a test
    // makes its own edit.
    editor->Document()->clearUndoRedoStacks();
    before = editor->Document()->toHtml();
  }
  // The answer lambdas capture `this`, so one must not be left behind for the next test.
  void TearDown() override { Answers().commandDialog = {}; }

  // The selection runs from the start of `first` to one character past the start of `last`, so it
  // touches both blocks; SelectBlocks(1, 1) selects just the first letter of block 1.
  void SelectBlocks(int first, int last) {
    QTextCursor cursor(editor->Document()->findBlockByNumber(first));
    cursor.setPosition(editor->Document()->findBlockByNumber(last).position() + 1, QTextCursor::KeepAnchor);
    editor->SetTextCursor(cursor);
  }
  QTextBlockFormat Format(int block) const { return editor->Document()->findBlockByNumber(block).blockFormat(); }
  QRectF Bounds(int block) const {
    QTextDocument* d = editor->Document();
    return d->documentLayout()->blockBoundingRect(d->findBlockByNumber(block));
  }
  QAction* Borders() const { return window.Commands->Paragraph.Borders; }

  TRedact window;
  PagedEditor* editor = nullptr;
  QString before;
  // All four sides, a 1.5 pt line and 6 pt padding; the dialog answers set these values and the
  // checks compare against them.
  const ParagraphBorders box{kBorderAll, 1.5, QColor(120, 60, 20), 6};
};

}  // namespace

TEST_F(ParagraphBordersTest, DialogAppliesInOneUndoStepAndCancelChangesNothing) {
  SelectBlocks(1, 2);
  // The answer ticks a side but rejects, so the document must match `before` and no undo step may
  // appear.
  Answers().commandDialog = [](QDialog* d) {
    static_cast<TBordersDialog*>(d)->Top->setChecked(true);
    return int(QDialog::Rejected);
  };
  Borders()->trigger();
  EXPECT_EQ(editor->Document()->toHtml(), before);
  EXPECT_FALSE(editor->Document()->isUndoAvailable());

  Answers().commandDialog = [this](QDialog* d) {
    auto* dialog = static_cast<TBordersDialog*>(d);
    // The answer sets every field the box holds, plus a background, then accepts.
    dialog->findChild<QPushButton*>(QStringLiteral("AllSides"))->click();
    dialog->Width->setValue(box.width);
    dialog->SetLineColor(box.color);
    dialog->Padding->setValue(box.padding);
    dialog->SetBackground(QColor(250, 240, 215));
    dialog->Fill->setChecked(true);
    return int(QDialog::Accepted);
  };
  Borders()->trigger();
  // Both selected paragraphs get the box and the fill; the unselected neighbours 0 and 3 keep no
  // sides.
  for (int block : {1, 2}) {
    EXPECT_EQ(BordersOf(Format(block)), box) << block;
    EXPECT_EQ(Format(block).background().color(), QColor(250, 240, 215)) << block;
  }
  EXPECT_EQ(BordersOf(Format(0)).sides, 0);
  EXPECT_EQ(BordersOf(Format(3)).sides, 0);
  // The space the user set stays what it was; the room comes on top of it.
  EXPECT_DOUBLE_EQ(SpaceAfter(Format(1)), 6);
  EXPECT_DOUBLE_EQ(SpaceBefore(Format(1)), 0);
  EXPECT_GT(Format(1).bottomMargin(), 6);
  // One undo brings back `before` exactly and leaves nothing more to undo, so the whole dialog
  // change was a single step.
  editor->Undo();
  EXPECT_EQ(editor->Document()->toHtml(), before);
  EXPECT_FALSE(editor->Document()->isUndoAvailable());

  // The dialog opens on the caret paragraph's borders, and "Без рамки" takes them away again.
  editor->Redo();
  SelectBlocks(1, 2);
  Answers().commandDialog = [this](QDialog* d) {
    auto* dialog = static_cast<TBordersDialog*>(d);
    EXPECT_EQ(dialog->Borders(), box);
    dialog->findChild<QPushButton*>(QStringLiteral("NoSides"))->click();
    dialog->Fill->setChecked(false);
    return int(QDialog::Accepted);
  };
  Borders()->trigger();
  EXPECT_EQ(BordersOf(Format(1)).sides, 0);
  // With the sides removed, the room goes too and the bottom margin is the user's 6 again.
  EXPECT_DOUBLE_EQ(Format(1).bottomMargin(), 6);
  EXPECT_EQ(Format(1).background().style(), Qt::NoBrush);
}

TEST_F(ParagraphBordersTest, RoomKeepsNeighboursClearAndTheLinesAreDrawnThere) {
  SelectBlocks(1, 1);
  editor->Operations().SetParagraphBorders(box, QColor());
  editor->Format();
  const double dpi = editor->Geometry().dpi;
  // Padding plus line width, converted from points to pixels; at 96 dpi (6 + 1.5) * 96 / 72 = 10.
  const double reach = (box.padding + box.width) * dpi / 72;
  // The gap between this paragraph's rect and each neighbour's must hold the whole reach, with
  // 0.01 allowed for rounding.
  EXPECT_GE(Bounds(1).top() - Bounds(0).bottom(), reach - 0.01);
  EXPECT_GE(Bounds(2).top() - Bounds(1).bottom(), reach - 0.01);

  // Printed, the left line lies a padding left of the text, the top one a padding above it.
  const PageGeometry& geometry = editor->Geometry();
  // Page 0 is painted onto a paper-sized image so single pixels can be sampled.
  QImage page(geometry.paper.toSize(), QImage::Format_RGB32);
  {
    QPainter painter(&page);
    PaintDocumentPage(&painter, editor->Document(), geometry, 0, Qt::white, false);
  }
  const QRectF text = Bounds(1);
  const double line = box.width * dpi / 72;
  // The centre of the left line: one padding and half a line left of the left margin; at 96 dpi
  // that is 8 + 1 pixels to the left.
  const double x = geometry.margins.left() - box.padding * dpi / 72 - line / 2;
  EXPECT_EQ(page.pixelColor(QPointF(x, text.center().y()).toPoint()), box.color);
  // The top line's centre lies a full reach above the text's top plus half a line; at 96 dpi that
  // is 10 − 1 = 9 pixels up.
  EXPECT_EQ(page.pixelColor(QPointF(text.center().x(), text.top() - reach + line / 2).toPoint()), box.color);
  // Nothing is drawn inside the padding.
  EXPECT_EQ(page.pixelColor(QPointF(x + line, text.center().y()).toPoint()), QColor(Qt::white));
}

TEST_F(ParagraphBordersTest, ParagraphDialogShowsAndSetsTheSpaceWithoutTheRoom) {
  SelectBlocks(1, 1);
  editor->Operations().SetParagraphBorders(box, QColor());
  const QTextBlockFormat boxed = Format(1);
  Answers().commandDialog = [](QDialog* d) {
    auto* dialog = static_cast<TParagraphDialog*>(d);
    EXPECT_EQ(QLocale().toDouble(dialog->SpaceAfter->text()), 4.5);  // 6 layout units at 96 dpi
    // Three points entered become 3 * 96 / 72 = 4 layout units of space before.
    dialog->SpaceBefore->setText(QStringLiteral("3"));
    return int(QDialog::Accepted);
  };
  window.Commands->Paragraph.Paragraph->trigger();
  EXPECT_DOUBLE_EQ(SpaceBefore(Format(1)), 4);
  // topMargin() grows by exactly the entered space, so the room already in it is kept.
  EXPECT_DOUBLE_EQ(Format(1).topMargin() - boxed.topMargin(), 4);
  EXPECT_EQ(BordersOf(Format(1)), box);

  // A style sheet applied again sets the style's spacing and leaves the box its room.
  QTextBlockFormat styled = Format(1);
  // Setting style number 0 ties the paragraph to the first paragraph style, so ApplyStyleSheet()
  // restyles it.
  styled.setProperty(RichProperty::ParaStyleNo, 0);
  QTextCursor(editor->Document()->findBlockByNumber(1)).setBlockFormat(styled);
  editor->Styles().paraStyles.at(0).spaceBefore = 9;
  editor->ApplyStyleSheet();
  EXPECT_DOUBLE_EQ(SpaceBefore(Format(1)), 9);
  // The style's 9 replaces the space before while the box's room stays in topMargin().
  EXPECT_DOUBLE_EQ(Format(1).topMargin() - boxed.topMargin(), 9);
}

TEST_F(ParagraphBordersTest, EveryFormatKeepsOrCarriesTheBorders) {
  // A left-only bar, so formats must also write or keep the three missing sides as absent.
  const ParagraphBorders bar{kBorderLeft, 4, QColor(170, 30, 30), 8};
  SelectBlocks(1, 1);
  editor->Operations().SetParagraphBorders(box, QColor(250, 240, 215));
  SelectBlocks(3, 3);
  editor->Operations().SetParagraphBorders(bar, QColor());

  // Native and RTF read back the same borders, background and spaces.
  for (const DocumentFormat format : {DocumentFormat::Native, DocumentFormat::Rtf}) {
    SCOPED_TRACE(int(format));
    const QByteArray bytes = EncodeFromEditor(editor, format, QStringLiteral("рамки"));
    PagedEditor reader;
    ReadBack(bytes, format, reader.Document());
    // All four blocks are compared, including the unbordered 0 and 2, so no borders may appear
    // where none were set.
    for (int block = 0; block < 4; ++block) {
      SCOPED_TRACE(block);
      const QTextBlockFormat written = Format(block);
      const QTextBlockFormat read = reader.Document()->findBlockByNumber(block).blockFormat();
      EXPECT_EQ(BordersOf(read), BordersOf(written));
      EXPECT_EQ(read.background(), written.background());
      // Spacing may lose a little in unit conversion when written, so 0.1 is allowed.
      EXPECT_NEAR(SpaceAfter(read), SpaceAfter(written), 0.1);
      EXPECT_NEAR(read.topMargin(), written.topMargin(), 0.1);
    }
  }

  const QString html = QString::fromUtf8(EncodeFromEditor(editor, DocumentFormat::Html, QStringLiteral("рамки")));
  // The box writes its top and left lines with its colour, both paddings appear, and the space
  // after stays 6px, apart from the padding.
  for (const char* css : {"border-top: 1.5pt solid #783c14", "border-left: 1.5pt solid #783c14", "padding: 6pt",
                          "border-left: 4pt solid #aa1e1e", "padding: 8pt", "margin-bottom: 6px"})
    EXPECT_TRUE(html.contains(QString::fromLatin1(css))) << css;
  // The bar has no top side, so its 4 pt width must not reach a top border.
  EXPECT_FALSE(html.contains(QStringLiteral("border-top: 4pt")));

  const auto files = OdtPackageFiles(editor->Document(), PropertiesOf(*editor), QStringLiteral("рамки"));
  const std::map<QString, QByteArray> byName(files.begin(), files.end());
  const QByteArray content = byName.at(QStringLiteral("content.xml"));
  // In ODT the bar's unset top side is written as "none", and widths and paddings use two
  // decimals.
  for (const char* xml : {"fo:border-top=\"1.50pt solid #783c14\"", "fo:padding=\"6.00pt\"",
                          "fo:border-left=\"4.00pt solid #aa1e1e\"", "fo:border-top=\"none\"",
                          "fo:padding=\"8.00pt\""})
    EXPECT_TRUE(content.contains(xml)) << xml;
}

TEST(ParagraphBordersRtf, WordsFromOtherWritersAreReadAndBounded) {
  const struct {
    const char* rtf;
    ParagraphBorders expected;
  } cases[] = {
      {"{\\rtf1 \\pard\\box\\brdrs\\brdrw30\\brsp80 в рамке\\par}", {kBorderAll, 1.5, Qt::black, 4}},
      {"{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\pard\\brdrb\\brdrs\\brdrcf1 снизу\\par}",
       {kBorderBottom, 0.5, QColor(0, 0, 255), 0}},
      {"{\\rtf1 \\pard\\brdrl\\brdrs\\brdrw99999\\brsp-40 слишком толстая\\par}", {kBorderLeft, 6, Qt::black, 0}},
      {"{\\rtf1 \\pard\\brdrt\\brdrnone\\brdrw20 без линии\\par}", {}},
      {"{\\rtf1 \\pard\\brdrt\\brdrs в рамке\\par\\pard после рамки\\par}", {}},  // \pard ends it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    PagedEditor reader;
    ReadRtf(QByteArray(c.rtf), reader.Document(), nullptr);
    // Only the last block is checked, so in the \pard case it is the paragraph after the box,
    // which must carry no borders.
    EXPECT_EQ(BordersOf(reader.Document()->lastBlock().blockFormat()), c.expected);
  }
}

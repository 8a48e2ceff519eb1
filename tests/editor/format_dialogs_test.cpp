// The font, paragraph and list dialogs: OK applies exactly what was changed in one undo step,
// Cancel changes nothing, and a bad value is reported in Russian without changing anything.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextList>
#include <QFile>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "CommandDialogs.h"
#include "DialogAnswers.h"
#include "DocumentFormats.h"
#include "EditorActions.h"
#include "editor_command_fixture.h"
#include "EditorFiles.h"
#include "EditorOperations.h"
#include "FormatDialogs.h"
#include "Guard.h"
#include "PageGeometry.h"
#include "PagePrinting.h"
#include "PaperPicture.h"
#include "Redact.h"
#include "RtfFormat.h"

namespace {

// All three paragraphs' formats start with the first word underlined. `before` is the HTML every
// cancelled or refused dialog must leave untouched, and `messages` collects every error report.
class FormatDialogs : public EditorCommandTest {
 public:
  void SetUp() override {
    // Keeps the reporter that was in place, so TearDown can restore it after this fixture's
    // reporter has collected the messages.
    previous = SetErrorReporter([this](QWidget*, const QString&, const QString& message) {
      messages << message;
    });
    // "Первый" is 0 to 5 and the second paragraph starts at 21.
    WriteParagraphs(QStringLiteral("Первый абзац текста."), QStringLiteral("Второй абзац."));
    // The first word underlined: the dialogs must keep what they were not asked to change.
    Select(0, 6);
    editor->Operations().SetUnderline(true);
    // Cleared after the underline, so the underline counts as the starting state and not as an
    // undo step.
    editor->Document()->clearUndoRedoStacks();
    before = editor->Document()->toHtml();
  }
  void TearDown() override {
    EditorCommandTest::TearDown();
    SetErrorReporter(previous);
  }

  // Runs the next dialog through `fill` and presses OK (which may refuse bad values).
  void AnswerWith(std::function<void(QDialog*)> fill) {
    // Calls the dialog's `accept()` rather than returning Accepted. The dialog's own check of the
    // values then runs, and `result()` tells the caller whether it really closed with OK.
    Answers().commandDialog = [fill](QDialog* dialog) {
      fill(dialog);
      dialog->accept();
      return dialog->result();
    };
  }

  QString before;
  QStringList messages;
  ErrorReporter previous;
};

// A family the document does not use yet.
QString OtherFamily() {
  // The first family other than Arial whose name does not start with a dot, or Arial when there is
  // none.
  for (const QString& family : QFontDatabase::families())
    if (family != QStringLiteral("Arial") && !family.startsWith(QLatin1Char('.'))) return family;
  return QStringLiteral("Arial");
}

}  // namespace

TEST_F(FormatDialogs, OkAppliesWhatWasChangedInOneUndoStep) {
  const double dpi = editor->Geometry().dpi;
  const QString family = OtherFamily();
  // Character 9 is the "з" of "абзац", outside the underlined word. Its size is the reference for
  // "size left alone".
  const double size = CharAt(9).fontPointSize();
  const struct {
    const char* action;
    std::function<void(QDialog*)> fill;
    std::function<bool(FormatDialogs*)> applied;
  } cases[] = {
      {"format_font_standard",
       [family](QDialog* d) {
         auto* f = static_cast<TFontDialog*>(d);
         // The standard dialog must come without the advanced fields. An ASSERT inside this void
         // lambda ends only the lambda.
         ASSERT_EQ(f->Spacing, nullptr);  // the standard dialog has no spacing page
         f->Family->setEditText(family);
         f->Style->setCurrentRow(3);
         f->Size->setEditText(QStringLiteral("14"));
         f->SetTextColor(QColor(200, 0, 0));
         f->Overline->setChecked(true);
         f->Superscript->setChecked(true);
       },
       [family](FormatDialogs* t) {
         // Character 2 lies inside the underlined "Первый", and character 9 lies outside it. Both
         // must take every field set in the dialog, but only the first may keep its underline.
         const QTextCharFormat underlined = t->CharAt(2), plain = t->CharAt(9);
         for (const QTextCharFormat& c : {underlined, plain})
           if (c.fontFamilies().toStringList().value(0) != family || c.fontWeight() != QFont::Bold ||
               !c.fontItalic() || c.fontPointSize() != 14 || c.foreground().color() != QColor(200, 0, 0) ||
               !c.fontOverline() || c.verticalAlignment() != QTextCharFormat::AlignSuperScript)
             return false;
         return underlined.fontUnderline() && !plain.fontUnderline();
       }},
      {"format_font_advanced",
       [](QDialog* d) {
         auto* f = static_cast<TFontDialog*>(d);
         f->Spacing->setValue(3);
         f->Scale->setValue(150);
         f->Offset->setValue(-20);
         f->SmallCapitals->setChecked(true);
       },
       [size](FormatDialogs* t) {
         const QTextCharFormat c = t->CharAt(9);
         return c.fontLetterSpacingType() == QFont::AbsoluteSpacing && c.fontLetterSpacing() == 4 &&
                c.fontStretch() == 150 && c.baselineOffset() == -20 &&
                c.fontCapitalization() == QFont::SmallCaps && t->CharAt(2).fontUnderline() &&
                c.fontPointSize() == size;  // the size was left alone
       }},
      {"format_paragraph",
       [](QDialog* d) {
         auto* p = static_cast<TParagraphDialog*>(d);
         p->Alignment->setCurrentIndex(1);
         // The dialog takes millimetres, and the block stores layout units, so the check converts
         // 20 mm with `MmToLayout` at the editor's dpi.
         p->LeftIndent->setText(QStringLiteral("20"));  // millimetres, the editor's unit
         p->FirstIndent->setText(QStringLiteral("-5"));
         // Spacing in points becomes layout units as points × dpi / 72. For example, 6 points at
         // 96 dpi is 8.
         p->SpaceBefore->setText(QStringLiteral("6"));
         p->LineSpacing->setCurrentIndex(int(EditorOperations::LineSpacing::Exactly));
         p->LineValue->setText(QStringLiteral("18"));
       },
       [dpi](FormatDialogs* t) {
         // Both paragraphs must carry every changed field. The right margin was not set, so it
         // stays 0.
         for (int i : {0, 1}) {
           const QTextBlockFormat b = t->Block(i).blockFormat();
           if (!(b.alignment() & Qt::AlignHCenter) || std::abs(b.leftMargin() - MmToLayout(20, dpi)) > 1e-6 ||
               std::abs(b.textIndent() + MmToLayout(5, dpi)) > 1e-6 || std::abs(b.topMargin() - 6 * dpi / 72) > 1e-6 ||
               b.lineHeightType() != QTextBlockFormat::FixedHeight || std::abs(b.lineHeight() - 18 * dpi / 72) > 1e-6 ||
               b.rightMargin() != 0)
             return false;
         }
         return true;
       }},
      {"format_bullets_numbering",
       [](QDialog* d) {
         auto* b = static_cast<TBulletsDialog*>(d);
         b->Styles->setCurrentRow(6);  // a) b) c)
         // The level becomes the list's indent, and both paragraphs must share one list.
         b->Level->setValue(2);
       },
       [](FormatDialogs* t) {
         const QTextList* list = t->Block(0).textList();
         return list && list == t->Block(1).textList() &&
                list->format().style() == QTextListFormat::ListLowerAlpha &&
                list->format().numberSuffix() == QStringLiteral(")") && list->format().indent() == 2;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    ASSERT_NE(Act(c.action), nullptr);
    // From inside "Первый" to position 25, four characters into the second paragraph, so both
    // paragraphs and both runs are covered.
    Select(2, 25);  // from the underlined word into the second paragraph
    // Cancel first: nothing may change and no undo step may appear.
    Answers().commandDialog = [](QDialog*) { return int(QDialog::Rejected); };
    Act(c.action)->trigger();
    EXPECT_EQ(editor->Document()->toHtml(), before);
    EXPECT_FALSE(editor->Document()->isUndoAvailable());

    AnswerWith(c.fill);
    Act(c.action)->trigger();
    EXPECT_TRUE(c.applied(this));
    editor->Undo();
    EXPECT_EQ(editor->Document()->toHtml(), before);
    EXPECT_FALSE(editor->Document()->isUndoAvailable());
  }
  // None of the valid fills above may have been reported as an error.
  EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
  // OK without a change leaves no undo step.
  AnswerWith([](QDialog*) {});
  Act("format_font_advanced")->trigger();
  Act("format_paragraph")->trigger();
  EXPECT_FALSE(editor->Document()->isUndoAvailable());
}

TEST_F(FormatDialogs, BadValuesAreReportedAndChangeNothing) {
  const struct {
    const char* action;
    std::function<void(QDialog*)> fill;
    // The report only has to start with this text.
    const char* message;  // the start of the report
  } cases[] = {
      {"format_font_standard",
       [](QDialog* d) { static_cast<TFontDialog*>(d)->Size->setEditText(QStringLiteral("крупный")); },
       "Размер шрифта"},
      {"format_font_standard",
       [](QDialog* d) { static_cast<TFontDialog*>(d)->Size->setEditText(QStringLiteral("5000")); },
       "Размер шрифта"},
      {"format_font_advanced",
       [](QDialog* d) { static_cast<TFontDialog*>(d)->Family->setEditText(QStringLiteral("Нет Такого Шрифта")); },
       "Шрифта «Нет Такого Шрифта» нет"},
      {"format_paragraph",
       [](QDialog* d) { static_cast<TParagraphDialog*>(d)->LeftIndent->setText(QStringLiteral("-3")); },
       "Отступы слева и справа не бывают"},
      {"format_paragraph",
       [](QDialog* d) { static_cast<TParagraphDialog*>(d)->RightIndent->setText(QStringLiteral("1000")); },
       "Отступы не помещаются"},
      {"format_paragraph",
       [](QDialog* d) { static_cast<TParagraphDialog*>(d)->SpaceAfter->setText(QStringLiteral("два")); },
       "Интервал после: «два» — не число."},
      {"format_paragraph",
       [](QDialog* d) {
         auto* p = static_cast<TParagraphDialog*>(d);
         p->LineSpacing->setCurrentIndex(int(EditorOperations::LineSpacing::Multiple));
         p->LineValue->setText(QStringLiteral("40"));
       },
       "Множитель"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    messages.clear();
    Select(2, 25);
    // OK is pressed, the dialog refuses the value, and the error reporter collects the report.
    AnswerWith(c.fill);
    Act(c.action)->trigger();
    // Exactly one report per bad value, and the document keeps its HTML.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.message))) << messages[0].toStdString();
    EXPECT_EQ(editor->Document()->toHtml(), before);
  }
}

TEST_F(FormatDialogs, DialogsStartFromTheCaretsFormat) {
  const double dpi = editor->Geometry().dpi;
  // A bare caret inside "абзац". The operations below act on the caret's word and paragraph.
  Select(9, 9);
  editor->Operations().SetFontSize(13);
  editor->Operations().SetBold(true);
  // The left indent is 15 mm and the first-line indent 7.5 mm. Below, the dialog must show them
  // back in millimetres.
  editor->Operations().SetIndents(MmToLayout(15, dpi), 0, MmToLayout(7.5, dpi));
  editor->Operations().SetLineSpacing(EditorOperations::LineSpacing::Multiple, 1.25);
  editor->Operations().ToggleList(QTextListFormat::ListUpperRoman);
  Select(9, 9);
  int checked = 0;
  Answers().commandDialog = [&](QDialog* dialog) {
    if (auto* f = qobject_cast<TFontDialog*>(dialog)) {
      EXPECT_EQ(f->Size->currentText(), QStringLiteral("13"));
      // Row 2 here is bold without italic. Character 9 was never underlined, so Underline must be
      // unchecked.
      EXPECT_EQ(f->Style->currentRow(), 2);
      EXPECT_FALSE(f->Underline->isChecked());
    } else if (auto* p = qobject_cast<TParagraphDialog*>(dialog)) {
      // Numbers are shown in the current locale's form, so the expected text is formatted the same
      // way.
      EXPECT_EQ(p->LeftIndent->text(), QLocale().toString(15));
      EXPECT_EQ(p->FirstIndent->text(), QLocale().toString(7.5));
      EXPECT_EQ(p->LineSpacing->currentIndex(), int(EditorOperations::LineSpacing::Multiple));
      EXPECT_EQ(p->LineValue->text(), QLocale().toString(1.25));
    } else if (auto* b = qobject_cast<TBulletsDialog*>(dialog)) {
      EXPECT_EQ(b->Styles->currentItem()->text(), QStringLiteral("I.  II.  III."));
    }
    ++checked;
    // Every dialog is cancelled, so only its starting values are checked.
    return int(QDialog::Rejected);
  };
  for (const char* action : {"format_font_standard", "format_paragraph", "format_bullets_numbering"})
    Act(action)->trigger();
  // Three means each of the font, paragraph and list dialogs was shown once.
  EXPECT_EQ(checked, 3);
}

TEST_F(FormatDialogs, PropertiesAreOneUndoStepKeptInTheFileAndExported) {
  // The comments hold <, > and &, so the HTML export must escape them.
  const DocumentInfo info{QStringLiteral("Отчёт о лете 7533"), QStringLiteral("Велеслав"),
                          QStringLiteral("Для чтения вслух <без сокращений> & с примечаниями")};
  Answers().commandDialog = [](QDialog*) { return int(QDialog::Rejected); };
  Act("format_document_properties")->trigger();
  // Cancel leaves the document with empty properties.
  EXPECT_EQ(DocumentInfoOf(editor->Document()), DocumentInfo{});
  AnswerWith([&info](QDialog* d) {
    auto* p = static_cast<TPropertiesDialog*>(d);
    p->Title->setText(info.title);
    // The author is typed with leading spaces, yet the stored author must equal `info`, without
    // them.
    p->Author->setText(QStringLiteral("  ") + info.author);
    p->Comments->setPlainText(info.comments);
  });
  Act("format_document_properties")->trigger();
  EXPECT_EQ(DocumentInfoOf(editor->Document()), info);
  editor->Undo();
  EXPECT_EQ(DocumentInfoOf(editor->Document()), DocumentInfo{});
  // Setting the properties is a single undo step, and Redo brings them back.
  EXPECT_FALSE(editor->Document()->isUndoAvailable());
  editor->Redo();
  EXPECT_EQ(DocumentInfoOf(editor->Document()), info);

  // The native file keeps them; HTML, ODT and PDF carry them.
  const QByteArray native = EncodeFromEditor(editor, DocumentFormat::Native, QStringLiteral("файл"));
  // A separate editor reads the native bytes back, so the properties must come from the file and
  // not from the source document.
  PagedEditor reader;
  DocumentProperties read;
  ReadNative(native, reader.Document(), &read);
  EXPECT_EQ(DocumentInfoOf(reader.Document()), info);
  const QString html = QString::fromUtf8(EncodeFromEditor(editor, DocumentFormat::Html, QStringLiteral("файл")));
  EXPECT_TRUE(html.contains(QStringLiteral("<title>Отчёт о лете 7533</title>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<meta name=\"author\" content=\"Велеслав\" />")));
  EXPECT_TRUE(html.contains(QStringLiteral("content=\"Для чтения вслух &lt;без сокращений&gt; &amp; с примечаниями\"")));
  const QByteArray pdf = EncodeFromEditor(editor, DocumentFormat::Pdf, QStringLiteral("файл"));
  // The PDF carries the author inside an XMP `rdf:li` element.
  EXPECT_TRUE(pdf.contains("<rdf:li>" + info.author.toUtf8() + "</rdf:li>"));
  // RTF carries them too, and its reader reads them back, lines of the comments included.
  const DocumentInfo lines{info.title, info.author, QStringLiteral("Первая строка {с скобками}\nвторая строка")};
  editor->Operations().ChangeDocumentInfo(lines);
  PagedEditor rtfReader;
  ReadRtf(EncodeFromEditor(editor, DocumentFormat::Rtf, QStringLiteral("файл")), rtfReader.Document(), nullptr);
  EXPECT_EQ(DocumentInfoOf(rtfReader.Document()), lines);
  // Without a title of its own, an export takes the file's name.
  AnswerWith([](QDialog* d) { static_cast<TPropertiesDialog*>(d)->Title->clear(); });
  Act("format_document_properties")->trigger();
  EXPECT_TRUE(QString::fromUtf8(EncodeFromEditor(editor, DocumentFormat::Html, QStringLiteral("файл")))
                  .contains(QStringLiteral("<title>файл</title>")));
}

TEST_F(FormatDialogs, BackgroundPictureIsCheckedAppliedInOneStepPrintedAndKept) {
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("фон.png"));
  // A 40 × 30 tile of one colour, so any pixel it covers can be compared exactly.
  QImage tile(40, 30, QImage::Format_RGB32);
  tile.fill(QColor(250, 200, 120));
  ASSERT_TRUE(tile.save(picture));
  // Text saved under a .png name, which must fail as unreadable rather than as missing.
  const QString text = folder.filePath(QStringLiteral("не рисунок.png"));
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("это не рисунок");
  file.close();
  const QString huge = folder.filePath(QStringLiteral("огромный.png"));
  // One pixel wider than `kMaxPaperPicturePixels` allows, two pixels high.
  ASSERT_TRUE(QImage(kMaxPaperPicturePixels + 1, 2, QImage::Format_RGB32).save(huge));
  const struct {
    QString path;
    const char* message;
  } bad[] = {{folder.filePath(QStringLiteral("нет.png")), "не найден"},
             {text, "Не удалось прочитать рисунок"},
             {huge, "слишком велик"},
             {QString(), "Выберите файл"}};
  // Each bad path must give one report and no picture. It must also leave no undo step.
  for (const auto& b : bad) {
    SCOPED_TRACE(b.message);
    messages.clear();
    AnswerWith([&b](QDialog* d) {
      auto* background = static_cast<TBackgroundDialog*>(d);
      background->WithPicture->setChecked(true);
      background->File->setText(b.path);
    });
    Act("format_background")->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8(b.message))) << messages[0].toStdString();
    EXPECT_EQ(PaperPictureOf(editor->Document()).layout, PictureLayout::None);
    EXPECT_FALSE(editor->Document()->isUndoAvailable());
  }

  messages.clear();
  AnswerWith([&picture](QDialog* d) {
    auto* background = static_cast<TBackgroundDialog*>(d);
    background->WithPicture->setChecked(true);
    background->File->setText(picture);
    // Index 1 is tiled placement.
    background->Placement->setCurrentIndex(1);  // tiled
  });
  Act("format_background")->trigger();
  EXPECT_TRUE(messages.isEmpty());
  const PaperPicture paper = PaperPictureOf(editor->Document());
  EXPECT_EQ(paper.layout, PictureLayout::Tiled);
  EXPECT_EQ(paper.image.size(), tile.size());
  // Tiled from the sheet's corner, so the corner of a printed page shows the picture.
  const PageGeometry& geometry = editor->Geometry();
  // The page is filled black first, so any pixel the picture failed to cover would stay black.
  QImage page(geometry.paper.toSize(), QImage::Format_RGB32);
  page.fill(Qt::black);
  {
    QPainter painter(&page);
    PaintDocumentPage(&painter, editor->Document(), geometry, 0, Qt::white, false);
  }
  // Both the top-left and bottom-right corners show the tile colour. That holds only if tiling
  // starts at the sheet's corner and covers the margins.
  EXPECT_EQ(page.pixelColor(2, 2), QColor(250, 200, 120));
  EXPECT_EQ(page.pixelColor(page.width() - 3, page.height() - 3), QColor(250, 200, 120));
  // The native file keeps it.
  const QByteArray native = EncodeFromEditor(editor, DocumentFormat::Native, QStringLiteral("фон"));
  PagedEditor reader;
  DocumentProperties read;
  // A fresh editor reads the native bytes, so the picture and its layout must come from the file.
  ReadNative(native, reader.Document(), &read);
  EXPECT_EQ(PaperPictureOf(reader.Document()).layout, PictureLayout::Tiled);
  EXPECT_EQ(PaperPictureOf(reader.Document()).image.size(), tile.size());
  // ODT puts it in the package as the page's background, HTML inside the file.
  const auto files = OdtPackageFiles(editor->Document(), PropertiesOf(*editor), QStringLiteral("фон"));
  const std::map<QString, QByteArray> byName(files.begin(), files.end());
  ASSERT_TRUE(byName.count(QStringLiteral("Pictures/paper.png")));
  // The packaged picture must be the same image, checked by the colour of its first pixel.
  EXPECT_EQ(QImage::fromData(byName.at(QStringLiteral("Pictures/paper.png"))).pixelColor(0, 0), QColor(250, 200, 120));
  EXPECT_TRUE(byName.at(QStringLiteral("styles.xml"))
                  .contains("<style:background-image xlink:href=\"Pictures/paper.png\" xlink:type=\"simple\" "
                            "xlink:actuate=\"onLoad\" style:repeat=\"repeat\"/>"));
  EXPECT_TRUE(byName.at(QStringLiteral("META-INF/manifest.xml")).contains("Pictures/paper.png"));
  const QString html = QString::fromUtf8(EncodeFromEditor(editor, DocumentFormat::Html, QStringLiteral("фон")));
  // HTML embeds the picture as a base64 PNG data URL on the body, and tiling becomes
  // `background-repeat: repeat`.
  EXPECT_TRUE(html.contains(QStringLiteral("<body background=\"data:image/png;base64,")));
  EXPECT_TRUE(html.contains(QStringLiteral("body { background-repeat: repeat; }")));
  // One undo step takes it away again; "no picture" does too.
  editor->Undo();
  EXPECT_EQ(PaperPictureOf(editor->Document()).layout, PictureLayout::None);
  EXPECT_FALSE(editor->Document()->isUndoAvailable());
  // Redo restores the picture. Choosing "no picture" in the dialog must then remove it.
  editor->Redo();
  AnswerWith([](QDialog* d) { static_cast<TBackgroundDialog*>(d)->NoPicture->setChecked(true); });
  Act("format_background")->trigger();
  EXPECT_EQ(PaperPictureOf(editor->Document()).layout, PictureLayout::None);
}

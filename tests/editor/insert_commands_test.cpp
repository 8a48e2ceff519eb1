// The Insert menu: each command changes the document as it should and is undone in one step;
// files and pictures that cannot be inserted say why and change nothing; pictures too large are
// refused or scaled without being decoded whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtEndian>
#include <functional>

#include "CommandDialogs.h"
#include "DialogAnswers.h"
#include "EditorActions.h"
#include "EditorOperations.h"
#include "InsertDialogs.h"
#include "PictureFiles.h"
#include "Redact.h"

namespace {

// A PNG file that only declares its size: enough for a reader to ask how large it is.
QByteArray PngHeader(quint32 width, quint32 height) {
  // Bitwise CRC-32 with the reflected polynomial 0xEDB88320, as PNG requires for each chunk,
  // started and finished with all ones.
  auto crc = [](const QByteArray& data) {
    quint32 c = 0xFFFFFFFFu;
    for (char byte : data) {
      c ^= quint8(byte);
      // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
      // XORed in only on odd values, without a branch: c = 1 gives 0 ^ 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  // Each chunk is the body's length as four big-endian bytes, then type and body, then the CRC of
  // type and body together; the length leaves out the type.
  auto chunk = [&](const char* type, const QByteArray& body) {
    QByteArray out(4, 0);
    qToBigEndian<quint32>(quint32(body.size()), out.data());
    const QByteArray typed = QByteArray(type) + body;
    QByteArray sum(4, 0);
    qToBigEndian<quint32>(crc(typed), sum.data());
    return out + typed + sum;
  };
  // IHDR has 13 bytes: width, height, bit depth, colour type, then compression, filter and
  // interlace, which stay zero.
  QByteArray ihdr(13, 0);
  qToBigEndian<quint32>(width, ihdr.data());
  qToBigEndian<quint32>(height, ihdr.data() + 4);
  ihdr[8] = 8;  // bit depth
  ihdr[9] = 6;  // RGBA
  // The IDAT chunk is empty, so the file carries no pixels: a reader can learn the declared size
  // but cannot decode an image from it.
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", {}) + chunk("IEND", {});
}

class InsertCommands : public ::testing::Test {
 public:
  void SetUp() override {
    // Every notice is collected instead of shown, and the file dialog returns `chosen`, so a test
    // picks the file by setting `chosen` before it triggers a command.
    Answers().notice = [this](QWidget*, const QString&, const QString& text) { notices << text; };
    Answers().chooseFile = [this](TRedact*, FileDialogKind, const QString&, QString*) { return chosen; };
    editor = window.ActiveEditor;
    editor->Clear();
    QTextCursor cursor(editor->Document());
    cursor.insertText(QStringLiteral("Первый абзац текста."));
    editor->Format();
    // Clearing the stacks leaves the command under test as the only undo step, which the
    // isUndoAvailable checks rely on.
    editor->Document()->clearUndoRedoStacks();
    // Position 6 lies right after "Первый", so anything inserted lands between that word and the
    // space.
    Caret(6);
  }
  void TearDown() override {
    // Restores the default answers, since these lambdas capture `this` and must not outlive the
    // fixture.
    Answers() = DialogAnswers();
  }
  // Looks the action up by object name; a wrong name gives nullptr, and triggering it then crashes
  // the test.
  QAction* Act(const char* name) { return window.Commands->findChild<QAction*>(QString::fromLatin1(name)); }
  void Caret(int position) {
    QTextCursor cursor(editor->Document());
    cursor.setPosition(position);
    editor->SetTextCursor(cursor);
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
  // Walks every fragment of every block; with no image it returns a default format whose width and
  // height are 0, so size checks fail.
  QTextImageFormat FirstImage() {
    for (QTextBlock b = editor->Document()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) return it.fragment().charFormat().toImageFormat();
    return {};
  }
  // Accepts the next dialog after `fill` filled it in.
  void Answer(std::function<void(QDialog*)> fill) {
    // The answer stays installed for every later dialog until it is replaced or cleared, which is
    // why the case loop resets it.
    Answers().commandDialog = [fill](QDialog* dialog) {
      fill(dialog);
      return int(QDialog::Accepted);
    };
  }
  template <class T>
  static T* Field(QDialog* dialog, const char* name) { return dialog->findChild<T*>(QString::fromLatin1(name)); }

  QTemporaryDir dir;
  TRedact window;
  PagedEditor* editor = nullptr;
  QString chosen;
  QStringList notices;
};

// Unlike PngHeader, this is a complete image that decodes to a solid colour.
QByteArray PngOf(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(40, 120, 200));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return buffer.data();
}

}  // namespace

TEST_F(InsertCommands, EachCommandChangesTheDocumentAndIsUndoneInOneStep) {
  const struct {
    const char* action;
    std::function<void(InsertCommands*)> prepare;
    std::function<bool(InsertCommands*)> applied;
  } cases[] = {
      {"insert_file", [](auto* t) { t->chosen = t->Write("part.txt", "вставленный текст\nи вторая строка"); },
       [](auto* t) {
         // The file's text, including its line break, goes in at position 6, between "Первый" and
         // " абзац".
         return t->editor->Document()->toPlainText().startsWith("Первыйвставленный текст\nи вторая строка абзац");
       }},
      {"insert_picture",
       [](auto* t) {
         t->chosen = t->Write("blue.png", PngOf({40, 20}));
         // Only the width is set, to 80 for a 40×20 picture; the expected height of 40 shows the
         // 2:1 proportion is kept.
         t->Answer([](QDialog* d) { Field<QSpinBox>(d, "width")->setValue(80); });
       },
       [](auto* t) { return t->FirstImage().width() == 80 && t->FirstImage().height() == 40; }},
      {"insert_picture",
       [](auto* t) {
         t->chosen = t->Write("drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='10'>"
                                             "<rect width='30' height='10' fill='red'/></svg>");
         // The dialog is accepted unchanged, so the size is the SVG's own width and height, 30×10.
         t->Answer([](QDialog*) {});
       },
       [](auto* t) { return t->FirstImage().width() == 30 && t->FirstImage().height() == 10; }},
      {"insert_horizontal_line",
       {},
       [](auto* t) {
         QTextDocument* d = t->editor->Document();
         // The rule splits the paragraph at the caret: "Первый", then a block carrying the rule,
         // then the rest, where the caret ends up.
         return d->blockCount() == 3 && d->findBlockByNumber(0).text() == "Первый" &&
                d->findBlockByNumber(1).blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) &&
                !d->findBlockByNumber(2).blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) &&
                t->editor->TextCursor().block() == d->findBlockByNumber(2);
       }},
      {"insert_hyperlink",
       [](auto* t) {
         t->Answer([](QDialog* d) {
           Field<QLineEdit>(d, "text")->setText("сайт");
           // The surrounding spaces must be trimmed from the stored address.
           Field<QLineEdit>(d, "address")->setText(" https://example.org/ ");
         });
       },
       [](auto* t) {
         QString text, address;
         // The link text "сайт" sits at positions 6 to 10, so position 8 is inside it.
         t->Caret(8);
         return t->editor->Operations().LinkAtCaret(&text, &address) && text == "сайт" &&
                address == "https://example.org/";
       }},
      {"insert_symbol",
       [](auto* t) {
         t->Answer([](QDialog* d) {
           auto* symbols = static_cast<TSymbolDialog*>(d);
           symbols->Block()->setCurrentIndex(0);
           symbols->Choose(QString(QChar(0x0483)));
         });
       },
       [](auto* t) {
         // The symbol keeps the font at the caret: the dialog's list shows a substitute when the
         // caret's font is not installed, and that must not reach the text.
         QTextCursor before(t->editor->Document()), symbol(t->editor->Document());
         // The character format at a position belongs to the character before it, so 6 gives the
         // text's format and 7 gives the inserted symbol's.
         before.setPosition(6);
         symbol.setPosition(7);
         return t->editor->Document()->toPlainText() == QString("Первый") + QChar(0x0483) + " абзац текста." &&
                TSymbolDialog::Recent().value(0) == QString(QChar(0x0483)) &&
                symbol.charFormat().fontFamilies() == before.charFormat().fontFamilies();
       }},
  };
  // The HTML is compared after each undo, which catches format changes as well as text changes.
  const QString before = editor->Document()->toHtml();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // The caret is placed again because undo may leave it somewhere else.
    Caret(6);
    if (c.prepare) c.prepare(this);
    Act(c.action)->trigger();
    EXPECT_TRUE(c.applied(this));
    EXPECT_TRUE(notices.isEmpty()) << notices.join(' ').toStdString();
    editor->Undo();
    EXPECT_EQ(editor->Document()->toHtml(), before);
    // A single undo must empty the stack, which proves the command made exactly one step.
    EXPECT_FALSE(editor->Document()->isUndoAvailable());
    // Cases without a dialog must not reuse the previous case's answer.
    Answers().commandDialog = {};
  }
}

TEST_F(InsertCommands, AHyperlinkUnderTheCaretIsEditedInPlace) {
  // "старая" is inserted at 6 and covers 6 to 12, so caret 8 is inside the link.
  editor->Operations().InsertHyperlink(QStringLiteral("старая"), QStringLiteral("http://old.example/"));
  Caret(8);
  Answer([](QDialog* d) {
    EXPECT_EQ(Field<QLineEdit>(d, "text")->text(), "старая");
    EXPECT_EQ(Field<QLineEdit>(d, "address")->text(), "http://old.example/");
    Field<QLineEdit>(d, "text")->setText("новая");
    Field<QLineEdit>(d, "address")->setText("mailto:me@example.org");
  });
  Act("insert_hyperlink")->trigger();
  // The old link text is replaced where it stands, not inserted beside it.
  EXPECT_EQ(editor->Document()->toPlainText(), "Первыйновая абзац текста.");
  QString text, address;
  Caret(9);
  ASSERT_TRUE(editor->Operations().LinkAtCaret(&text, &address));
  EXPECT_EQ(text, "новая");
  EXPECT_EQ(address, "mailto:me@example.org");
}

TEST_F(InsertCommands, FilesThatCannotBeInsertedSayWhyAndChangeNothing) {
  const struct {
    const char* action;
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"insert_picture", "notes.png", "это не рисунок, а текст"},
      {"insert_picture", "huge.png", PngHeader(20000, 20000)},
      {"insert_picture", "outside.svg", "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
                                        "<image xlink:href='/etc/passwd.png' width='5' height='5'/></svg>"},
      {"insert_picture", "missing.png", {}},
      {"insert_file", "missing.rtf", {}},
  };
  const QString before = editor->Document()->toHtml();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases without bytes are never written, so `chosen` names a file that does not exist.
    chosen = c.bytes.isEmpty() ? dir.filePath(QString::fromLatin1(c.name)) : Write(QString::fromLatin1(c.name), c.bytes);
    Act(c.action)->trigger();
    // Each refused file must give exactly one notice and leave the HTML unchanged.
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(editor->Document()->toHtml(), before);
    notices.clear();
  }
}

TEST(PictureFiles, LargePicturesAreRefusedOrScaledWithoutDecodingThemWhole) {
  QString error;
  // Only the declared 20000×20000 size is read from the header, and the message must name it.
  EXPECT_TRUE(ReadPictureBytes(PngHeader(20000, 20000), "huge.png", &error).isNull());
  EXPECT_TRUE(error.contains("20000")) << error.toStdString();
  // Wider than the document keeps, within the pixel limit: scaled to the longest side kept.
  const QImage wide = ReadPictureBytes(PngOf({picturefiles::kMaxSide * 2, 10}), "wide.png", &error);
  EXPECT_EQ(wide.width(), picturefiles::kMaxSide);
  // A JPEG is decoded straight at the smaller size.
  QImage big(4400, 1000, QImage::Format_RGB32);
  big.fill(Qt::darkGreen);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  big.save(&buffer, "JPEG", 30);
  // Releases the source pixels, so that only the reader's own decoding remains.
  big = QImage();
  const QImage jpeg = ReadPictureBytes(buffer.data(), "big.jpg", &error);
  EXPECT_EQ(jpeg.width(), picturefiles::kMaxSide);
  // 909 is the height at the reduced width with the 4400:1000 proportion kept, rounded down.
  EXPECT_EQ(jpeg.height(), 909);
}

TEST_F(InsertCommands, TheInsertMenuHoldsItsCommandsInOrder) {
  QStringList names;
  // The names are taken in menu order; a separator would add an empty name and break the joined
  // string.
  for (QAction* action : window.findChild<QMenu*>("mitInsert")->actions()) names << action->objectName();
  EXPECT_EQ(names.join(' '), "insert_file insert_picture insert_horizontal_line insert_hyperlink insert_symbol");
}

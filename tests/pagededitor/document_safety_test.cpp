// Documents that cannot harm: crafted native files are refused with a Russian message and leave
// the open document as it was, HTML tables nested past the limit are taken apart, numbers are held to their ranges, the limits hold at their edges,
// a full disk is reported in Russian words, and a mail link carries no more than a mail.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrlQuery>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>

#include "crafted_native.h"
#include "DocumentFormats.h"
#include "EditorFiles.h"
#include "HtmlListStarts.h"
#include "ListMarkers.h"
#include "NativeLimits.h"
#include "PagedEditor.h"
#include "PaperPicture.h"
#include "ParagraphBorders.h"
#include "RtfFormat.h"
#include "SafeDocument.h"

namespace {

using namespace crafted;
using F = QTextFormat;

// Not-a-number and infinity go into length, spacing, font and page values, where the hostile list
// expects each to be refused as damage.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds a native file holding one 1 x 1 table whose table format carries `properties`, with the
// single cell entry {0, 0}, so that only the table format can make the file bad.
QByteArray TableWith(Properties properties) {
  return Writer().Table(TableFormat(std::move(properties)), 1, 1, {{0, 0}}).Bytes();
}

// `count` tables of 100 x 100 cells, one after another.
QByteArray HundredSquareTables(int count) {
  // Each Grid(100, 100) call adds another full table. With count 3 the file holds 30,000 cells,
  // and the hostile list expects that to be refused under the limit for all tables together,
  // although each table alone is within its own limit.
  Writer writer;
  for (int i = 0; i < count; ++i) writer.Grid(100, 100);
  return writer.Bytes();
}

// One paragraph of text whose run carries `properties` as its character format, with a default
// paragraph format, so a bad value can sit only in the run.
QByteArray RunWith(Properties properties) {
  return Writer().Paragraph(QStringLiteral("текст"), CharFormat(std::move(properties))).Bytes();
}

// One paragraph with a default character format and `properties` as its block format, so a bad
// value can sit only in the paragraph.
QByteArray ParagraphWith(Properties properties) {
  return Writer().Paragraph(QStringLiteral("текст"), CharFormat(), BlockFormat(std::move(properties)))
      .Bytes();
}

// One paragraph in a numbered list of the given list format properties.
QByteArray ListWith(Properties properties) {
  // The decimal style is added after the caller's properties so every list built here is numbered.
  // The Writer gets this one list format, and the paragraph passes 0 as its last argument to refer
  // to that list.
  properties.push_back({F::ListStyle, int(QTextListFormat::ListDecimal)});
  return Writer({{F::ListFormat, std::move(properties)}})
      .Paragraph(QStringLiteral("пункт"), CharFormat(), BlockFormat(), 0)
      .Bytes();
}

// One crafted native file: `name` labels failures in the test output, and `bytes` is what gets
// read.
struct Hostile {
  const char* name;
  QByteArray bytes;
  const char* says;  // a part of the message
};

// Most entries expect the generic damage message. The entries that break a size or depth limit
// expect a message naming that limit instead. The 2^31 - 1 rows case expects the 100 × 100
// message, so an absurd row count must be caught by the size check and not by anything else.
std::vector<Hostile> HostileFiles() {
  const char* damaged = "повреждён";
  return {
      {"table format is a character format",
       Writer().Table(CharFormat(), 1, 1, {{0, 0}}).Bytes(), damaged},
      {"table format without the table mark", Writer().Table(FrameFormat(), 1, 1, {{0, 0}}).Bytes(),
       damaged},
      {"table format marked as a picture",
       Writer().Table({F::FrameFormat, {{F::ObjectType, int(F::ImageObject)}}}, 1, 1, {{0, 0}}).Bytes(),
       damaged},
      {"frame format is a paragraph format",
       Writer().Frame(BlockFormat(), [](Writer& w) { w.Paragraph(QStringLiteral("а")); }).Bytes(),
       damaged},
      {"frame format is a table format",
       Writer().Frame(TableFormat(), [](Writer& w) { w.Paragraph(QStringLiteral("а")); }).Bytes(),
       damaged},
      {"list format is a character format",
       Writer({CharFormat()}).Paragraph(QStringLiteral("пункт"), CharFormat(), BlockFormat(), 0).Bytes(),
       damaged},
      {"paragraph format carries an object mark", ParagraphWith({{F::ObjectType, 2}}), damaged},
      {"cell row plus span overflows",
       Writer().Table(TableFormat(), 2, 2, {{0x7fffff00, 0, 0x200, 1}}).Bytes(), damaged},
      {"cell column plus span overflows",
       Writer().Table(TableFormat(), 2, 2, {{0, 0x7fffff00, 1, 0x200}}).Bytes(), damaged},
      {"two cells cover one place",
       Writer().Table(TableFormat(), 2, 2, {{0, 0, 2, 2}, {1, 1}}).Bytes(), damaged},
      {"more cells than the grid", Writer().Table(TableFormat(), 1, 1, {{0, 0}, {0, 0}}).Bytes(),
       damaged},
      {"length kind outside its enumeration", TableWith({{F::FrameWidth, Length{7, 100}}}), damaged},
      {"length of NaN", TableWith({{F::FrameWidth, Length{1, kNaN}}}), damaged},
      {"cell spacing of 1e15", TableWith({{F::TableCellSpacing, 1e15}}), damaged},
      {"cell padding of -1e15", TableWith({{F::TableCellPadding, -1e15}}), damaged},
      {"cell padding of NaN", TableWith({{F::TableCellPadding, kNaN}}), damaged},
      {"frame margin of infinity", TableWith({{F::FrameMargin, kInf}}), damaged},
      {"font of a million points", RunWith({{F::FontPointSize, 1e6}}), damaged},
      {"font weight of zero", RunWith({{F::FontWeight, 0}}), damaged},
      {"letter spacing of NaN", RunWith({{F::FontLetterSpacing, kNaN}}), damaged},
      {"picture a million pixels wide",
       RunWith({{F::ObjectType, int(F::ImageObject)}, {F::ImageWidth, 1e6}}), damaged},
      {"a run marked as a table", RunWith({{F::ObjectType, int(F::TableObject)}}), damaged},
      {"indent of a billion steps", ParagraphWith({{F::BlockIndent, 1000000000}}), damaged},
      {"margin of 1e300", ParagraphWith({{F::BlockLeftMargin, 1e300}}), damaged},
      {"paragraph break inside a run",
       Writer().Paragraph(QStringLiteral("а") + QChar::ParagraphSeparator + QStringLiteral("б")).Bytes(),
       damaged},
      {"frame mark inside a run",
       Writer().Paragraph(QStringLiteral("а") + QChar(0xfdd0)).Bytes(), damaged},
      {"page header of NaN", Writer({}, kNaN).Paragraph(QStringLiteral("а")).Bytes(), damaged},
      {"page header below the page", Writer({}, 1e9).Paragraph(QStringLiteral("а")).Bytes(), damaged},
      {"tables nested nine deep", Writer().Nested(9).Bytes(), "глубже 8 уровней"},
      {"font families claiming 2^31 - 1 names", RunWith({{F::FontFamilies, StringsClaim{0x7fffffff}}}),
       damaged},
      {"font families claiming 2^32 - 2 names", RunWith({{F::FontFamilies, StringsClaim{0xfffffffe}}}),
       damaged},
      {"table of 101 x 100 cells", Writer().Table(TableFormat(), 101, 100, {}).Bytes(),
       "100 × 100"},
      {"three tables of 100 x 100 cells", HundredSquareTables(3), "во всех таблицах"},
      {"table of 1001 columns", Writer().Table(TableFormat(), 1, 1001, {}).Bytes(),
       "1000 столбцов"},
      {"table of 2^31 - 1 rows", Writer().Table(TableFormat(), 0x7fffffff, 0x7fffffff, {}).Bytes(),
       "100 × 100"},
  };
}

}  // namespace

// Each hostile file must fail twice: read into a fresh document, and loaded from disk into an
// editor that already holds modified text. After each failure the editor's text, page setup and
// modified flag must match what they were before.
TEST(NativeSafetyTest, CraftedFilesAreRefusedAndTheOpenDocumentStays) {
  QTemporaryDir dir;
  PagedEditor editor;
  editor.AddNL(QStringLiteral("Прежний текст, который нельзя потерять"), 0, 0);
  editor.Format();
  // The flag is set so the loop can check that a refused load leaves it set, not cleared as a
  // fresh open would.
  editor.SetModified(true);
  // The HTML and page setup are taken before any load so that every iteration compares against the
  // same untouched state.
  const QString html = editor.Document()->toHtml();
  const PageSetup page = editor.Page();
  for (const Hostile& file : HostileFiles()) {
    // A separate document checks that the reader alone throws, apart from any handling the
    // editor's loader adds.
    SafeTextDocument alone;
    EXPECT_THROW(ReadNative(file.bytes, &alone, nullptr), DocumentError) << file.name;

    // The same path is overwritten on every iteration, so each load sees only the current hostile
    // bytes.
    const QString path = dir.filePath(QStringLiteral("чужой.rvd"));
    SaveFileAtomically(path, file.bytes);
    try {
      // When the load returns normally, the failure is recorded. Any exception other than
      // DocumentError escapes the catch and fails the whole test.
      LoadIntoEditor(&editor, path, DocumentFormat::Native);
      ADD_FAILURE() << file.name << ": opened";
    } catch (const DocumentError& error) {
      // The fragment is UTF-8 text, so it is converted before the search. Matching part of the
      // message lets the wording around it change.
      EXPECT_TRUE(error.Message().contains(QString::fromUtf8(file.says)))
          << file.name << ": " << error.what();
    }
    EXPECT_EQ(editor.Document()->toHtml(), html) << file.name;
    EXPECT_EQ(editor.Page(), page) << file.name;
    EXPECT_TRUE(editor.IsModified()) << file.name;
  }
}

// Each value placed exactly at its limit must open, and the same value nudged just past the limit
// must be refused. Together the two lists pin each bound from both sides.
TEST(NativeSafetyTest, LimitsHoldAtTheirEdges) {
  const std::pair<const char*, QByteArray> opening[] = {
      {"tables nested eight deep", Writer().Nested(8).Bytes()},
      {"table of 1000 columns", Writer().Grid(1, 1000).Bytes()},
      {"table of 10 x 1000 cells, all merged",
       Writer().Table(TableFormat(), 10, 1000, {{0, 0, 10, 1000}}).Bytes()},
      {"spacing, padding and border at the limit",
       TableWith({{F::TableCellSpacing, native::kMaxSpace},
                  {F::TableCellPadding, native::kMaxSpace},
                  {F::FrameBorder, native::kMaxSpace}})},
      {"frame width at the limit", TableWith({{F::FrameWidth, Length{1, native::kMaxExtent}}})},
      {"font at the limit", RunWith({{F::FontPointSize, native::kMaxFontSize}})},
      {"negative first line indent", ParagraphWith({{F::TextIndent, -native::kMaxSpace}})},
      {"indent steps at the limit", ParagraphWith({{F::BlockIndent, native::kMaxIndentSteps}})},
      {"paragraph box at its limits",
       ParagraphWith({{RichProperty::BorderSides, int(kBorderAll)},
                      {RichProperty::BorderWidth, ParagraphBorders::kMaxWidth},
                      {RichProperty::BorderPadding, ParagraphBorders::kMaxPadding},
                      {RichProperty::BorderRoom, native::kMaxSpace}})},
      {"list starting at the largest number", ListWith({{RichProperty::ListStart, kMaxListStart}})},
  };
  // Every edge case gets a fresh editor and folder, so one file cannot affect the next.
  for (const auto& [name, bytes] : opening) {
    PagedEditor editor;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("край.rvd"));
    SaveFileAtomically(path, bytes);
    EXPECT_NO_THROW(LoadIntoEditor(&editor, path, DocumentFormat::Native)) << name;
    // Having at least one page shows that layout finished on the file, not only that parsing did.
    EXPECT_GE(editor.PageCount(), 1) << name;
  }
  // Besides values just past a bound, the list refuses a box border of zero width and list starts
  // of 0, 5.0 and "5". A list start must therefore be a whole number stored as an integer and at
  // least 1. A fully merged 10 x 1000 table opens, while a 91 x 1000 one is refused.
  const std::pair<const char*, QByteArray> refused[] = {
      {"spacing just beyond", TableWith({{F::TableCellSpacing, native::kMaxSpace + 0.5}})},
      {"frame width just beyond", TableWith({{F::FrameWidth, Length{1, native::kMaxExtent + 1}}})},
      {"font just beyond", RunWith({{F::FontPointSize, native::kMaxFontSize + 0.5}})},
      {"indent steps just beyond", ParagraphWith({{F::BlockIndent, native::kMaxIndentSteps + 1}})},
      {"box sides beyond the four", ParagraphWith({{RichProperty::BorderSides, 16}})},
      {"box line too thick", ParagraphWith({{RichProperty::BorderWidth, ParagraphBorders::kMaxWidth + 0.5}})},
      {"box line of no width", ParagraphWith({{RichProperty::BorderWidth, 0.0}})},
      {"box padding beyond", ParagraphWith({{RichProperty::BorderPadding, ParagraphBorders::kMaxPadding + 1}})},
      {"list starting at 0", ListWith({{RichProperty::ListStart, 0}})},
      {"list starting beyond", ListWith({{RichProperty::ListStart, kMaxListStart + 1}})},
      {"list start as a fraction", ListWith({{RichProperty::ListStart, 5.0}})},
      {"list start as text", ListWith({{RichProperty::ListStart, QStringLiteral("5")}})},
      {"table of 91 x 1000 cells, all merged",
       Writer().Table(TableFormat(), 91, 1000, {{0, 0, 91, 1000}}).Bytes()},
  };
  // Only the reader is checked here; the editor path is already covered for refused files by the
  // test above.
  for (const auto& [name, bytes] : refused) {
    SafeTextDocument document;
    EXPECT_THROW(ReadNative(bytes, &document, nullptr), DocumentError) << name;
  }
}

TEST(NativeSafetyTest, WhatCannotBeOpenedAgainIsNotSaved) {
  // Nine tables deep is one too many; the save says so instead of writing an unreadable file.
  SafeTextDocument deep;
  // Each pass inserts a 1 x 1 table at the cursor and moves the cursor into its only cell. After
  // kMaxNesting + 1 passes the tables lie one level deeper than the limit allows.
  QTextCursor cursor(&deep);
  for (int level = 0; level < native::kMaxNesting + 1; ++level)
    cursor = cursor.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition();
  try {
    // Reaching the next line means the writer produced bytes for a document it could not read
    // back.
    WriteNative(&deep, DocumentProperties());
    ADD_FAILURE() << "saved";
  } catch (const DocumentError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("не сохранён"))) << error.what();
  }
  // Stray numbers of a pasted page are saved within the limits, and the file opens.
  SafeTextDocument pasted;
  // The pasted HTML carries a cell spacing of 1e15, negative padding, a 100000 pt font and huge
  // margins and indent. The writer must clamp these into range instead of refusing the save.
  QTextCursor(&pasted).insertHtml(QStringLiteral(
      "<table cellspacing=\"1000000000000000\" cellpadding=\"-5\" width=\"900000\">"
      "<tr><td style=\"padding: 1e15px\"><span style=\"font-size: 100000pt\">а</span></td></tr>"
      "</table><p style=\"margin-left: 999999999px; text-indent: -1e12px\">б</p>"));
  const QByteArray saved = WriteNative(&pasted, DocumentProperties());
  SafeTextDocument reopened;
  // The saved bytes must pass every check the reader makes.
  ASSERT_NO_THROW(ReadNative(saved, &reopened, nullptr));
  // Writing the reopened document must give the same bytes, so clamped values are stable across a
  // further save and load.
  EXPECT_EQ(WriteNative(&reopened, DocumentProperties()), saved);
}

// qt_error_string gives the system's own text for each errno. FileErrorInRussian must map that
// text to the Russian phrase, and pass any text it does not know through unchanged.
TEST(FileErrorTest, SystemReasonsAreGivenInRussianWords) {
  const std::pair<int, const char*> reasons[] = {
      {ENOSPC, "на диске нет свободного места"},
      {EDQUOT, "исчерпана дисковая квота"},
      {EROFS, "диск доступен только для чтения"},
      {EACCES, "нет прав на запись в это место"},
  };
  for (const auto& [code, words] : reasons)
    EXPECT_EQ(FileErrorInRussian(qt_error_string(code)), QString::fromUtf8(words)) << code;
  EXPECT_EQ(FileErrorInRussian(QStringLiteral("что-то иное")), QStringLiteral("что-то иное"));
}

// A missing file and a file in a missing folder give the same reason. A path that is a folder
// gives its own reason.
TEST(FileErrorTest, AFileThatCannotBeReadIsExplainedInRussian) {
  QTemporaryDir dir;
  const struct {
    QString path;
    const char* reason;
  } cases[] = {
      {dir.filePath(QStringLiteral("нет такого.rvd")), "такого файла нет"},
      {dir.filePath(QStringLiteral("нет папки/отчёт.rvd")), "такого файла нет"},
      {dir.path(), "по этому пути находится папка"},
  };
  for (const auto& c : cases) {
    // The message stays empty when no exception is thrown, so the check below then fails instead
    // of passing silently.
    QString message;
    try {
      ReadFileBytes(c.path);
    } catch (const DocumentError& error) {
      message = error.Message();
    }
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
    // The file's own name aside, the message has no English words of the system in it.
    EXPECT_FALSE(message.section(u'»', 1).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << message.toStdString();
  }
}

TEST(FileErrorTest, AFailedWriteSaysWhyNotThatItWasCancelled) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("отчёт.rvd"));
  // The earlier content is written first, so a failed save can be shown to leave it in place.
  SaveFileAtomically(path, "прежнее");
  // A file size limit makes the write fail for real, as a full disk does.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the test
  // process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // No room at all, and room for part of the file: the write stops at once or half way.
  for (const rlim_t room : {rlim_t(0), rlim_t(4096)}) {
    // Only the soft limit is lowered, so the old limit can be set back afterwards without extra
    // privileges.
    rlimit small = old;
    small.rlim_cur = room;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
      // 64 KiB is larger than both 0 and 4096 bytes, so the write fails in both rounds: at its
      // first byte, or part way through.
      SaveFileAtomically(path, QByteArray(64 * 1024, 'x'));
    } catch (const DocumentError& error) {
      message = error.Message();
    }
    // The limit is restored before any check, so that ReadFileBytes and the rest of the run work
    // under the normal limit.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(message.contains(QStringLiteral("файл больше, чем разрешено системой")))
        << room << ": " << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("cancel"), Qt::CaseInsensitive)) << room;
    // The failed save must leave the earlier content readable and unchanged.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("прежнее")) << room;
    // The folder must hold only the target file, so no partly written temporary file is left
    // behind after the failure.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("отчёт.rvd")});
  }
  std::signal(SIGXFSZ, oldHandler);
}

// Only a plain address with subject and body parts may be passed on. The to, cc, bcc and
// attachment parts are dropped. The scheme and key names are lowercased while the address keeps
// its case, and a non-ASCII domain is allowed. Several recipients, an encoded bracket, an empty
// address, a space, an encoded line break or a path is refused outright.
TEST(MailLinkTest, OnlyThePlainRecipientSubjectAndBodyReachTheMailProgram) {
  struct Case {
    const char* address;
    const char* opened;  // nullptr: not opened at all
  };
  const Case cases[] = {
      {"mailto:a@b.c?attach=/etc/passwd", "mailto:a@b.c"},
      {"mailto:a@b.c?to=evil@x.y&cc=x@y.z&bcc=z@y.x&attachment=~/.ssh/id_rsa", "mailto:a@b.c"},
      {"mailto:a@b.c?subject=%D0%9B%D0%B5%D1%82%D0%BE&body=%D1%80%D0%B0%D0%B7%20%26%20%D0%B4%D0%B2%D0%B0&attach=x",
       "mailto:a@b.c?subject=%D0%9B%D0%B5%D1%82%D0%BE&body=%D1%80%D0%B0%D0%B7%20%26%20%D0%B4%D0%B2%D0%B0"},
      {"MAILTO:Ivan.Petrov@Example.org?SUBJECT=hi", "mailto:Ivan.Petrov@Example.org?subject=hi"},
      {"mailto:ivan@почта.рф", "mailto:ivan@почта.рф"},
      {"mailto:a@b.c,evil@x.y", nullptr},
      {"mailto:%3Ca@b.c%3E", nullptr},
      {"mailto:?to=a@b.c", nullptr},
      {"mailto:a b@c.d", nullptr},
      {"mailto:a@b.c%0Abcc:evil@x.y", nullptr},
      {"mailto:/etc/passwd", nullptr},
  };
  std::vector<QUrl> opened;
  int blocked = 0;
  // The opener is replaced with one that records each URL and reports success, so nothing reaches
  // a real mail program. The old opener is kept for restoring.
  const LinkOpener oldOpener = SetLinkOpener([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  // The notifier only counts refusals; the null widget in FollowLink is passed through to it
  // unused.
  const BlockedLinkNotifier oldNotifier =
      SetBlockedLinkNotifier([&](QWidget*, const QString&) { ++blocked; });
  for (const Case& c : cases) {
    opened.clear();
    blocked = 0;
    const QString address = QString::fromUtf8(c.address);
    // FollowLink's return value must say whether the link was opened.
    EXPECT_EQ(FollowLink(nullptr, address), c.opened != nullptr) << c.address;
    if (c.opened) {
      ASSERT_EQ(opened.size(), 1u) << c.address;
      // Comparing as QUrl lets the percent-encoded subject and body match in the form QUrl
      // normalises them to.
      EXPECT_EQ(opened[0], QUrl(QString::fromUtf8(c.opened))) << opened[0].toString().toStdString();
      EXPECT_EQ(blocked, 0) << c.address;
    } else {
      EXPECT_TRUE(opened.empty()) << c.address;
      EXPECT_EQ(blocked, 1) << c.address;
    }
  }
  // Restoring both hooks keeps the recorders, which capture locals of this test, out of later
  // tests.
  SetLinkOpener(oldOpener);
  SetBlockedLinkNotifier(oldNotifier);
}

namespace {

// How many tables and frames lie in one another at the deepest.
int Nesting(QTextFrame* frame) {
  // Depth is counted from the frame's children: a frame with none gives 0, and each child adds one
  // to its own deepest chain. A table inside a table's cell is a child frame, so root → table →
  // table gives 2.
  int deepest = 0;
  for (QTextFrame* child : frame->childFrames()) deepest = std::max(deepest, 1 + Nesting(child));
  return deepest;
}

}  // namespace

// Tables in tables, 30 deep and never closed, as a paste, an inserted file or a picture's page
// would bring them: Qt's reader and layout would take minutes (time grows tenfold every few
// levels); the tables past the eighth level are taken apart and their text stays.
TEST(HtmlSafetyTest, TablesNestedPastTheLimitAreTakenApart) {
  QString html;
  // Each level opens a table, row and cell and never closes them. The result is 30 levels deep,
  // each with its own numbered text.
  for (int level = 1; level <= 30; ++level) html += QStringLiteral("<table><tr><td>уровень %1 ").arg(level);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("вложенные.html"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(html.toUtf8());
  file.close();
  // Both ways reach the editor from HTML, and each must cut the depth the same way.
  const std::pair<const char*, std::function<void(PagedEditor&)>> ways[] = {
      {"paste", [&](PagedEditor& editor) {
         QMimeData data;
         data.setHtml(html);
         editor.InsertMimeData(&data);
       }},
      {"insert file", [&](PagedEditor& editor) { InsertFileIntoEditor(&editor, path); }},
  };
  for (const auto& [way, insert] : ways) {
    SCOPED_TRACE(way);
    PagedEditor editor;
    insert(editor);
    // Tables past the limit are taken apart, but the first kMaxNesting levels must remain as
    // tables.
    EXPECT_EQ(Nesting(editor.Document()->rootFrame()), native::kMaxNesting);
    const QString text = editor.Document()->toPlainText();
    // Levels 1 and 8 stay inside tables, while 9 and 30 are taken apart. The text of all four must
    // still be present.
    for (const int level : {1, 8, 9, 30}) EXPECT_TRUE(text.contains(QStringLiteral("уровень %1 ").arg(level))) << level;
  }
  // Tables within the limit stay as they are.
  EXPECT_EQ(WithTablesNestedAtMost(QStringLiteral("<table><tr><td><table><tr><td>а</td></tr></table></td></tr></table>"), 2),
            QStringLiteral("<table><tr><td><table><tr><td>а</td></tr></table></td></tr></table>"));
  // With a limit of 1, the inner table is removed and its cell text "а" is moved into the outer
  // cell.
  EXPECT_EQ(WithTablesNestedAtMost(QStringLiteral("<table><tr><td><table><tr><td>а</td></tr></table></td></tr></table>"), 1),
            QStringLiteral("<table><tr><td>а</td></tr></table>"));
}

namespace {

// Whether `bytes`, written in `format`, carry a picture of their own.
bool HoldsAPicture(const QByteArray& bytes, DocumentFormat format) {
  // Each text format is searched for its own marker of an embedded picture: an HTML data URL, an
  // RTF \pict group, or the Pictures/ folder of an ODT package. PDF is searched for an image
  // object, written with or without the space.
  switch (format) {
    case DocumentFormat::Html: return bytes.contains("data:image");
    case DocumentFormat::Rtf: return bytes.contains("\\pict");
    case DocumentFormat::Odt: return bytes.contains("Pictures/");
    case DocumentFormat::Pdf: return bytes.contains("/Subtype /Image") || bytes.contains("/Subtype/Image");
    // The native file is read back instead of searched. A picture counts only if an image
    // fragment's name resolves to a non-null image, or if a paper picture layout is set.
    case DocumentFormat::Native: {
      SafeTextDocument read;
      ReadNative(bytes, &read, nullptr);
      for (QTextBlock block = read.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
          if (const QTextCharFormat f = it.fragment().charFormat();
              f.isImageFormat() && !DocumentImage(&read, f.toImageFormat().name()).isNull())
            return true;
      return PaperPictureOf(&read).layout != PictureLayout::None;
    }
    default: return false;
  }
}

}  // namespace

// A document whose pictures name files on this computer (a path, a path relative to the current
// folder, a name that Qt would try with picture suffixes, a file: address) and its paper picture
// naming one: nothing is read from disk, the pictures stay empty frames and no export carries them.
TEST(PictureSafetyTest, APictureNameIsNeverReadAsAFile) {
  // Real PNG files are written so that any attempt to read a name from disk would succeed and show
  // up as a picture.
  QTemporaryDir dir;
  QImage photo(24, 16, QImage::Format_RGB32);
  photo.fill(Qt::red);
  for (const char* file : {"secret.png", "relative.png", "evil:photo.png", "file.png"})
    ASSERT_TRUE(photo.save(dir.filePath(QString::fromUtf8(file)), "PNG"));
  // The current folder is changed so the relative name "relative.png" would resolve to the file
  // written here.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const QString names[] = {dir.filePath(QStringLiteral("secret.png")), QStringLiteral("relative.png"),
                           QStringLiteral("evil:photo"), QUrl::fromLocalFile(dir.filePath("file.png")).toString(),
                           QStringLiteral("secret")};
  // The images are inserted by name only, and no resource is added, so any picture found later
  // could only have come from disk.
  SafeTextDocument crafted;
  QTextCursor cursor(&crafted);
  for (const QString& name : names) {
    QTextImageFormat image;
    image.setName(name);
    cursor.insertText(QStringLiteral("рисунок "));
    cursor.insertImage(image);
  }
  // The paper picture is set on the root frame, pointing at a real file on disk.
  QTextFrameFormat root = crafted.rootFrame()->frameFormat();
  root.setProperty(PaperPictureLayout, int(PictureLayout::Stretched));
  root.setProperty(PaperPictureName, dir.filePath(QStringLiteral("secret.png")));
  crafted.rootFrame()->setFrameFormat(root);
  const QString path = dir.filePath(QStringLiteral("crafted.rvd"));
  SaveFileAtomically(path, WriteNative(&crafted, DocumentProperties{}));

  PagedEditor editor;
  editor.resize(800, 600);
  LoadIntoEditor(&editor, path, DocumentFormat::Native);
  (void)editor.grab();  // drawn once, as the window would
  for (const QString& name : names) EXPECT_TRUE(DocumentImage(editor.Document(), name).isNull()) << name.toStdString();
  // A paper picture that names a file must be dropped on load, not kept with its layout.
  EXPECT_EQ(PaperPictureOf(editor.Document()).layout, PictureLayout::None);
  for (const DocumentFormat format :
       {DocumentFormat::Html, DocumentFormat::Rtf, DocumentFormat::Odt, DocumentFormat::Pdf, DocumentFormat::Native})
    EXPECT_FALSE(HoldsAPicture(EncodeFromEditor(&editor, format, QStringLiteral("t"), nullptr), format)) << int(format);
  // The selection as the clipboard takes it.
  editor.SelectAll();
  // SelectionMimeData returns an object the caller owns, so the unique_ptr releases it.
  const std::unique_ptr<QMimeData> copied(editor.SelectionMimeData());
  ASSERT_TRUE(copied);
  EXPECT_FALSE(copied->html().contains(QStringLiteral("data:image")));
  EXPECT_FALSE(copied->hasImage());
  // A plain QTextDocument would look the names up on disk; it gives nothing either.
  QTextDocument plain;
  // DocumentImage must give a null image for a plain document too, not only for SafeTextDocument.
  for (const QString& name : names) EXPECT_TRUE(DocumentImage(&plain, name).isNull()) << name.toStdString();
  // The earlier current folder is restored so that relative paths in later tests are not resolved
  // against this temporary folder.
  EXPECT_TRUE(QDir::setCurrent(previous));
}

// One rule for the links of every writer and the clipboard: http, https and a plain mailto are
// written (the mail address without its attachments); any other target is written as plain text.
TEST(LinkSafetyTest, OnlyWebAndPlainMailLinksAreWritten) {
  struct Target {
    const char* href;
    const char* written;  // nullptr: no link; its text stays
    const char* trace;    // what must not appear anywhere in a file once the link is dropped
  };
  const Target targets[] = {
      {"javascript:alert(1)", nullptr, "javascript"},
      {"file:///etc/passwd", nullptr, "passwd"},
      {"smb://evilhost/share", nullptr, "evilhost"},
      {"\\\\farhost\\share", nullptr, "farhost"},
      {"data:text/html,<b>x</b>", nullptr, "data:text"},
      {"mailto:?attach=/etc/shadow", nullptr, "shadow"},
      {"jump:3", nullptr, "jump:"},
      {"https://example.org/a(b)?q=\"x\"", "https://example.org/a(b)?q=%22x%22", nullptr},
      {"http://example.org/", "http://example.org/", nullptr},
      {"mailto:ivan@example.org?subject=hi&attach=/etc/group", "mailto:ivan@example.org?subject=hi", "etc/group"},
  };
  // Each link gets its own numbered text, and the plain " и " between links keeps neighbouring
  // links from merging into one run.
  PagedEditor editor;
  QTextCursor cursor(editor.Document());
  int n = 0;
  for (const Target& t : targets) {
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QString::fromUtf8(t.href));
    cursor.insertText(QStringLiteral("ссылка %1").arg(++n), link);
    cursor.insertText(QStringLiteral(" и "), QTextCharFormat());
  }
  editor.Format();
  // Qt's PDF writer puts an address between parentheses as it stands: there it has none.
  const auto check = [&](const QByteArray& bytes, const char* where, bool pdf = false) {
    for (const Target& t : targets) {
      if (t.written) {
        const QByteArray written = pdf ? QByteArray(t.written).replace("(", "%28").replace(")", "%29") : QByteArray(t.written);
        EXPECT_TRUE(bytes.contains(written)) << where << ": " << written.toStdString();
      }
      if (t.trace) {
        // The 120 bytes around the trace are printed only when the check fails, to show where the
        // dropped target leaked.
        EXPECT_FALSE(bytes.contains(t.trace))
            << where << ": " << t.href << " in " << bytes.mid(bytes.indexOf(t.trace) - 60, 120).toStdString();
      }
    }
  };
  for (const auto& [format, name] : {std::pair{DocumentFormat::Html, "html"}, std::pair{DocumentFormat::Rtf, "rtf"},
                                     std::pair{DocumentFormat::Pdf, "pdf"}})
    check(EncodeFromEditor(&editor, format, QStringLiteral("t"), nullptr), name, format == DocumentFormat::Pdf);
  QByteArray odt;
  // All files of the ODT package are joined, so a trace in any of them, not only in the content,
  // fails the check.
  for (const auto& [file, bytes] : OdtPackageFiles(editor.Document(), PropertiesOf(editor), QStringLiteral("t")))
    odt += bytes;
  check(odt, "odt");
  // The native file keeps the program's own numbered links, and only them besides the written ones.
  const auto linksIn = [](const QTextDocument& read) {
    QStringList links;
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next())
      for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isAnchor()) links << it.fragment().charFormat().anchorHref();
    return links;
  };
  // The native file keeps the program's numbered jump link, and keeps the https address with its
  // raw quotes. The mail link loses its attachment. The other five targets are dropped.
  const QStringList kept{QStringLiteral("jump:3"), QStringLiteral("https://example.org/a(b)?q=\"x\""),
                         QStringLiteral("http://example.org/"), QStringLiteral("mailto:ivan@example.org?subject=hi")};
  SafeTextDocument read;
  ReadNative(EncodeFromEditor(&editor, DocumentFormat::Native, QStringLiteral("t"), nullptr), &read, nullptr);
  EXPECT_EQ(linksIn(read), kept);
  // The clipboard in all its forms; the document itself keeps its links as they were.
  editor.SelectAll();
  const std::unique_ptr<QMimeData> copied(editor.SelectionMimeData());
  ASSERT_TRUE(copied);
  // The clipboard HTML is checked like PDF: its parentheses must be percent-encoded.
  check(copied->html().toUtf8(), "clipboard html", true);
  SafeTextDocument fragment, destination;
  // The fragment type on the clipboard must read back with the same links as a native file.
  ASSERT_TRUE(ReadNativeFragment(copied->data(PagedEditor::FragmentMimeType()), &fragment, &destination));
  EXPECT_EQ(linksIn(fragment), kept);
  check(copied->data(QStringLiteral("text/rtf")), "clipboard rtf");
  // Position 1 falls inside the first link's text. Its href there shows that filtering applies
  // only to what is written out, and leaves the document unchanged.
  QTextCursor first(editor.Document());
  first.setPosition(1);
  EXPECT_EQ(first.charFormat().anchorHref(), QStringLiteral("javascript:alert(1)"));
}

// Pictures that pack into a few kilobytes but unpack into hundreds of megabytes: a native file
// and an RTF file whose pictures together pass the budget are refused before anything is decoded,
// with a message that names the limit; within it even a picture beyond Qt's own limit opens.
TEST(PictureSafetyTest, AllPicturesOfADocumentShareOneMemoryBudget) {
  // 6000 x 5000 gives 30,000,000 pixels. A single colour in one bit per pixel compresses to a few
  // kilobytes as PNG.
  QImage plain(6000, 5000, QImage::Format_Mono);  // 30 megapixels, a few kilobytes as PNG
  plain.fill(1);
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(plain.save(&buffer, "PNG"));
  }
  // This keeps the case a real "small file, huge picture" one.
  ASSERT_LT(png.size(), 100 * 1024);
  // The budget is stated in millions of pixels, so the expected message is built from the
  // constant.
  const QString limit = QStringLiteral("%1 мегапикселей").arg(kMaxDocumentPicturePixels / 1000000);
  for (const int count : {1, 4}) {  // 30 megapixels (more than Qt's own limit allows), and 120
    SCOPED_TRACE(count);
    SafeTextDocument source;
    QTextCursor cursor(&source);
    // The RTF carries the same PNG as hex in one \pict\pngblip group per picture, matching the
    // native source picture for picture.
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < count; ++i) {
      const QString name = QStringLiteral("p%1.png").arg(i);
      // The image is added as a resource so the native writer has real pixels to embed under each
      // name.
      source.addResource(QTextDocument::ImageResource, QUrl(name), plain);
      QTextImageFormat image;
      image.setName(name);
      cursor.insertImage(image);
      rtf += "{\\pict\\pngblip " + png.toHex() + "}";
    }
    rtf += "}";
    const QByteArray native = WriteNative(&source, DocumentProperties{});
    ASSERT_LT(native.size(), 300 * 1024);
    // Whether the pictures fit is worked out in long long. For count 4 this gives 120,000,000,
    // which is then compared with the budget.
    const bool fits = count * 30'000'000LL <= kMaxDocumentPicturePixels;
    for (const auto& [what, read] : std::initializer_list<std::pair<const char*, std::function<void(QTextDocument*)>>>{
             {"native", [&](QTextDocument* d) { ReadNative(native, d, nullptr); }}, {"rtf", [&](QTextDocument* d) {
                                                                                       DocumentProperties properties;
                                                                                       ReadRtf(rtf, d, &properties);
                                                                                     }}}) {
      // Each reader gets a fresh document, so a picture decoded by one cannot count against the
      // next.
      SafeTextDocument target;
      if (fits) {
        EXPECT_NO_THROW(read(&target)) << what;
        continue;
      }
      // Past the budget, a read that returns normally is a failure. A refusal must name the limit
      // in megapixels.
      try {
        read(&target);
        ADD_FAILURE() << what << ": opened";
      } catch (const DocumentError& error) {
        EXPECT_TRUE(error.Message().contains(limit)) << what << ": " << error.Message().toStdString();
      }
    }
  }
}

// RTF cells narrower than a letter (10 twips) keep their text, each in a column of its own.
TEST(RtfSafetyTest, CellsTooNarrowForTheirTextKeepIt) {
  // \cellx10, \cellx20 and \cellx30 put the cell right edges 10 twips apart. Each cell is
  // therefore 10 twips wide, narrower than any of its words.
  const QByteArray rtf =
      "{\\rtf1\\ansi\\deff0 {\\fonttbl{\\f0 Arial;}}\\trowd\\cellx10\\cellx20\\cellx30 "
      "\\intbl Alpha\\cell Beta\\cell Gamma\\cell\\row\\trowd\\cellx10\\cellx20\\cellx30 "
      "\\intbl 1\\cell 2\\cell 3\\cell\\row\\pard After\\par}";
  SafeTextDocument document;
  DocumentProperties properties;
  ReadRtf(rtf, &document, &properties);
  QTextTable* table = nullptr;
  // The table is found as the first child frame of the root that is a QTextTable.
  for (QTextFrame* frame : document.rootFrame()->childFrames())
    if ((table = qobject_cast<QTextTable*>(frame))) break;
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->columns(), 3);
  ASSERT_EQ(table->rows(), 2);
  const char* texts[2][3] = {{"Alpha", "Beta", "Gamma"}, {"1", "2", "3"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      // The selection runs from the cell's first to its last cursor position, so selectedText is
      // exactly the cell's text.
      QTextCursor cursor = cell.firstCursorPosition();
      cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      EXPECT_EQ(cursor.selectedText(), QString::fromUtf8(texts[r][c])) << r << " " << c;
    }
}

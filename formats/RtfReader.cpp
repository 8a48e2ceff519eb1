// The RTF parser: a tokenizer over the bytes and one state machine that follows the groups. The
// group state (destination, character and paragraph properties) is copied on "{" and restored
// on "}"; table row definitions, the tables being filled and the header tables are global.
// Everything it reads is checked against RtfLimits; it never reads past the bytes it was given.
#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QStringDecoder>
#include <QUuid>
#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <map>

#include "DocumentFormats.h"
#include "DocumentInfo.h"
#include "ListMarkers.h"
#include "RichFormats.h"
#include "RtfFormat.h"
#include "RtfModel.h"
#include "SafeDocument.h"

namespace rtf {
namespace {

using namespace RtfLimits;

// Where a group's text and control words go. Body feeds the paragraph being built. Skip drops
// everything except \bin, whose bytes still have to be stepped over. The table and entry
// destinations fill the font, colour, style and list tables. Pict collects hex digits. Shape,
// ShapeName and ShapeValue follow a shape's properties so that only the picture of its "pib" value
// is kept.
enum class Dest {
  Body, Skip, FontTable, ColorTable, StyleSheet, StyleEntry, Info, Title, Author, Comments, Pict, FieldInst,
  ListTable, List, ListLevel, LevelText, OverrideTable, Override, OldList, Object,
  Shape, ShapeName, ShapeValue,
};

// Character properties of the current group. AddBodyText compares the whole struct through the
// defaulted operator== to decide whether the cached run format still fits. A new field must also
// be turned into format in CharFormat, or runs that differ only in it will share one format.
struct CharState {
  int font = -1;             // -1: the default font
  // Font size in half points: 24 is 12 pt. \fs changes it only for values 1..3276.
  int halfPoints = 24;
  int color = 0, background = 0;
  bool bold = false, italic = false, underline = false, strike = false, hidden = false;
  int capitals = 0;          // 1 all capitals, 2 small capitals
  int position = 0;          // 1 superscript, -1 subscript
  int style = -1;            // \cs number
  int spacingTwips = 0;      // \expndtw: room added between letters
  int scale = 100;           // \charscalex: width of the letters in percent
  bool operator==(const CharState&) const = default;
};

// Paragraph properties of the current group. \pard resets them all. FinishParagraph copies them
// into a Paragraph when \par, \cell or \row arrives, so the values in force at the paragraph's end
// win over those at its start.
struct ParaState {
  Qt::Alignment alignment = Qt::AlignLeft;
  // Twips, each passed through Length() so that it stays within ±200 inches.
  int left = 0, right = 0, first = 0, before = 0, after = 0, line = 0;
  bool lineMultiple = false;
  int shading = 0;
  bool pageBreak = false;
  bool inTable = false;
  int nesting = 1;           // \itap
  int style = -1;            // \s number
  int list = 0, level = 0;   // \ls, \ilvl
  // Positive here because the styles are negative: \pndec stores -ListDecimal. SetList makes the
  // list key -oldList, which is negative, so these lists never share a key with \ls lists, whose
  // keys are positive.
  int oldList = 0;           // \pn lists: minus a QTextListFormat::Style (all are < 0), 0 none
  int oldStart = 1;          // \pnstart
  std::array<Border, 4> borders;  // by Side
  std::vector<QTextOption::Tab> tabs;  // positions in twips
  QTextOption::TabType tabKind = QTextOption::LeftTab;  // of the next \tx
};

// The state of one { } group. "{" pushes a copy and "}" restores it, so anything set inside a
// group ends with that group. Only starred, fresh and shapeOwner are cleared for the new group;
// every other field, the destination included, is inherited from the enclosing group.
struct GroupState {
  Dest dest = Dest::Body;
  CharState chars;
  ParaState para;
  int unicodeSkip = 1;       // \uc
  // Index into fields_. Nested groups inherit it, so the \fldinst and \fldrslt groups of one
  // \field find the same instruction.
  int field = -1;            // the field whose result this group belongs to
  QString href;              // the hyperlink of the field result
  bool nestedTableProps = false;
  bool starred = false;      // "\*" came first: an unknown destination is skipped
  // ControlWord and ControlSymbol clear it after any word or symbol except "\*". SkipGroup,
  // ShapeResult, the start of a style entry and a starred unknown word act only while it is still
  // set.
  bool fresh = true;         // no control word yet in this group
  bool shapeOwner = false;    // this group is the \shpinst of the innermost open shape
  bool pictureValue = false;  // inside the value of a shape's "pib" property (its picture)
};

// One font table entry. A charset of -1, like any charset CodePageOfCharset does not know, makes
// text in this font decode in the document's code page.
struct Font {
  QString name;
  int charset = -1;
};

// One level of a list definition. `nfc` is kept raw; in `text`, characters below 9 after the first
// one mark where the number goes.
struct ListLevelDef {
  int nfc = 0;
  int start = 1;             // \levelstartat
  QString text;
};

// A \list entry. SetList finds it by `id`, through the \ls number's override. It has at most 9
// levels.
struct ListDef {
  int id = 0;
  std::vector<ListLevelDef> levels;
};

// A style sheet entry. `mapped` caches the sheet index that MappedStyle found or added, so each
// file style is mapped at most once.
struct StyleDef {
  int number = 0;
  bool character = false;
  QString name;
  CharState chars;
  ParaState para;
  int mapped = -1;           // number in the sheet, once used
};

// A shape (\shp) being read: its place in twips and the pictures it shows, its own ("pib") and
// those of the shapes a group shape holds.
struct ShapeState {
  // Twips from \shpleft..\shpbottom, each bounded by Length. FinishShape uses them only for the
  // outermost shape.
  int left = 0, top = 0, right = 0, bottom = 0;
  // Set only once: FinishPicture ignores a second "pib" picture of the same shape.
  std::optional<QTextImageFormat> picture;
  std::vector<QTextImageFormat> inner;
};

// The \pict being read. The blip words set `kind`, and FinishPicture decodes only Png and Jpeg.
// highNibble is -1 when no half byte is waiting. tooBig stays set once a limit is passed, so the
// rest of the hex is dropped.
struct PictureState {
  enum Kind { None, Png, Jpeg, Other } kind = None;
  QByteArray bytes;
  int highNibble = -1;
  bool tooBig = false;
  int pixelWidth = 0, pixelHeight = 0, goalWidth = 0, goalHeight = 0;
  int scaleX = 100, scaleY = 100;
};

// Where \brdr... words go: nowhere, a side of the cell being defined, a border of the row, a side
// of the paragraph, every side of the paragraph (\box).
constexpr int kNoBorder = -1, kCellBase = 0, kRowBase = 4, kParaBase = 10, kParaBox = 14;

// One open table per nesting level: open_[0] is the level-1 table. `table` points at the Table
// that the enclosing container owns through a unique_ptr, so the pointer stays valid while that
// container's vector grows. `row` and `cell` are filled until \row and \cell.
struct OpenTable {
  Table* table = nullptr;
  Row row;
  Cell cell;
};

// Every control word the parser acts on.
enum class Word {
  // Every name missing from Words(), and every name of more than 32 letters, maps here and is
  // ignored.
  Unknown,
  // destinations
  Rtf, FontTable, ColorTable, StyleSheet, Info, Title, Author, Comments, Pict, Field, FieldInst, FieldResult,
  ListTable, List, ListLevel, LevelText, ListOverrideTable, ListOverride, OldList, ShapePicture,
  NestTableProps, Object, ObjectResult, SkipGroup, ShapeGroup, ShapeInstance, ShapeResult,
  ShapeProperty, ShapePropertyName, ShapePropertyValue, ShapeText,
  // document
  AnsiCodePage, DefaultFont, PaperW, PaperH, MargL, MargR, MargT, MargB, HeaderY, FooterY,
  Landscape, PaperWS, PaperHS, MargLS, MargRS, MargTS, MargBS, LandscapeS,
  // fonts, colours, styles, lists
  Font, Charset, Red, Green, Blue, CharStyle, ParaStyle, ListId, LevelNfc, LevelNfcN, ListNumber,
  ListLevelNo, OldBullet, OldBody, OldDecimal, OldUpperRoman, OldLowerRoman, OldUpperLetter,
  OldLowerLetter, LevelStartAt, OldStart,
  // characters
  Plain, FontSize, Color, Highlight, CharShading, Bold, Italic, Underline, UnderlineNone, Strike,
  Super, Sub, NoSuperSub, Up, Down, Caps, SmallCaps, Hidden, Expand, ExpandTwips, CharScale,
  // paragraphs
  Pard, Par, Sect, Page, Line, Tab, TabStop, TabRight, TabCenter, TabDecimal, Left, Right, First, Before, After, SpaceLine, LineMultiple,
  AlignLeft, AlignCenter, AlignRight, AlignJustify, Shading, PageBreakBefore, InTable, Nesting,
  // tables
  RowDefault, RowGap, RowLeft, RowCenter, RowRight, RowPadL, RowPadT, RowPadR, RowPadB, RowHeader, Cell, NestCell, Row,
  NestRow, CellX, CellBorderT, CellBorderL, CellBorderB, CellBorderR, RowBorderT, RowBorderL,
  RowBorderB, RowBorderR, RowBorderH, RowBorderV, ParaBorderT, ParaBorderL, ParaBorderB,
  ParaBorderR, ParaBox, BorderSpace, OtherBorder, BorderSingle, BorderDouble, BorderDot,
  BorderDash, BorderInset, BorderOutset, BorderDotDash, BorderDotDotDash, BorderGroove, BorderRidge, BorderNone, BorderWidth, BorderColor, CellBackground,
  VAlignTop, VAlignCenter, VAlignBottom, CellPadL, CellPadT, CellPadB, CellPadR, MergeFirst,
  MergeNext, VMergeFirst, VMergeNext,
  // pictures and shapes
  ShapeLeft, ShapeTop, ShapeRight, ShapeBottom, PngBlip, JpegBlip, OtherBlip, PicW, PicH, PicWGoal, PicHGoal,
  PicScaleX, PicScaleY, Bin,
  // characters by name
  Unicode, UnicodeSkip, EmDash, EnDash, EmSpace, EnSpace, Bullet, LQuote, RQuote, LDblQuote,
  RDblQuote,
};

// Built once, at the first call. Several names share a word (all underline kinds, all header and
// footer groups), so Dispatch handles them alike.
const QHash<QByteArray, Word>& Words() {
  static const QHash<QByteArray, Word> words = {
      {"rtf", Word::Rtf}, {"fonttbl", Word::FontTable}, {"colortbl", Word::ColorTable},
      {"stylesheet", Word::StyleSheet}, {"info", Word::Info}, {"title", Word::Title},
      {"author", Word::Author}, {"doccomm", Word::Comments},
      {"pict", Word::Pict}, {"field", Word::Field}, {"fldinst", Word::FieldInst},
      {"fldrslt", Word::FieldResult}, {"listtable", Word::ListTable}, {"list", Word::List},
      {"listlevel", Word::ListLevel}, {"leveltext", Word::LevelText},
      {"listoverridetable", Word::ListOverrideTable}, {"listoverride", Word::ListOverride},
      {"pn", Word::OldList}, {"shppict", Word::ShapePicture},
      {"nesttableprops", Word::NestTableProps}, {"object", Word::Object},
      {"result", Word::ObjectResult},
      {"header", Word::SkipGroup}, {"headerl", Word::SkipGroup}, {"headerr", Word::SkipGroup},
      {"headerf", Word::SkipGroup}, {"footer", Word::SkipGroup}, {"footerl", Word::SkipGroup},
      {"footerr", Word::SkipGroup}, {"footerf", Word::SkipGroup}, {"footnote", Word::SkipGroup},
      {"annotation", Word::SkipGroup}, {"pntext", Word::SkipGroup},
      {"listtext", Word::SkipGroup}, {"nonshppict", Word::SkipGroup},
      {"nonesttables", Word::SkipGroup}, {"objdata", Word::SkipGroup},
      {"filetbl", Word::SkipGroup}, {"revtbl", Word::SkipGroup}, {"xe", Word::SkipGroup},
      {"tc", Word::SkipGroup}, {"txe", Word::SkipGroup}, {"rxe", Word::SkipGroup},
      {"listname", Word::SkipGroup}, {"levelnumbers", Word::SkipGroup},
      {"datafield", Word::SkipGroup}, {"template", Word::SkipGroup},
      {"lfolevel", Word::SkipGroup}, {"pntxta", Word::SkipGroup}, {"pntxtb", Word::SkipGroup},
      {"ftnsep", Word::SkipGroup}, {"ftnsepc", Word::SkipGroup}, {"ftncn", Word::SkipGroup},
      {"aftnsep", Word::SkipGroup}, {"aftnsepc", Word::SkipGroup}, {"aftncn", Word::SkipGroup},
      {"falt", Word::SkipGroup}, {"panose", Word::SkipGroup}, {"fontemb", Word::SkipGroup},
      {"fontfile", Word::SkipGroup}, {"keycode", Word::SkipGroup}, {"bkmkstart", Word::SkipGroup},
      {"bkmkend", Word::SkipGroup}, {"atnid", Word::SkipGroup}, {"atnauthor", Word::SkipGroup},
      {"atndate", Word::SkipGroup}, {"atnref", Word::SkipGroup}, {"blipuid", Word::SkipGroup},
      {"picprop", Word::SkipGroup}, {"listpicture", Word::SkipGroup}, {"private", Word::SkipGroup},
      {"rsidtbl", Word::SkipGroup}, {"protusertbl", Word::SkipGroup}, {"pgdsctbl", Word::SkipGroup},
      {"shp", Word::ShapeGroup}, {"shpgrp", Word::ShapeGroup}, {"shpinst", Word::ShapeInstance},
      {"shprslt", Word::ShapeResult}, {"sp", Word::ShapeProperty}, {"sn", Word::ShapePropertyName},
      {"sv", Word::ShapePropertyValue}, {"shptxt", Word::ShapeText}, {"shpleft", Word::ShapeLeft},
      {"shptop", Word::ShapeTop}, {"shpright", Word::ShapeRight}, {"shpbottom", Word::ShapeBottom},
      {"ansicpg", Word::AnsiCodePage}, {"deff", Word::DefaultFont}, {"paperw", Word::PaperW},
      {"paperh", Word::PaperH}, {"margl", Word::MargL}, {"margr", Word::MargR},
      {"margt", Word::MargT}, {"margb", Word::MargB}, {"headery", Word::HeaderY},
      {"footery", Word::FooterY}, {"landscape", Word::Landscape}, {"pgwsxn", Word::PaperWS},
      {"pghsxn", Word::PaperHS}, {"marglsxn", Word::MargLS}, {"margrsxn", Word::MargRS},
      {"margtsxn", Word::MargTS}, {"margbsxn", Word::MargBS}, {"lndscpsxn", Word::LandscapeS},
      {"f", Word::Font}, {"fcharset", Word::Charset}, {"red", Word::Red}, {"green", Word::Green},
      {"blue", Word::Blue}, {"cs", Word::CharStyle}, {"s", Word::ParaStyle},
      {"listid", Word::ListId}, {"levelnfc", Word::LevelNfc}, {"levelnfcn", Word::LevelNfcN},
      {"ls", Word::ListNumber}, {"ilvl", Word::ListLevelNo}, {"pnlvlblt", Word::OldBullet},
      {"pnlvlbody", Word::OldBody}, {"pndec", Word::OldDecimal},
      {"pnucrm", Word::OldUpperRoman}, {"pnlcrm", Word::OldLowerRoman},
      {"pnucltr", Word::OldUpperLetter}, {"pnlcltr", Word::OldLowerLetter},
      {"levelstartat", Word::LevelStartAt}, {"pnstart", Word::OldStart},
      {"plain", Word::Plain}, {"fs", Word::FontSize}, {"cf", Word::Color},
      {"highlight", Word::Highlight}, {"cb", Word::Highlight}, {"chcbpat", Word::CharShading},
      {"b", Word::Bold}, {"i", Word::Italic}, {"ul", Word::Underline},
      {"uld", Word::Underline}, {"uldb", Word::Underline}, {"ulw", Word::Underline},
      {"ulth", Word::Underline}, {"uldash", Word::Underline}, {"ulwave", Word::Underline},
      {"ulnone", Word::UnderlineNone}, {"strike", Word::Strike}, {"striked", Word::Strike},
      {"super", Word::Super}, {"sub", Word::Sub}, {"nosupersub", Word::NoSuperSub},
      {"up", Word::Up}, {"dn", Word::Down}, {"caps", Word::Caps}, {"scaps", Word::SmallCaps},
      {"v", Word::Hidden}, {"expnd", Word::Expand}, {"expndtw", Word::ExpandTwips},
      {"charscalex", Word::CharScale},
      {"pard", Word::Pard}, {"par", Word::Par}, {"sect", Word::Sect}, {"page", Word::Page},
      {"line", Word::Line}, {"tab", Word::Tab}, {"tx", Word::TabStop}, {"tqr", Word::TabRight},
      {"tqc", Word::TabCenter}, {"tqdec", Word::TabDecimal}, {"li", Word::Left}, {"lin", Word::Left},
      {"ri", Word::Right}, {"rin", Word::Right}, {"fi", Word::First}, {"sb", Word::Before},
      {"sa", Word::After}, {"sl", Word::SpaceLine}, {"slmult", Word::LineMultiple},
      {"ql", Word::AlignLeft}, {"qc", Word::AlignCenter}, {"qr", Word::AlignRight},
      {"qj", Word::AlignJustify}, {"cbpat", Word::Shading}, {"pagebb", Word::PageBreakBefore},
      {"intbl", Word::InTable}, {"itap", Word::Nesting},
      {"trowd", Word::RowDefault}, {"trgaph", Word::RowGap}, {"trleft", Word::RowLeft},
      {"trqc", Word::RowCenter}, {"trqr", Word::RowRight}, {"trpaddl", Word::RowPadL},
      {"trpaddt", Word::RowPadT}, {"trpaddr", Word::RowPadR},
      {"trpaddb", Word::RowPadB}, {"trhdr", Word::RowHeader}, {"cell", Word::Cell},
      {"nestcell", Word::NestCell}, {"row", Word::Row}, {"nestrow", Word::NestRow},
      {"cellx", Word::CellX}, {"clbrdrt", Word::CellBorderT}, {"clbrdrl", Word::CellBorderL},
      {"clbrdrb", Word::CellBorderB}, {"clbrdrr", Word::CellBorderR},
      {"trbrdrt", Word::RowBorderT}, {"trbrdrl", Word::RowBorderL},
      {"trbrdrb", Word::RowBorderB}, {"trbrdrr", Word::RowBorderR},
      {"trbrdrh", Word::RowBorderH}, {"trbrdrv", Word::RowBorderV},
      {"brdrt", Word::ParaBorderT}, {"brdrl", Word::ParaBorderL}, {"brdrb", Word::ParaBorderB},
      {"brdrr", Word::ParaBorderR}, {"box", Word::ParaBox}, {"brsp", Word::BorderSpace},
      {"brdrbtw", Word::OtherBorder}, {"brdrbar", Word::OtherBorder}, {"chbrdr", Word::OtherBorder},
      {"brdrs", Word::BorderSingle}, {"brdrth", Word::BorderSingle},
      {"brdrsh", Word::BorderSingle}, {"brdrhair", Word::BorderSingle},
      {"brdrdb", Word::BorderDouble}, {"brdrdot", Word::BorderDot},
      {"brdrdash", Word::BorderDash}, {"brdrdashsm", Word::BorderDash},
      {"brdrinset", Word::BorderInset}, {"brdroutset", Word::BorderOutset},
      {"brdrdashd", Word::BorderDotDash}, {"brdrdashdd", Word::BorderDotDotDash},
      {"brdrengrave", Word::BorderGroove}, {"brdremboss", Word::BorderRidge},
      {"brdrnone", Word::BorderNone}, {"brdrnil", Word::BorderNone},
      {"brdrw", Word::BorderWidth}, {"brdrcf", Word::BorderColor},
      {"clcbpat", Word::CellBackground}, {"clvertalt", Word::VAlignTop},
      {"clvertalc", Word::VAlignCenter}, {"clvertalb", Word::VAlignBottom},
      {"clpadl", Word::CellPadL}, {"clpadt", Word::CellPadT}, {"clpadb", Word::CellPadB},
      {"clpadr", Word::CellPadR}, {"clmgf", Word::MergeFirst}, {"clmrg", Word::MergeNext},
      {"clvmgf", Word::VMergeFirst}, {"clvmrg", Word::VMergeNext},
      {"pngblip", Word::PngBlip}, {"jpegblip", Word::JpegBlip}, {"emfblip", Word::OtherBlip},
      {"wmetafile", Word::OtherBlip}, {"dibitmap", Word::OtherBlip},
      {"wbitmap", Word::OtherBlip}, {"macpict", Word::OtherBlip}, {"picw", Word::PicW},
      {"pich", Word::PicH}, {"picwgoal", Word::PicWGoal}, {"pichgoal", Word::PicHGoal},
      {"picscalex", Word::PicScaleX}, {"picscaley", Word::PicScaleY}, {"bin", Word::Bin},
      {"u", Word::Unicode}, {"uc", Word::UnicodeSkip}, {"emdash", Word::EmDash},
      {"endash", Word::EnDash}, {"emspace", Word::EmSpace}, {"enspace", Word::EnSpace},
      {"bullet", Word::Bullet}, {"lquote", Word::LQuote}, {"rquote", Word::RQuote},
      {"ldblquote", Word::LDblQuote}, {"rdblquote", Word::RDblQuote},
  };
  return words;
}

// The Windows code page of a font character set, or 0 for "the document's".
int CodePageOfCharset(int charset) {
  // Maps the \fcharset of a font to a Windows code page; 0 sends CodePage() to the document's
  // \ansicpg. For example, a font with \fcharset204 decodes in 1251, and one with \fcharset1
  // decodes in codePage_.
  switch (charset) {
    case 0: case 2: return 1252;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
  }
}

// A length taken from the file, in twips, kept within 200 inches either way so that sums of
// lengths never overflow.
int Length(int twips) { return qBound(-1440 * 200, twips, 1440 * 200); }

// Cycles with the level: 0 is a disc, 1 a circle, 2 a square and 3 a disc again. Callers pass
// levels 0..8, so the index is never negative.
QTextListFormat::Style BulletOfLevel(int level) {
  static const QTextListFormat::Style kinds[] = {QTextListFormat::ListDisc,
                                                 QTextListFormat::ListCircle,
                                                 QTextListFormat::ListSquare};
  return kinds[level % 3];
}

class Parser {
 public:
  // data_ points into `bytes` without copying them, so the bytes must outlive Read(). The given
  // sheet is copied into the document, and styles the file adds are appended to that copy.
  Parser(const QByteArray& bytes, const StyleSheet& sheet, double dpi)
      : data_(bytes.constData()), size_(bytes.size()), dpi_(dpi) {
    doc_.sheet = sheet;
  }

  // Checks the "{\rtf" start after blanks, tokenizes to the end of the document group, then
  // flushes what is still open. Pending bytes are decoded, a trailing paragraph without \par is
  // kept, every open table is closed, and the page is set.
  Document Read() {
    qsizetype i = 0;
    while (i < size_ && (data_[i] == ' ' || data_[i] == '\r' || data_[i] == '\n' ||
                         data_[i] == '\t'))
      ++i;
    if (size_ - i < 5 || std::memcmp(data_ + i, "{\\rtf", 5) != 0)
      throw DocumentError(QStringLiteral(
          "Файл не является документом RTF: он не начинается с пометки «{\\rtf»."));
    // Reading starts at the "{", so the document's own group is the first one pushed.
    pos_ = i;
    Tokenize();
    FlushBytes();
    // The level is taken from the state after the last group closed, so trailing text that was
    // marked \intbl still goes into a table.
    if (!paragraph_.runs.empty()) FinishParagraph(CurrentLevel());
    // Closes every open table, pushing its pending cell and row.
    EnsureLevel(0);
    FinishPage();
    return std::move(doc_);
  }

 private:
  // ---- tokens ----

  void Tokenize() {
    // The main loop. Groups push and pop state, a backslash starts a word or symbol, picture data
    // goes to HexRun, and text goes either as a run of plain ASCII at once or byte by byte.
    while (pos_ < size_) {
      const char c = data_[pos_++];
      if (c == '{') {
        // Bytes waiting for decoding belong to the group they came in, so they are decoded with
        // its code page before the new group can change the font.
        FlushBytes();
        // The stack holds at most kMaxGroupDepth states; one more "{" throws instead of growing
        // it.
        if (int(stack_.size()) >= kMaxGroupDepth)
          throw DocumentError(QStringLiteral(
              "Файл RTF повреждён или составлен неверно: группы в нём вложены глубже %1 уровней.")
                                  .arg(kMaxGroupDepth));
        stack_.push_back(state_);
        state_.starred = false;
        state_.fresh = true;
        state_.shapeOwner = false;
      } else if (c == '}') {
        FlushBytes();
        // A "}" with nothing open ends reading.
        if (stack_.empty()) return;
        EndGroup();
        if (stack_.empty()) return;  // the document's own group has ended; the rest is not RTF
      } else if (c == '\\') {
        ControlWord();
      } else if (c == '\r' || c == '\n') {
        // Bare CR and LF in RTF are no text.
        continue;
      } else if (state_.dest == Dest::Pict) {
        // Hands the hex data, starting at this character, to HexRun, which consumes a whole run of
        // it. Tokenize then resumes at the backslash or brace that ended the run.
        pos_ = HexRun(pos_ - 1);
      } else if (uchar(c) >= 0x20 && uchar(c) < 0x80 && skipChars_ == 0 && pendingBytes_.isEmpty()) {
        state_.fresh = false;
        qsizetype end = pos_;
        while (end < size_ && uchar(data_[end]) >= 0x20 && uchar(data_[end]) < 0x80 &&
               data_[end] != '\\' && data_[end] != '{' && data_[end] != '}')
          ++end;
        // The run starts at `c`, one before pos_, and stops before the next byte outside
        // 0x20..0x7F or before a backslash or brace.
        AddText(QString::fromLatin1(data_ + pos_ - 1, end - pos_ + 1));
        pos_ = end;
      } else {
        state_.fresh = false;
        // Bytes from 0x80 wait in pendingBytes_ so that a multi-byte code page can decode them
        // together. Control characters other than a tab are dropped.
        if (uchar(c) >= 0x80) {
          AddByte(uchar(c));
        } else {
          FlushBytes();
          if (c == '\t') AddText(QStringLiteral("\t"));
          else if (uchar(c) >= 0x20) AddChar(QChar(QLatin1Char(c)));
        }
      }
    }
  }

  // Reads a control word or symbol after its backslash.
  void ControlWord() {
    // A backslash that is the last byte puts nothing.
    if (pos_ >= size_) return;
    const char c = data_[pos_];
    // Any character other than a letter after the backslash is a control symbol, and only that one
    // character is consumed.
    if (!std::isalpha(uchar(c))) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    const qsizetype start = pos_;
    while (pos_ < size_ && std::isalpha(uchar(data_[pos_]))) ++pos_;
    // All letters are consumed, but only 32 are kept. A longer name can match no entry in Words(),
    // so it becomes Unknown.
    const QByteArray name(data_ + start, std::min<qsizetype>(pos_ - start, 32));
    bool hasParameter = false;
    int parameter = 0;
    // The value saturates at INT_MAX, so "\fs99999999999" reads as INT_MAX and then fails the \fs
    // range check. A "-" without digits is consumed, and the word then has no parameter.
    if (pos_ < size_ && (data_[pos_] == '-' || std::isdigit(uchar(data_[pos_])))) {
      const bool negative = data_[pos_] == '-';
      if (negative) ++pos_;
      long long value = 0;
      while (pos_ < size_ && std::isdigit(uchar(data_[pos_]))) {
        value = std::min<long long>(value * 10 + (data_[pos_] - '0'), INT_MAX);
        ++pos_;
        hasParameter = true;
      }
      parameter = int(negative ? -value : value);
    }
    // One space delimits the word and belongs to it; a second space is text.
    if (pos_ < size_ && data_[pos_] == ' ') ++pos_;
    if (name != "u" && name != "bin") FlushBytes();
    const Word word = Words().value(name, Word::Unknown);
    // The fallback of \u is characters; a control word that puts none ends it, so that the
    // text after it is never taken for the fallback.
    if (!PutsCharacter(word)) skipChars_ = 0;
    // A "\*" applies only to the word right after it. Once any word has run, the group is no
    // longer fresh.
    Dispatch(word, hasParameter, parameter);
    state_.fresh = false;
    state_.starred = false;
  }

  static bool PutsCharacter(Word word) {
    switch (word) {
      case Word::Tab: case Word::EmDash: case Word::EnDash: case Word::EmSpace: case Word::EnSpace:
      case Word::Bullet: case Word::LQuote: case Word::RQuote: case Word::LDblQuote:
      case Word::RDblQuote: case Word::Unicode: case Word::Bin:
        return true;
      default: return false;
    }
  }

  // Symbols after a backslash. \'xx needs two hex digits; with fewer it puts nothing, and a first
  // digit already read is lost.
  void ControlSymbol(char c) {
    switch (c) {
      case '\'': {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
          if (pos_ >= size_ || !std::isxdigit(uchar(data_[pos_]))) return;
          const char d = char(std::tolower(uchar(data_[pos_++])));
          value = value * 16 + (d <= '9' ? d - '0' : d - 'a' + 10);
        }
        state_.fresh = false;
        AddByte(uchar(value));
        return;
      }
      // Returns before fresh is cleared, so the next word still counts as the start of the group,
      // and Dispatch can skip a starred destination it does not know.
      case '*': state_.starred = true; return;
      case '\\': case '{': case '}':
        FlushBytes();
        AddChar(QLatin1Char(c));
        break;
      case '~': FlushBytes(); AddChar(QChar(QChar::Nbsp)); break;
      case '_': FlushBytes(); AddChar(QChar(0x2011)); break;
      case '-': FlushBytes(); AddChar(QChar(0x00AD)); break;  // the optional hyphen
      // A backslash before a line break is the same as \par.
      case '\r': case '\n': FlushBytes(); Dispatch(Word::Par, false, 0); break;
      case '\t': FlushBytes(); AddText(QStringLiteral("\t")); break;
      default: FlushBytes(); break;  // \: \| and unknown symbols
    }
    state_.fresh = false;
    state_.starred = false;
  }

  // ---- groups ----

  void EndGroup() {
    const GroupState closing = state_;
    state_ = stack_.back();
    stack_.pop_back();
    skipChars_ = 0;
    // Nested groups inside \pict stay in Pict, so only the end of the outermost \pict group
    // decodes the picture.
    if (closing.dest == Dest::Pict && state_.dest != Dest::Pict) FinishPicture(closing);
    // A \pn group hands its numbering out to the enclosing group, unlike any other property, so
    // the paragraph it sits in becomes a list item.
    if (closing.dest == Dest::OldList) {
      state_.para.oldList = closing.para.oldList;
      state_.para.oldStart = closing.para.oldStart;
    }
    if (closing.dest == Dest::FontTable && state_.dest != Dest::FontTable) fontEntry_ = -1;
    // A style entry whose name never reached ";" is finished when its group closes; after a ";",
    // style_ is already null and this does nothing.
    if (closing.dest == Dest::StyleEntry && state_.dest != Dest::StyleEntry) FinishStyle(closing);
    // The last colour is added even without its ";", but only if a \red, \green or \blue came
    // since the last entry.
    if (closing.dest == Dest::ColorTable && state_.dest != Dest::ColorTable) FinishColor(true);
    // The shape that \shpinst pushed in this group is finished when the group closes, and its
    // pictures go to the enclosing shape or inline.
    if (closing.shapeOwner) FinishShape();
  }

  // Enters destination `dest` when the group is still at its start (a destination word that
  // comes later in a group is ignored).
  void Enter(Dest dest) {
    // Skip is never left, so a destination word inside a skipped group opens nothing.
    if (state_.dest == Dest::Skip) return;
    state_.dest = dest;
  }

  // ---- text ----

  int CodePage() const {
    // The font of the text, or \deff. Inside the font table it is the entry being defined, so a
    // font's name decodes in its own charset. A font whose charset maps to no page uses codePage_.
    int font = state_.chars.font >= 0 ? state_.chars.font : defaultFont_;
    if (state_.dest == Dest::FontTable && fontEntry_ >= 0) font = fontEntry_;
    auto it = fonts_.find(font);
    if (it != fonts_.end()) {
      const int page = CodePageOfCharset(it->second.charset);
      if (page) return page;
    }
    return codePage_;
  }

  // One decoder per page, kept for the whole parse. A name the converter does not know falls back
  // to windows-1252, then to Latin-1, so a decoder is always returned.
  QStringDecoder* Decoder(int page) {
    auto it = decoders_.find(page);
    if (it != decoders_.end()) return it->second.get();
    const QByteArray name = page == 932   ? QByteArray("Shift_JIS")
                            : page == 936 ? QByteArray("GBK")
                            : page == 949 ? QByteArray("EUC-KR")
                            : page == 950 ? QByteArray("Big5")
                                          : "windows-" + QByteArray::number(page);
    // A file can name any number of code pages; beyond a few, the rest read as Windows-1252.
    if (decoders_.size() >= 16 && page != 1252) return Decoder(1252);
    auto decoder = std::make_unique<QStringDecoder>(name.constData());
    if (!decoder->isValid()) decoder = std::make_unique<QStringDecoder>("windows-1252");
    if (!decoder->isValid()) decoder = std::make_unique<QStringDecoder>(QStringConverter::Latin1);
    return decoders_.emplace(page, std::move(decoder)).first->second.get();
  }

  void AddByte(uchar byte) {
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    const int page = CodePage();
    if (!pendingBytes_.isEmpty() && page != pendingPage_) FlushBytes();
    pendingPage_ = page;
    // Inside a picture, a byte becomes a character for AddHex, which keeps it only if it is an
    // ASCII hex digit.
    if (state_.dest == Dest::Pict) {
      AddChar(QLatin1Char(char(byte)));
      return;
    }
    pendingBytes_.append(char(byte));
  }

  // Decodes all pending bytes at once, so that two \'xx bytes of a double-byte page can form one
  // character. The state is reset afterwards, so an unpaired lead byte cannot pair with the bytes
  // of a later stretch.
  void FlushBytes() {
    if (pendingBytes_.isEmpty()) return;
    QStringDecoder* decoder = Decoder(pendingPage_);
    QString text = decoder->decode(pendingBytes_);
    text += decoder->decode(QByteArray());  // a byte left open by a two-byte code page
    decoder->resetState();
    pendingBytes_.clear();
    AddText(text);
  }

  void AddChar(QChar c) {
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    AddText(QString(c));
  }

  // Routes text by destination. Destinations without a case (Info, Skip, the list and shape tables
  // and others) drop their text.
  void AddText(const QString& text) {
    switch (state_.dest) {
      case Dest::Body: AddBodyText(text); break;
      case Dest::FontTable: AddName(text, fontEntry_ >= 0 ? &fonts_[fontEntry_].name : nullptr); break;
      case Dest::StyleEntry: AddName(text, style_ ? &style_->name : nullptr); break;
      case Dest::ColorTable:
        // Only ";" matters in the colour table: each one ends an entry. "\red255\green0\blue0;"
        // adds QColor(255,0,0), and a bare ";" adds an invalid colour.
        if (text.contains(QLatin1Char(';'))) FinishColor(false);
        break;
      case Dest::Title: Append(&doc_.title, text, kMaxInfoLine); break;
      case Dest::Author: Append(&doc_.author, text, kMaxInfoLine); break;
      case Dest::Comments: {
        QString lines = text;
        lines.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
        Append(&doc_.comments, lines, kMaxInfoComments);
        break;
      }
      case Dest::FieldInst:
        if (state_.field >= 0) Append(&fields_[state_.field], text, kMaxFieldInstruction);
        break;
      case Dest::LevelText:
        if (levelDef_) Append(&levelDef_->text, text, kMaxNameChars);
        break;
      case Dest::Pict: AddHex(text); break;
      case Dest::ShapeName: Append(&shapeName_, text, 64); break;
      default: break;
    }
  }

  // Appends at most up to `limit` characters and drops everything after that. With a limit of 64
  // and 60 characters already there, 4 of 10 new ones are kept.
  static void Append(QString* target, const QString& text, int limit) {
    if (target->size() < limit) target->append(text.left(limit - target->size()));
  }

  // A name ends at ";"; what follows it until the next entry is not part of it.
  void AddName(const QString& text, QString* name) {
    // nameDone_ stops a name at its ";" until the next \f or style entry clears it. In a style
    // entry the ";" also saves the look the entry has set so far.
    if (!name || nameDone_) return;
    const qsizetype end = text.indexOf(QLatin1Char(';'));
    Append(name, end < 0 ? text : text.left(end), kMaxNameChars);
    if (end >= 0) {
      nameDone_ = true;
      if (state_.dest == Dest::StyleEntry) FinishStyle(state_);
    }
  }

  // True for characters that are no text of a paragraph: control characters (a tab is text),
  // the marks Qt's documents use for pictures and frames, and non-characters.
  static bool IsNoText(char16_t u) {
    return (u < 0x20 && u != '\t') || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFE ||
           u == 0xFFFF;
  }

  // Drops hidden text and characters that cannot be text. It rebuilds the format only when the
  // character state or link changes, and extends the last run when the format is equal. So "{\b
  // A}{\b B}" gives one run "AB".
  void AddBodyText(const QString& given) {
    if (state_.chars.hidden) return;
    QString text;
    text.reserve(given.size());
    for (const QChar c : given) {
      if (IsNoText(c.unicode())) continue;
      // A paragraph separator inside a run would split the paragraph: a line break instead.
      text += c == QChar::ParagraphSeparator ? QChar(QChar::LineSeparator) : c;
    }
    if (text.isEmpty()) return;
    if (!(state_.chars == runChars_) || state_.href != runHref_ || !runFormatValid_) {
      runFormat_ = CharFormat(state_.chars, state_.href);
      runChars_ = state_.chars;
      runHref_ = state_.href;
      runFormatValid_ = true;
    }
    std::vector<Run>& runs = paragraph_.runs;
    // A picture run never takes more text, so each picture keeps its own U+FFFC.
    if (!runs.empty() && runs.back().format == runFormat_ && !runFormat_.isImageFormat())
      runs.back().text += text;
    else
      runs.push_back({text, runFormat_});
  }

  // Index 0 and any index beyond the table give an invalid colour, which callers treat as
  // "automatic": nothing is set.
  QColor ColorAt(int index) const {
    return index > 0 && index < int(colors_.size()) ? colors_[index] : QColor();
  }

  // Turns a character state into a format. The size is halfPoints / 2 points. The letter spacing
  // is twips / 20 points, times 96 / 72. A character style is mapped to the sheet, which may add a
  // style to it.
  QTextCharFormat CharFormat(const CharState& c, const QString& href) {
    QTextCharFormat f;
    const int font = c.font >= 0 ? c.font : defaultFont_;
    auto it = fonts_.find(font);
    if (it != fonts_.end() && !it->second.name.trimmed().isEmpty())
      f.setFontFamilies(QStringList{it->second.name.trimmed()});
    f.setFontPointSize(c.halfPoints / 2.0);
    if (const QColor color = ColorAt(c.color); color.isValid()) f.setForeground(color);
    if (const QColor color = ColorAt(c.background); color.isValid()) f.setBackground(color);
    if (c.bold) f.setFontWeight(QFont::Bold);
    if (c.italic) f.setFontItalic(true);
    if (c.underline) f.setFontUnderline(true);
    if (c.strike) f.setFontStrikeOut(true);
    if (c.capitals == 1) f.setFontCapitalization(QFont::AllUppercase);
    if (c.capitals == 2) f.setFontCapitalization(QFont::SmallCaps);
    if (c.spacingTwips != 0) {
      f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
      // For example, \expndtw40 is 2 pt, which gives about 2.67 px.
      f.setFontLetterSpacing(c.spacingTwips / 20.0 * 96 / 72);  // the editor's pixels of 1/96 inch
    }
    if (c.scale != 100) f.setFontStretch(c.scale);
    if (c.position > 0) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (c.position < 0) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (c.style >= 0)
      if (const int number = MappedStyle(c.style, true); number >= 0)
        f.setProperty(RichProperty::TextStyleNo, number);
    if (!href.isEmpty()) {
      f.setAnchor(true);
      f.setAnchorHref(href);
    }
    return f;
  }

  // ---- styles ----

  void FinishStyle(const GroupState& from) {
    // Called at the entry's ";" with the current state, or at its group end with the closing
    // state. Either way style_ becomes null, so the second call does nothing.
    if (!style_) return;
    style_->chars = from.chars;
    style_->para = from.para;
    style_ = nullptr;
  }

  // The number in the sheet of the file's style `number`: the sheet's style of the same name,
  // or a new one with the file's look. -1 for a number the file does not define.
  int MappedStyle(int number, bool character) {
    // Searches linearly for the entry of this number and kind. A name already in the sheet is
    // reused; otherwise a style is built from the entry's look and appended, and its index is
    // cached in `mapped`. An entry without a name is never cached, and it gives -1 each time.
    for (StyleDef& def : styles_) {
      if (def.number != number || def.character != character) continue;
      if (def.mapped >= 0) return def.mapped;
      const QString name = def.name.trimmed();
      if (name.isEmpty()) return -1;
      StyleSheet& sheet = doc_.sheet;
      def.mapped = character ? sheet.FindText(name) : sheet.FindPara(name);
      if (def.mapped >= 0) return def.mapped;
      if (character) {
        const QTextCharFormat look = CharFormat(def.chars, QString());
        TextStyle style;
        style.name = name;
        if (!look.fontFamilies().toStringList().isEmpty())
          style.fontFamily = look.fontFamilies().toStringList().first();
        style.pointSize = look.fontPointSize();
        // A style whose look sets no colour is black in the sheet.
        style.color = look.foreground().style() != Qt::NoBrush ? look.foreground().color()
                                                               : QColor(Qt::black);
        style.bold = def.chars.bold;
        style.italic = def.chars.italic;
        style.underline = def.chars.underline;
        sheet.textStyles.push_back(style);
        def.mapped = int(sheet.textStyles.size()) - 1;
      } else {
        ParaStyle style;
        style.name = name;
        style.alignment = def.para.alignment;
        // TwipsToPixels rounds: \sb240 at 96 dpi gives 16 px.
        style.spaceBefore = TwipsToPixels(def.para.before);
        style.spaceAfter = TwipsToPixels(def.para.after);
        style.leftIndent = TwipsToPixels(def.para.left);
        style.firstIndent = TwipsToPixels(def.para.first);
        sheet.paraStyles.push_back(style);
        def.mapped = int(sheet.paraStyles.size()) - 1;
      }
      return def.mapped;
    }
    return -1;
  }

  // Rounds twips to whole pixels of `dpi_` after bounding them to ±100 inches; 1440 twips at 96
  // dpi give 96.
  int TwipsToPixels(int twips) const {
    return int(std::lround(qBound(-144000, twips, 144000) * dpi_ / 1440.0));
  }

  // ---- colours ----

  void FinishColor(bool groupEnd) {
    // From the ";" it always runs and adds an entry. From a group end it adds one only if a
    // component came since the last entry. Past kMaxColors nothing is added, but the components
    // are still cleared.
    if (groupEnd && !colorPending_) return;
    if (int(colors_.size()) < kMaxColors)
      colors_.push_back(colorPending_ ? QColor(color_[0], color_[1], color_[2]) : QColor());
    colorPending_ = false;
    color_[0] = color_[1] = color_[2] = 0;
  }

  // ---- pictures ----

  static int HexDigit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Two hex digits make a byte, the first the high half. An odd digit left at the picture's end is
  // lost when pict_ is reset.
  void AddNibble(int nibble) {
    if (pict_.highNibble < 0) {
      pict_.highNibble = nibble;
      return;
    }
    AddPictureByte(char(pict_.highNibble * 16 + nibble));
    pict_.highNibble = -1;
  }

  // Takes the picture's hex digits from `from` up to the next control character; returns where
  // it stopped.
  qsizetype HexRun(qsizetype from) {
    // Skips spaces, line breaks and other non-hex bytes inside the data. It stops without
    // consuming the first backslash or brace, so Tokenize handles it next. "a1 b2" gives two
    // bytes.
    qsizetype i = from;
    for (; i < size_; ++i) {
      const char c = data_[i];
      if (c == '\\' || c == '{' || c == '}') break;
      if (pict_.tooBig) continue;
      if (const int nibble = HexDigit(uchar(c)); nibble >= 0) AddNibble(nibble);
    }
    return i;
  }

  void AddHex(const QString& text) {
    for (const QChar c : text)
      if (const int nibble = HexDigit(c.unicode()); nibble >= 0) AddNibble(nibble);
  }

  // Beyond one picture's limit, or the limit of all pictures together, the bytes gathered so far
  // are released, and the picture is marked too big for the rest of its data.
  void AddPictureByte(char byte) {
    if (pict_.tooBig) return;
    if (pict_.bytes.size() >= kMaxPictureBytes ||
        picturesBytes_ + pict_.bytes.size() >= kMaxPicturesBytes) {
      pict_.tooBig = true;
      pict_.bytes.clear();
      return;
    }
    pict_.bytes.append(byte);
  }

  // Moves the data out and resets pict_. Only PNG and JPEG pictures whose header size is valid and
  // within the pixel limit are decoded. Their pixels count against a budget for the whole
  // document, and passing that budget throws. Each decoded image is stored under a new UUID name.
  void FinishPicture(const GroupState& closing) {
    PictureState pict = std::move(pict_);
    pict_ = PictureState();
    if (pict.tooBig || pict.bytes.isEmpty() ||
        (pict.kind != PictureState::Png && pict.kind != PictureState::Jpeg))
      return;
    // Only data that reaches decoding counts towards kMaxPicturesBytes.
    picturesBytes_ += pict.bytes.size();
    QBuffer buffer(&pict.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, pict.kind == PictureState::Png ? "png" : "jpeg");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() ||
        qint64(size.width()) * size.height() > SafeTextDocument::kMaxDataImagePixels)
      return;
    // All pictures together, counted before decoding: PNG packs a huge plain picture into bytes.
    picturePixels_ += qint64(size.width()) * size.height();
    if (picturePixels_ > kMaxDocumentPicturePixels) throw DocumentError(PictureBudgetText());
    reader.setAllocationLimit(kPictureAllocationLimitMb);
    const QImage image = reader.read();
    if (image.isNull()) return;
    const QString name = QStringLiteral("picture-%1.png")
                             .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    doc_.pictures.push_back({name, image});
    QTextImageFormat format;
    format.setName(name);
    // The size to show: the wanted size in twips, scaled; else the picture's own pixels.
    const double width = pict.goalWidth > 0 ? pict.goalWidth * dpi_ / 1440.0 : image.width();
    const double height = pict.goalHeight > 0 ? pict.goalHeight * dpi_ / 1440.0 : image.height();
    format.setWidth(std::clamp(width * pict.scaleX / 100.0, 1.0, 20000.0));
    format.setHeight(std::clamp(height * pict.scaleY / 100.0, 1.0, 20000.0));
    if (closing.chars.style >= 0)
      if (const int number = MappedStyle(closing.chars.style, true); number >= 0)
        format.setProperty(RichProperty::TextStyleNo, number);
    if (!closing.href.isEmpty()) {
      format.setAnchor(true);
      format.setAnchorHref(closing.href);
    }
    // A shape's "pib" picture is not placed here; FinishShape places it when the \shpinst group
    // closes.
    if (closing.pictureValue && !shapes_.empty()) {
      if (!shapes_.back().picture) shapes_.back().picture = format;
      return;
    }
    // Added directly, not through AddBodyText, so hidden text does not drop it. Outside the body
    // the image is still stored, but no run shows it.
    if (state_.dest == Dest::Body)
      paragraph_.runs.push_back({QString(QChar::ObjectReplacementCharacter), format});
  }

  // ---- shapes ----

  // A shape's pictures go where the shape is anchored, inline, in the shape's size; those of
  // the shapes inside a group shape keep their own size (their places are in the group's units).
  void FinishShape() {
    // Only a picture of the outermost shape takes that shape's size: \shpleft0\shpright2880 at 96
    // dpi makes it 192 px wide. Pictures of inner shapes move up to the enclosing shape, at most
    // 10000 of them, and keep their own size.
    ShapeState shape = std::move(shapes_.back());
    shapes_.pop_back();
    std::vector<QTextImageFormat> pictures;
    if (shape.picture) {
      const qint64 width = qint64(shape.right) - shape.left, height = qint64(shape.bottom) - shape.top;
      if (shapes_.empty() && width > 0 && height > 0 && width <= 1440 * 200 && height <= 1440 * 200) {
        shape.picture->setWidth(std::clamp(width * dpi_ / 1440.0, 1.0, 20000.0));
        shape.picture->setHeight(std::clamp(height * dpi_ / 1440.0, 1.0, 20000.0));
      }
      pictures.push_back(*shape.picture);
    }
    pictures.insert(pictures.end(), shape.inner.begin(), shape.inner.end());
    if (!shapes_.empty()) {
      std::vector<QTextImageFormat>& inner = shapes_.back().inner;
      for (const QTextImageFormat& picture : pictures)
        if (inner.size() < 10000) inner.push_back(picture);
      return;
    }
    if (state_.dest != Dest::Body) return;
    for (const QTextImageFormat& picture : pictures)
      paragraph_.runs.push_back({QString(QChar::ObjectReplacementCharacter), picture});
  }

  // ---- fields ----

  // The target of a HYPERLINK field instruction, or an empty string.
  static QString HyperlinkTarget(const QString& instruction) {
    // Reads the words after "HYPERLINK", quoted or separated by spaces. The first plain word is
    // the target; a word after \l becomes "#word" appended to it. So HYPERLINK "doc.rtf" \l "part"
    // gives "doc.rtf#part", and HYPERLINK \l "top" gives "#top". Other switch words are dropped.
    const QString text = instruction.trimmed();
    if (!text.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) return {};
    QString rest = text.mid(9).trimmed();
    QString target, anchor;
    while (!rest.isEmpty()) {
      QString word;
      if (rest.startsWith(QLatin1Char('"'))) {
        const qsizetype end = rest.indexOf(QLatin1Char('"'), 1);
        word = rest.mid(1, end < 0 ? -1 : end - 1);
        rest = end < 0 ? QString() : rest.mid(end + 1).trimmed();
      } else {
        const qsizetype end = rest.indexOf(QLatin1Char(' '));
        word = rest.left(end < 0 ? rest.size() : end);
        rest = end < 0 ? QString() : rest.mid(end + 1).trimmed();
      }
      if (word == QLatin1String("\\l")) {
        anchor = QStringLiteral("#");
      } else if (word.startsWith(QLatin1Char('\\'))) {
        continue;  // \o tip, \t frame, \m, \n: their argument follows as the next word
      } else if (anchor == QLatin1String("#")) {
        anchor += word;
      } else if (target.isEmpty()) {
        target = word;
      }
    }
    if (anchor.size() > 1) target += anchor;
    // The program's own report links are never taken from outside.
    if (target.startsWith(QLatin1String("jump:"), Qt::CaseInsensitive)) return {};
    return target;
  }

  // ---- paragraphs and tables ----

  int CurrentLevel() const {
    // 0 outside tables; \intbl without \itap is level 1; deeper levels are capped at
    // kMaxTableNesting.
    return state_.para.inTable ? qBound(1, state_.para.nesting, kMaxTableNesting) : 0;
  }

  // The content that new paragraphs and tables of `level` go into: the body, or the cell being
  // filled in the open table of that level.
  Content& ContainerAt(int level) {
    return level == 0 ? doc_.body : open_[size_t(level - 1)].cell.content;
  }

  // Closes tables deeper than `level` and opens tables up to it. Each new table is placed in the
  // cell being filled one level up. A paragraph with \itap2 in the body opens a table there, and a
  // second table inside its current cell.
  void EnsureLevel(int level) {
    level = qBound(0, level, kMaxTableNesting);
    while (int(open_.size()) > level) CloseTable();
    while (int(open_.size()) < level) {
      auto table = std::make_unique<Table>();
      Table* raw = table.get();
      ContainerAt(int(open_.size())).push_back(std::move(table));
      open_.push_back(OpenTable{raw, {}, {}});
    }
  }

  // Pushes the pending cell, and the row if it has cells, with the row definition of this level.
  // The Table stays in its container even with no rows; the builder skips such tables.
  void CloseTable() {
    const int level = int(open_.size());
    OpenTable& top = open_.back();
    if (!top.cell.content.empty()) PushCell(top);
    if (!top.row.cells.empty()) {
      top.row.def = rowDefs_[size_t(level)];
      top.table->rows.push_back(std::move(top.row));
    }
    open_.pop_back();
  }

  // Counts each cell against the limits of its table and of the whole file before storing it;
  // TooManyCells throws.
  void PushCell(OpenTable& open) {
    if (++open.table->cells > kMaxCellsPerTable || ++cellsInAll_ > kMaxCellsInAll)
      TooManyCells();
    open.row.cells.push_back(std::move(open.cell));
    open.cell = Cell();
  }

  // Moves the runs out and starts a fresh paragraph_. The paragraph goes into the container of the
  // current nesting level. The mark takes the current character look, which sizes an empty line.
  void FinishParagraph(int level) {
    EnsureLevel(level);
    const ParaState& p = state_.para;
    Paragraph paragraph;
    paragraph.runs = std::move(paragraph_.runs);
    paragraph_ = Paragraph();
    paragraph.block.setAlignment(p.alignment);
    if (const QColor color = ColorAt(p.shading); color.isValid()) paragraph.block.setBackground(color);
    // pageBreakPending_ comes from \page and is used by the first paragraph finished after it.
    if (p.pageBreak || pageBreakPending_)
      paragraph.block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    pageBreakPending_ = false;
    if (p.style >= 0)
      if (const int number = MappedStyle(p.style, false); number >= 0)
        paragraph.block.setProperty(RichProperty::ParaStyleNo, number);
    paragraph.mark = CharFormat(state_.chars, QString());
    paragraph.leftTwips = p.left;
    paragraph.rightTwips = p.right;
    paragraph.firstTwips = p.first;
    paragraph.beforeTwips = p.before;
    paragraph.afterTwips = p.after;
    paragraph.lineSpacing = p.line;
    paragraph.lineMultiple = p.lineMultiple;
    paragraph.borders = p.borders;
    paragraph.tabs = p.tabs;
    SetList(&paragraph, p);
    ContainerAt(int(open_.size())).push_back(std::move(paragraph));
  }

  // An \ls number leads to its override's \listid, then to the level of that list. A missing
  // override, list or level makes a bullet by level, with the start and suffix left as they are. A
  // level whose nfc is 255 puts the paragraph in no list.
  void SetList(Paragraph* paragraph, const ParaState& p) {
    if (p.list > 0) {
      auto over = overrides_.find(p.list);
      const int level = qBound(0, p.level, 8);
      const ListLevelDef* def = nullptr;
      if (over != overrides_.end())
        for (const ListDef& list : lists_)
          if (list.id == over->second && level < int(list.levels.size()))
            def = &list.levels[size_t(level)];
      if (def && def->nfc == 255) return;
      paragraph->listKey = p.list;
      paragraph->listLevel = level;
      paragraph->listStyle = ListStyleOf(def, level);
      if (def) {
        paragraph->listStart = def->start;
        paragraph->listSuffix = SuffixOf(*def);
      }
    } else if (p.oldList > 0) {
      paragraph->listKey = -p.oldList;
      paragraph->listStyle = QTextListFormat::Style(-p.oldList);
      paragraph->listStart = p.oldStart;
    }
  }

  // What the level text puts after the number ("." of "1.", ")" of "a)", nothing), without the
  // closing ";"; none for a level text without a number.
  static std::optional<QString> SuffixOf(const ListLevelDef& def) {
    // The suffix is what follows the last character below 9 after the first one, without a
    // trailing ";". For the level text \'02\'00.; the last such character is at index 1, so the
    // suffix is ".". A text without one gives none, and the list keeps its default.
    qsizetype last = -1;
    for (qsizetype i = 1; i < def.text.size(); ++i)
      if (def.text.at(i).unicode() < 9) last = i;
    if (last < 0) return {};
    QString suffix = def.text.mid(last + 1);
    if (suffix.endsWith(QLatin1Char(';'))) suffix.chop(1);
    return suffix.left(kMaxListSuffix);
  }

  // The bullet a level text shows: ours by their character, others by the level (Word's
  // bullets are characters of symbol fonts).
  static QTextListFormat::Style BulletOf(const QString& text, int level) {
    if (text.contains(QChar(0x25E6))) return QTextListFormat::ListCircle;
    if (text.contains(QChar(0x25AA))) return QTextListFormat::ListSquare;
    if (text.contains(QChar(0x2022))) return QTextListFormat::ListDisc;
    return BulletOfLevel(level);
  }

  // No definition gives a bullet by level. A level text without a number place, or nfc 23, gives a
  // bullet by its character. Otherwise nfc 1 to 4 give roman numerals or letters, and any other
  // nfc gives decimal.
  static QTextListFormat::Style ListStyleOf(const ListLevelDef* def, int level) {
    if (!def) return BulletOfLevel(level);
    // A level text without a place for the number (\'00..\'08) is a bullet, whatever its nfc.
    bool numbered = false;
    for (qsizetype i = 1; i < def->text.size(); ++i)
      if (def->text.at(i).unicode() < 9) numbered = true;
    if (!numbered || def->nfc == 23) return BulletOf(def->text, level);
    switch (def->nfc) {
      case 1: return QTextListFormat::ListUpperRoman;
      case 2: return QTextListFormat::ListLowerRoman;
      case 3: return QTextListFormat::ListUpperAlpha;
      case 4: return QTextListFormat::ListLowerAlpha;
      default: return QTextListFormat::ListDecimal;
    }
  }

  // Finishes the paragraph even when it is empty, so each cell holds at least one paragraph.
  void EndCell(int level) {
    FinishParagraph(level);
    PushCell(open_.back());
  }

  // A row with no cells still gets one empty cell, so it counts against the limits and the table
  // keeps its row. The row definition is copied, so a later \trowd does not change rows already
  // stored.
  void EndRow(int level) {
    if (!paragraph_.runs.empty()) FinishParagraph(level);
    EnsureLevel(level);
    OpenTable& top = open_.back();
    if (!top.cell.content.empty()) PushCell(top);
    if (top.row.cells.empty()) {
      top.cell.content.push_back(Paragraph());
      PushCell(top);  // a row always counts against the limits
    }
    top.row.def = rowDefs_[size_t(level)];
    top.table->rows.push_back(std::move(top.row));
    top.row = Row();
  }

  // The definition that row words change: the level of the last \trowd.
  RowDef& CurrentRowDef() { return rowDefs_[size_t(defLevel_)]; }

  // Runs `change` on the border (or, after \box, the borders) the \brdr... words go to.
  template <class Change>
  void ForCurrentBorders(Change change) {
    // Where the \brdr words go is fixed by the last border word. \box sends them to all four
    // paragraph sides, and kNoBorder sends them nowhere.
    if (borderTarget_ == kParaBox) {
      for (Border& border : state_.para.borders) change(&border);
    } else if (borderTarget_ >= kParaBase) {
      change(&state_.para.borders[size_t(borderTarget_ - kParaBase)]);
    } else if (borderTarget_ >= kRowBase) {
      change(&CurrentRowDef().borders[size_t(borderTarget_ - kRowBase)]);
    } else if (borderTarget_ >= kCellBase) {
      change(&cellDef_.borders[size_t(borderTarget_)]);
    }
  }

  // Only a style marks a border as set. A width or colour without a style leaves it unset, and the
  // builder ignores it.
  void SetBorderStyle(QTextFrameFormat::BorderStyle style) {
    ForCurrentBorders([style](Border* border) {
      border->style = style;
      border->set = true;
    });
  }

  // ---- the page ----

  // The page the file gives; what it leaves out is RTF's default: Letter paper, margins of
  // 1.25 inches left and right and 1 inch top and bottom, the header and footer half an inch
  // from the edges.
  void FinishPage() {
    // Builds the page in millimetres. Without \paperw and \paperh it is 12240 × 15840 twips, which
    // is 215.9 × 279.4 mm. A 15840-wide, 12240-high page is wider than high, so it becomes
    // landscape and its size is swapped to portrait order. A side under 10 mm, or a page IsUsable
    // rejects, leaves doc_.page empty.
    PageSetup page;
    const auto mm = [](int twips) { return qBound(0, twips, 1440 * 200) * 25.4 / 1440.0; };
    QSizeF size(mm(paperWidth_ > 0 ? paperWidth_ : 12240), mm(paperHeight_ > 0 ? paperHeight_ : 15840));
    const bool landscape = landscape_ || size.width() > size.height();
    if (size.width() > size.height()) size.transpose();
    if (size.width() < 10 || size.height() < 10) return;
    page.pageSize = QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    page.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // QMarginsF takes left, top, right, bottom, the same order margins_ keeps. A left margin left
    // at 1800 twips is 31.75 mm.
    page.margins = QMarginsF(mm(margins_[0] >= 0 ? margins_[0] : 1800), mm(margins_[1] >= 0 ? margins_[1] : 1440),
                             mm(margins_[2] >= 0 ? margins_[2] : 1800), mm(margins_[3] >= 0 ? margins_[3] : 1440));
    page.headerMm = mm(headerY_ >= 0 ? headerY_ : 720);
    page.footerMm = mm(footerY_ >= 0 ? footerY_ : 720);
    if (page.IsUsable()) doc_.page = page;
  }

  // ---- control words ----

  void Dispatch(Word word, bool hasParameter, int n) {
    // A "\*" at the start of a group, followed by a word IsDestination does not list, skips the
    // whole group.
    if (state_.starred && state_.fresh && !IsDestination(word)) {
      state_.dest = Dest::Skip;
      return;
    }
    // \bin still runs in a skipped group, so its raw bytes are stepped over instead of being read
    // as RTF.
    if (state_.dest == Dest::Skip && word != Word::Bin) return;
    // A word without a parameter, or with one other than 0, switches on: \b is bold and \b0 ends
    // it.
    const bool on = !hasParameter || n != 0;
    // Destinations first, then tables, borders and pictures, then text and paragraph ends. The
    // switch below gets only what they decline.
    if (DispatchDestination(word, n) || DispatchTables(word, hasParameter, n) ||
        DispatchText(word, n))
      return;
    CharState& c = state_.chars;
    ParaState& p = state_.para;
    switch (word) {
      case Word::AnsiCodePage: if (n > 0 && n < 70000) codePage_ = n; break;
      case Word::DefaultFont: defaultFont_ = n; break;
      case Word::PaperW: case Word::PaperWS: paperWidth_ = n; break;
      case Word::PaperH: case Word::PaperHS: paperHeight_ = n; break;
      case Word::MargL: case Word::MargLS: margins_[0] = n; break;
      case Word::MargT: case Word::MargTS: margins_[1] = n; break;
      case Word::MargR: case Word::MargRS: margins_[2] = n; break;
      case Word::MargB: case Word::MargBS: margins_[3] = n; break;
      case Word::HeaderY: headerY_ = n; break;
      case Word::FooterY: footerY_ = n; break;
      case Word::Landscape: case Word::LandscapeS: landscape_ = true; break;
      case Word::Font:
        // In the font table, \f starts an entry. A number seen again replaces its entry. Past
        // kMaxFonts distinct numbers, the entry's name and charset are dropped.
        if (state_.dest == Dest::FontTable) {
          if (fonts_.count(n) || int(fonts_.size()) < kMaxFonts) {
            fontEntry_ = n;
            fonts_[n] = Font();
            nameDone_ = false;
          } else {
            fontEntry_ = -1;
          }
        } else {
          c.font = n;
        }
        break;
      case Word::Charset:
        if (state_.dest == Dest::FontTable && fontEntry_ >= 0) fonts_[fontEntry_].charset = n;
        break;
      case Word::Red: case Word::Green: case Word::Blue:
        if (state_.dest == Dest::ColorTable) {
          color_[word == Word::Red ? 0 : word == Word::Green ? 1 : 2] = qBound(0, n, 255);
          colorPending_ = true;
        }
        break;
      case Word::CharStyle:
        // Inside a style entry, \cs numbers the entry and marks it a character style; in text it
        // selects the style.
        if (state_.dest == Dest::StyleEntry && style_) {
          style_->number = n;
          style_->character = true;
        } else {
          c.style = n;
        }
        break;
      case Word::ParaStyle:
        if (state_.dest == Dest::StyleEntry && style_) style_->number = n;
        else p.style = n;
        break;
      case Word::ListId:
        if (state_.dest == Dest::List && !lists_.empty()) lists_.back().id = n;
        if (state_.dest == Dest::Override) overrideList_ = n;
        break;
      case Word::LevelNfc: case Word::LevelNfcN:
        if (levelDef_) levelDef_->nfc = n;
        break;
      case Word::LevelStartAt:
        if (levelDef_) levelDef_->start = std::clamp(n, kMinListStart, kMaxListStart);
        break;
      case Word::OldStart: p.oldStart = std::clamp(n, kMinListStart, kMaxListStart); break;
      case Word::ListNumber:
        if (state_.dest == Dest::Override) {
          // At most kMaxLists overrides. A repeated \ls number keeps the \listid of its last
          // override.
          if (int(overrides_.size()) < kMaxLists) overrides_[n] = overrideList_;
        } else {
          p.list = n;
        }
        break;
      case Word::ListLevelNo: p.level = qBound(0, n, 8); break;
      case Word::OldBullet: p.oldList = -QTextListFormat::ListDisc; break;
      case Word::OldBody: case Word::OldDecimal: p.oldList = -QTextListFormat::ListDecimal; break;
      case Word::OldUpperRoman: p.oldList = -QTextListFormat::ListUpperRoman; break;
      case Word::OldLowerRoman: p.oldList = -QTextListFormat::ListLowerRoman; break;
      case Word::OldUpperLetter: p.oldList = -QTextListFormat::ListUpperAlpha; break;
      case Word::OldLowerLetter: p.oldList = -QTextListFormat::ListLowerAlpha; break;
      case Word::Plain: c = CharState(); break;
      case Word::FontSize: if (n > 0 && n <= 3276) c.halfPoints = n; break;
      case Word::Color: c.color = n; break;
      case Word::Highlight: case Word::CharShading: c.background = n; break;
      case Word::Bold: c.bold = on; break;
      case Word::Italic: c.italic = on; break;
      case Word::Underline: c.underline = on; break;
      case Word::UnderlineNone: c.underline = false; break;
      case Word::Strike: c.strike = on; break;
      case Word::Super: c.position = 1; break;
      case Word::Sub: c.position = -1; break;
      case Word::NoSuperSub: c.position = 0; break;
      case Word::Up: c.position = on ? 1 : 0; break;
      case Word::Down: c.position = on ? -1 : 0; break;
      case Word::Caps: c.capitals = on ? 1 : 0; break;
      case Word::SmallCaps: c.capitals = on ? 2 : 0; break;
      case Word::Hidden: c.hidden = on; break;
      // \expnd is in quarter points; five twips each, so \expnd4 is 20 twips, 1 pt.
      case Word::Expand: c.spacingTwips = qBound(-31680, n, 31680) * 5; break;  // quarter points
      case Word::ExpandTwips: c.spacingTwips = qBound(-31680, n, 31680); break;
      case Word::CharScale: c.scale = hasParameter ? qBound(1, n, 600) : 100; break;
      case Word::Pard:
        // Also ends \intbl. A pending paragraph border target is dropped, so later \brdr words do
        // not reach the new paragraph; cell and row targets stay.
        p = ParaState();
        if (borderTarget_ >= kParaBase) borderTarget_ = kNoBorder;
        break;
      case Word::TabRight: p.tabKind = QTextOption::RightTab; break;
      case Word::TabCenter: p.tabKind = QTextOption::CenterTab; break;
      case Word::TabDecimal: p.tabKind = QTextOption::DelimiterTab; break;
      case Word::TabStop:
        // Each \tx takes the kind set before it, and the kind then returns to left.
        // \tqr\tx5000\tx6000 gives a right tab at 5000 and a left one at 6000. A decimal tab
        // aligns on ",".
        if (p.tabs.size() < size_t(kMaxTabStops) && n >= 0 && n <= 1440 * 200)
          p.tabs.push_back(QTextOption::Tab(n, p.tabKind, p.tabKind == QTextOption::DelimiterTab ? QChar(u',') : QChar()));
        p.tabKind = QTextOption::LeftTab;
        break;
      case Word::Left: p.left = Length(n); break;
      case Word::Right: p.right = Length(n); break;
      case Word::First: p.first = Length(n); break;
      case Word::Before: p.before = Length(n); break;
      case Word::After: p.after = Length(n); break;
      case Word::SpaceLine: p.line = Length(n); break;
      case Word::LineMultiple: p.lineMultiple = on; break;
      case Word::AlignLeft: p.alignment = Qt::AlignLeft; break;
      case Word::AlignCenter: p.alignment = Qt::AlignHCenter; break;
      case Word::AlignRight: p.alignment = Qt::AlignRight; break;
      case Word::AlignJustify: p.alignment = Qt::AlignJustify; break;
      case Word::Shading: p.shading = n; break;
      case Word::PageBreakBefore: p.pageBreak = on; break;
      case Word::InTable: p.inTable = true; break;
      case Word::Nesting:
        // \itap0 takes the paragraph out of any table.
        p.nesting = qBound(0, n, kMaxTableNesting);
        p.inTable = n > 0;
        break;
      case Word::UnicodeSkip: state_.unicodeSkip = qBound(0, n, 10); break;
      default: break;
    }
  }

  // Destinations that may follow "\*" without the group being skipped.
  static bool IsDestination(Word word) {
    switch (word) {
      case Word::ListTable: case Word::ListOverrideTable: case Word::OldList:
      case Word::ShapePicture: case Word::NestTableProps: case Word::FieldInst:
      case Word::CharStyle: case Word::Title: case Word::Author: case Word::Comments: case Word::Pict:
      case Word::ShapeInstance:
        return true;
      default: return false;
    }
  }

  // Words that change the destination of the group; true when handled.
  bool DispatchDestination(Word word, int n) {
    // Each case returns true when the word needs no more handling. \cs and \s return false, so the
    // main switch records their number in the entry StartStyle has just begun.
    switch (word) {
      case Word::Rtf: return true;
      case Word::FontTable: Enter(Dest::FontTable); fontEntry_ = -1; return true;
      case Word::ColorTable: Enter(Dest::ColorTable); return true;
      case Word::StyleSheet: Enter(Dest::StyleSheet); return true;
      case Word::Info: Enter(Dest::Info); return true;
      case Word::Title: if (state_.dest == Dest::Info) Enter(Dest::Title); return true;
      case Word::Author: if (state_.dest == Dest::Info) Enter(Dest::Author); return true;
      case Word::Comments: if (state_.dest == Dest::Info) Enter(Dest::Comments); return true;
      case Word::Pict:
        // Each \pict starts an empty picture state, so nothing carries over from the last picture.
        pict_ = PictureState();
        Enter(Dest::Pict);
        return true;
      case Word::Field:
        // Fields count only in the body, and at most 100000 of them. Past that, \field leaves the
        // group's field index as it is.
        if (state_.dest == Dest::Body && int(fields_.size()) < 100000) {
          fields_.emplace_back();
          state_.field = int(fields_.size()) - 1;
        }
        return true;
      // An instruction without a field is skipped.
      case Word::FieldInst: Enter(state_.field >= 0 ? Dest::FieldInst : Dest::Skip); return true;
      case Word::FieldResult:
        // The link is read once, when \fldrslt arrives, so the instruction must come before it.
        // Groups inside the result inherit it, and it ends with the field's group.
        if (state_.field >= 0 && state_.dest == Dest::Body)
          state_.href = HyperlinkTarget(fields_[state_.field]);
        return true;
      case Word::ListTable: Enter(Dest::ListTable); return true;
      case Word::List:
        if (state_.dest == Dest::ListTable && int(lists_.size()) < kMaxLists) {
          lists_.emplace_back();
          Enter(Dest::List);
        }
        return true;
      case Word::ListLevel:
        levelDef_ = nullptr;
        // At most 9 levels per list. reserve(9) comes before the first level is added, so levels
        // up to 9 never reallocate, and levelDef_ stays valid while the next ones are added.
        if (state_.dest == Dest::List && lists_.back().levels.size() < 9) {
          lists_.back().levels.reserve(9);
          lists_.back().levels.emplace_back();
          levelDef_ = &lists_.back().levels.back();
          Enter(Dest::ListLevel);
        }
        return true;
      case Word::LevelText:
        Enter(state_.dest == Dest::ListLevel && levelDef_ ? Dest::LevelText : Dest::Skip);
        return true;
      case Word::ListOverrideTable: Enter(Dest::OverrideTable); return true;
      case Word::ListOverride:
        // An override without \listid maps its \ls to 0, which matches no list that sets \listid.
        overrideList_ = 0;
        if (state_.dest == Dest::OverrideTable) Enter(Dest::Override);
        return true;
      case Word::OldList: Enter(Dest::OldList); return true;
      case Word::ShapePicture: return true;
      // Makes a \trowd in this group define the row of a nested table.
      case Word::NestTableProps: state_.nestedTableProps = true; return true;
      case Word::Object: Enter(Dest::Object); return true;
      // The result of an object is read as body text.
      case Word::ObjectResult: if (state_.dest == Dest::Object) state_.dest = Dest::Body; return true;
      // A destination starts its group; the same word later in a group (\ts of a table row)
      // is a property or noise, and the text after it stays.
      case Word::SkipGroup: if (state_.fresh) state_.dest = Dest::Skip; return true;
      case Word::ShapeGroup:
        // Cleared for each shape in the body, so that \shprslt is skipped only after a shape whose
        // \shpinst was read.
        if (state_.dest == Dest::Body) shapeRead_ = false;
        return true;
      case Word::ShapeInstance:
        // At most kMaxTableNesting × 4 open shapes. A deeper \shpinst skips its group instead of
        // pushing a shape.
        if (state_.shapeOwner) return true;  // a second \shpinst in the same group adds no shape
        if (int(shapes_.size()) >= kMaxTableNesting * 4) {
          state_.dest = Dest::Skip;
          return true;
        }
        shapes_.emplace_back();
        state_.shapeOwner = true;
        state_.pictureValue = false;
        state_.dest = Dest::Shape;
        shapeRead_ = true;
        return true;
      // What a shape looks like to programs that do not read shapes: skipped after the shape.
      case Word::ShapeResult:
        // The fallback result is skipped only when the shape itself was read. A \shp without
        // \shpinst keeps its result as text.
        if (state_.fresh && shapeRead_) state_.dest = Dest::Skip;
        return true;
      case Word::ShapeProperty: return true;
      case Word::ShapePropertyName:
        if (state_.dest == Dest::Shape) {
          shapeName_.clear();
          state_.dest = Dest::ShapeName;
        }
        return true;
      case Word::ShapePropertyValue:
        if (state_.dest == Dest::Shape) {
          // Only a value whose property name is "pib" hands its picture to the shape.
          state_.pictureValue = shapeName_.trimmed() == QLatin1String("pib");
          state_.dest = Dest::ShapeValue;
        }
        return true;
      // The text of a text box is read where the box is anchored.
      case Word::ShapeText:
        // Text box text goes into the body where the shape is anchored.
        if (state_.dest == Dest::Shape) state_.dest = Dest::Body;
        return true;
      case Word::ShapeLeft: case Word::ShapeTop: case Word::ShapeRight: case Word::ShapeBottom:
        // Coordinates count only in the shape's own property area, not inside its values or names.
        if (state_.dest == Dest::Shape && !shapes_.empty()) {
          ShapeState& shape = shapes_.back();
          (word == Word::ShapeLeft ? shape.left : word == Word::ShapeTop ? shape.top
           : word == Word::ShapeRight ? shape.right : shape.bottom) = Length(n);
        }
        return true;
      case Word::CharStyle:
        if (state_.dest == Dest::StyleSheet) StartStyle();
        return false;
      case Word::ParaStyle:
        if (state_.dest == Dest::StyleSheet) StartStyle();
        return false;
      case Word::Unknown:
        // An unknown word at the start of a style sheet group also begins an entry. If no \s or
        // \cs follows, the entry stays a paragraph style of number 0.
        if (state_.dest == Dest::StyleSheet && state_.fresh) StartStyle();
        return true;
      default:
        if (state_.dest == Dest::StyleSheet && state_.fresh) StartStyle();
        (void)n;
        return false;
    }
  }

  // Past kMaxStyles the group is skipped. A new entry starts from a default look, so its look
  // comes only from its own words.
  void StartStyle() {
    if (int(styles_.size()) >= kMaxStyles) {
      state_.dest = Dest::Skip;
      return;
    }
    styles_.emplace_back();
    style_ = &styles_.back();
    nameDone_ = false;
    state_.dest = Dest::StyleEntry;
    state_.chars = CharState();
    state_.para = ParaState();
  }

  // Words of tables and pictures; true when handled.
  bool DispatchTables(Word word, bool hasParameter, int n) {
    // \cell and \row count only in the body. In any other destination, a skipped one included,
    // they do nothing.
    const bool ends = word == Word::Cell || word == Word::NestCell || word == Word::Row ||
                      word == Word::NestRow;
    if (ends && state_.dest != Dest::Body) return true;
    switch (word) {
      case Word::Cell: EndCell(1); return true;
      // Nested cell and row words are bounded to levels 2..kMaxTableNesting, so they never end a
      // level-1 cell.
      case Word::NestCell: EndCell(qBound(2, state_.para.nesting, kMaxTableNesting)); return true;
      case Word::Row: EndRow(1); return true;
      case Word::NestRow: EndRow(qBound(2, state_.para.nesting, kMaxTableNesting)); return true;
      case Word::RowDefault:
        // Inside \nesttableprops, \trowd defines the row of the current nesting level; otherwise
        // it defines level 1. It resets that row's definition, the pending cell definition and the
        // border target.
        defLevel_ = state_.nestedTableProps ? qBound(2, state_.para.nesting, kMaxTableNesting) : 1;
        CurrentRowDef() = RowDef();
        cellDef_ = CellDef();
        borderTarget_ = kNoBorder;
        return true;
      case Word::RowGap: CurrentRowDef().gap = qBound(0, n, 14400); return true;
      case Word::RowLeft: CurrentRowDef().left = Length(n); return true;
      case Word::RowCenter: CurrentRowDef().alignment = Qt::AlignHCenter; return true;
      case Word::RowRight: CurrentRowDef().alignment = Qt::AlignRight; return true;
      case Word::RowHeader: CurrentRowDef().header = true; return true;
      case Word::RowPadL: CurrentRowDef().padding[kLeft] = qBound(0, n, 14400); return true;
      case Word::RowPadT: CurrentRowDef().padding[kTop] = qBound(0, n, 14400); return true;
      case Word::RowPadR: CurrentRowDef().padding[kRight] = qBound(0, n, 14400); return true;
      case Word::RowPadB: CurrentRowDef().padding[kBottom] = qBound(0, n, 14400); return true;
      // \cellx closes the definition that the cell words before it built. Past kMaxTableColumns
      // cells the definition is dropped, but it is still reset.
      case Word::CellX: {
        RowDef& def = CurrentRowDef();
        if (int(def.cells.size()) < kMaxTableColumns) {
          cellDef_.right = Length(n);
          def.cells.push_back(cellDef_);
        }
        cellDef_ = CellDef();
        borderTarget_ = kNoBorder;
        return true;
      }
      case Word::CellBorderT: borderTarget_ = kCellBase + int(kTop); return true;
      case Word::CellBorderL: borderTarget_ = kCellBase + int(kLeft); return true;
      case Word::CellBorderB: borderTarget_ = kCellBase + int(kBottom); return true;
      case Word::CellBorderR: borderTarget_ = kCellBase + int(kRight); return true;
      case Word::RowBorderT: borderTarget_ = kRowBase + 0; return true;
      case Word::RowBorderL: borderTarget_ = kRowBase + 1; return true;
      case Word::RowBorderB: borderTarget_ = kRowBase + 2; return true;
      case Word::RowBorderR: borderTarget_ = kRowBase + 3; return true;
      case Word::RowBorderH: borderTarget_ = kRowBase + 4; return true;
      case Word::RowBorderV: borderTarget_ = kRowBase + 5; return true;
      case Word::ParaBorderT: borderTarget_ = kParaBase + int(kTop); return true;
      case Word::ParaBorderL: borderTarget_ = kParaBase + int(kLeft); return true;
      case Word::ParaBorderB: borderTarget_ = kParaBase + int(kBottom); return true;
      case Word::ParaBorderR: borderTarget_ = kParaBase + int(kRight); return true;
      case Word::ParaBox: borderTarget_ = kParaBox; return true;
      case Word::BorderSpace:
        ForCurrentBorders([n](Border* border) { border->spaceTwips = qBound(0, n, 1440); });
        return true;
      case Word::OtherBorder: borderTarget_ = kNoBorder; return true;  // between, bar, characters
      case Word::BorderSingle: SetBorderStyle(QTextFrameFormat::BorderStyle_Solid); return true;
      case Word::BorderDouble: SetBorderStyle(QTextFrameFormat::BorderStyle_Double); return true;
      case Word::BorderDot: SetBorderStyle(QTextFrameFormat::BorderStyle_Dotted); return true;
      case Word::BorderDash: SetBorderStyle(QTextFrameFormat::BorderStyle_Dashed); return true;
      case Word::BorderInset: SetBorderStyle(QTextFrameFormat::BorderStyle_Inset); return true;
      case Word::BorderOutset: SetBorderStyle(QTextFrameFormat::BorderStyle_Outset); return true;
      case Word::BorderDotDash: SetBorderStyle(QTextFrameFormat::BorderStyle_DotDash); return true;
      case Word::BorderDotDotDash: SetBorderStyle(QTextFrameFormat::BorderStyle_DotDotDash); return true;
      case Word::BorderGroove: SetBorderStyle(QTextFrameFormat::BorderStyle_Groove); return true;
      case Word::BorderRidge: SetBorderStyle(QTextFrameFormat::BorderStyle_Ridge); return true;
      case Word::BorderNone: SetBorderStyle(QTextFrameFormat::BorderStyle_None); return true;
      case Word::BorderWidth:
        ForCurrentBorders([n](Border* border) { border->widthTwips = qBound(0, n, 1440); });
        return true;
      case Word::BorderColor:
        ForCurrentBorders([this, n](Border* border) { border->color = ColorAt(n); });
        return true;
      case Word::CellBackground: cellDef_.background = ColorAt(n); return true;
      case Word::VAlignTop: cellDef_.valign = QTextCharFormat::AlignTop; return true;
      case Word::VAlignCenter: cellDef_.valign = QTextCharFormat::AlignMiddle; return true;
      case Word::VAlignBottom: cellDef_.valign = QTextCharFormat::AlignBottom; return true;
      // Word writes the top padding as \clpadl and the left one as \clpadt.
      case Word::CellPadL: cellDef_.padding[kTop] = qBound(0, n, 14400); return true;
      case Word::CellPadT: cellDef_.padding[kLeft] = qBound(0, n, 14400); return true;
      case Word::CellPadB: cellDef_.padding[kBottom] = qBound(0, n, 14400); return true;
      case Word::CellPadR: cellDef_.padding[kRight] = qBound(0, n, 14400); return true;
      case Word::MergeFirst: cellDef_.mergeFirst = true; return true;
      case Word::MergeNext: cellDef_.mergeNext = true; return true;
      case Word::VMergeFirst: cellDef_.vmergeFirst = true; return true;
      case Word::VMergeNext: cellDef_.vmergeNext = true; return true;
      case Word::PngBlip: pict_.kind = PictureState::Png; return true;
      case Word::JpegBlip: pict_.kind = PictureState::Jpeg; return true;
      case Word::OtherBlip: pict_.kind = PictureState::Other; return true;
      case Word::PicW: pict_.pixelWidth = n; return true;
      case Word::PicH: pict_.pixelHeight = n; return true;
      case Word::PicWGoal: pict_.goalWidth = qBound(0, n, 1440 * 200); return true;
      case Word::PicHGoal: pict_.goalHeight = qBound(0, n, 1440 * 200); return true;
      case Word::PicScaleX: pict_.scaleX = qBound(1, n, 100000); return true;
      case Word::PicScaleY: pict_.scaleY = qBound(1, n, 100000); return true;
      case Word::Bin: {
        // The count is clamped to the bytes left, so \bin never reads past the end. Advancing pos_
        // keeps the raw bytes from being tokenized; they become picture bytes only inside \pict.
        const qsizetype count = hasParameter ? std::clamp<qsizetype>(n, 0, size_ - pos_) : 0;
        if (state_.dest == Dest::Pict)
          for (qsizetype k = 0; k < count; ++k) AddPictureByte(data_[pos_ + k]);
        pos_ += count;
        return true;
      }
      default: return false;
    }
  }

  // Words that put text or end paragraphs; true when handled.
  bool DispatchText(Word word, int n) {
    // Paragraph ends and characters given by name.
    switch (word) {
      case Word::Par: case Word::Sect:
        // \sect ends a paragraph like \par, even an empty one, which then becomes an empty line.
        if (state_.dest == Dest::Body) FinishParagraph(CurrentLevel());
        return true;
      case Word::Page:
        // \page finishes a paragraph only when it has text, then marks the next paragraph to start
        // on a new page.
        if (state_.dest != Dest::Body) return true;
        if (!paragraph_.runs.empty()) FinishParagraph(CurrentLevel());
        pageBreakPending_ = true;
        return true;
      case Word::Line: AddChar(QChar(QChar::LineSeparator)); return true;
      case Word::Tab: AddChar(QLatin1Char('\t')); return true;
      case Word::EmDash: AddChar(QChar(0x2014)); return true;
      case Word::EnDash: AddChar(QChar(0x2013)); return true;
      case Word::EmSpace: AddChar(QChar(0x2003)); return true;
      case Word::EnSpace: AddChar(QChar(0x2002)); return true;
      case Word::Bullet: AddChar(QChar(0x2022)); return true;
      case Word::LQuote: AddChar(QChar(0x2018)); return true;
      case Word::RQuote: AddChar(QChar(0x2019)); return true;
      case Word::LDblQuote: AddChar(QChar(0x201C)); return true;
      case Word::RDblQuote: AddChar(QChar(0x201D)); return true;
      case Word::Unicode: {
        FlushBytes();
        skipChars_ = 0;
        const int code = n < 0 ? n + 65536 : n;
        if (code > 0 && code < 65536) AddText(QString(QChar(char16_t(code))));
        // Set after the character is added, so that character itself is never counted off.
        skipChars_ = state_.unicodeSkip;
        return true;
      }
      default: return false;
    }
  }

  const char* data_;
  qsizetype size_;
  qsizetype pos_ = 0;
  double dpi_;
  Document doc_;
  GroupState state_;
  std::vector<GroupState> stack_;

  int codePage_ = 1252;
  int defaultFont_ = 0;
  std::map<int, Font> fonts_;
  int fontEntry_ = -1;
  bool nameDone_ = false;
  std::vector<QColor> colors_;
  int color_[3] = {0, 0, 0};
  bool colorPending_ = false;
  // style_ points into it between StartStyle and FinishStyle.
  std::deque<StyleDef> styles_;  // a deque: style_ stays valid while entries are added
  StyleDef* style_ = nullptr;
  // levelDef_ points into a ListDef here; a deque keeps earlier lists in place when new ones are
  // added.
  std::deque<ListDef> lists_;
  ListLevelDef* levelDef_ = nullptr;
  // Filled from the override table; SetList looks up \ls numbers here.
  std::map<int, int> overrides_;  // \ls -> \listid
  int overrideList_ = 0;
  // One instruction per \field, indexed by GroupState::field.
  std::vector<QString> fields_;

  // Bytes from 0x80 and \'xx not yet decoded, all of page pendingPage_.
  QByteArray pendingBytes_;
  int pendingPage_ = 1252;
  // At most 16 decoders; pages beyond those use the 1252 one.
  std::map<int, std::unique_ptr<QStringDecoder>> decoders_;
  int skipChars_ = 0;

  Paragraph paragraph_;
  // The format of runChars_ and runHref_, reused while the state stays the same.
  QTextCharFormat runFormat_;
  CharState runChars_;
  QString runHref_;
  bool runFormatValid_ = false;
  bool pageBreakPending_ = false;

  PictureState pict_;
  qint64 picturesBytes_ = 0;
  qint64 picturePixels_ = 0;
  std::vector<ShapeState> shapes_;  // open shapes, the outermost first
  QString shapeName_;               // the name of the shape property being read
  bool shapeRead_ = false;          // the current \shp had a \shpinst

  std::vector<OpenTable> open_;
  // Row definitions by nesting level 1..kMaxTableNesting. CloseTable and EndRow copy the one of
  // their level into each stored row.
  std::array<RowDef, kMaxTableNesting + 1> rowDefs_;
  int defLevel_ = 1;
  CellDef cellDef_;
  int borderTarget_ = kNoBorder;
  // Cells of all tables together, checked in PushCell against kMaxCellsInAll.
  int cellsInAll_ = 0;

  int paperWidth_ = 0, paperHeight_ = 0;
  // \margl, \margt, \margr and \margb in that order; -1 means the file gives none, and FinishPage
  // uses RTF's default.
  std::array<int, 4> margins_ = {-1, -1, -1, -1};
  int headerY_ = -1, footerY_ = -1;
  bool landscape_ = false;
};

}  // namespace

// Called by PushCell while parsing and by the builder for the grid cells of the tables it lays
// out.
void TooManyCells() {
  throw DocumentError(QStringLiteral(
      "Таблица в файле RTF больше допустимого: в одной таблице может быть не больше %1 ячеек, "
      "во всех вместе — не больше %2.")
                          .arg(RtfLimits::kMaxCellsPerTable)
                          .arg(RtfLimits::kMaxCellsInAll));
}

// A new Parser per call, so no state carries from one file to the next.
Document Parse(const QByteArray& bytes, const StyleSheet& sheet, double dpi) {
  return Parser(bytes, sheet, dpi).Read();
}

}  // namespace rtf

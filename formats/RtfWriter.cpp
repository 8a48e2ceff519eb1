// The RTF writer: font, colour, style and list tables, then the page, then the body: paragraphs
// with their runs, pictures as PNG, hyperlinks as HYPERLINK fields, tables row by row (nested
// tables in the nested-table form word processors read).
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImageWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <cmath>
#include <map>

#include "ListMarkers.h"
#include "ParagraphBorders.h"
#include "RichFormats.h"
#include "RtfFormat.h"
#include "SafeDocument.h"

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kListHang = 360;  // twips between a list mark and its text
constexpr int kListLevels = 9;  // levels of a list in the list tables

int MmToTwips(double mm) { return int(std::lround(mm * kTwipsPerInch / 25.4)); }

// The family a character format names, or an empty string.
QString FamilyOf(const QTextCharFormat& format) {
  const QStringList families = format.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
  return format.stringProperty(QTextFormat::FontFamily);
}

class RtfWriter {
 public:
  RtfWriter(const QTextDocument* document, const DocumentProperties& properties)
      : document_(document),
        properties_(properties),
        dpi_(LayoutDpi(document)) {
    document->documentLayout()->documentSize();  // widths of tables come from the layout
    FontIndex(document->defaultFont().family());
  }

  QByteArray Write() {
    WriteFrame(document_->rootFrame(), 0);
    // The style sheet and the lists add to the font and colour tables: write them first.
    const QByteArray styles = StyleTable();
    const QByteArray lists = ListTables();
    const QByteArray info = Info();
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\\uc1\n";
    out += FontTable();
    out += ColorTable();
    out += styles + lists + info + PageSettings();
    out += body_;
    out += "}\n";
    return out;
  }

 private:
  int Twips(double px) const { return int(std::lround(px * kTwipsPerInch / dpi_)); }

  // ---- tables of the header ----

  int FontIndex(const QString& family) {
    const QString name = family.isEmpty() ? document_->defaultFont().family() : family;
    auto it = fonts_.find(name);
    if (it != fonts_.end()) return it->second;
    const int index = int(fontOrder_.size());
    fonts_.emplace(name, index);
    fontOrder_.push_back(name);
    return index;
  }

  // Index in the colour table; 0 is "automatic" and never returned.
  int ColorIndex(const QColor& color) {
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    auto it = colors_.find(rgb);
    if (it != colors_.end()) return it->second;
    const int index = int(colorOrder_.size()) + 1;
    colors_.emplace(rgb, index);
    colorOrder_.push_back(rgb);
    return index;
  }

  QByteArray FontTable() {
    QByteArray out = "{\\fonttbl";
    for (size_t i = 0; i < fontOrder_.size(); ++i)
      out += "{\\f" + QByteArray::number(qulonglong(i)) + "\\fnil\\fcharset204 " +
             Escaped(fontOrder_[i]) + ";}";
    return out + "}\n";
  }

  QByteArray ColorTable() const {
    QByteArray out = "{\\colortbl;";
    for (const QRgb rgb : colorOrder_)
      out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) +
             "\\blue" + QByteArray::number(qBlue(rgb)) + ";";
    return out + "}\n";
  }

  // Paragraph styles are \s0.., text styles \cs followed by their number after those.
  int CharStyleNumber(int textStyle) const {
    return int(properties_.styles.paraStyles.size()) + textStyle;
  }

  QByteArray StyleTable() {
    const StyleSheet& sheet = properties_.styles;
    QByteArray out = "{\\stylesheet";
    for (size_t i = 0; i < sheet.paraStyles.size(); ++i) {
      const ParaStyle& s = sheet.paraStyles[i];
      out += "{\\s" + QByteArray::number(qulonglong(i)) + ParagraphControls(s.BlockFormat()) +
             " " + Escaped(s.name) + ";}";
    }
    for (size_t i = 0; i < sheet.textStyles.size(); ++i) {
      const TextStyle& s = sheet.textStyles[i];
      out += "{\\*\\cs" + QByteArray::number(CharStyleNumber(int(i))) + "\\additive" +
             CharControls(s.CharFormat()) + " " + Escaped(s.name) + ";}";
    }
    return out + "}\n";
  }

  QByteArray ListTables() {
    if (lists_.empty()) return {};
    QByteArray table = "{\\*\\listtable";
    QByteArray overrides = "{\\*\\listoverridetable";
    for (size_t i = 0; i < lists_.size(); ++i) {
      const QTextListFormat format = lists_[i]->format();
      const QByteArray id = QByteArray::number(qulonglong(i + 1));
      // Nine levels, as word processors expect; the list's paragraphs use the level of its
      // indent, so that a list inside a list stays one level deeper.
      table += "{\\list\\listtemplateid" + id;
      for (int level = 0; level < kListLevels; ++level) table += ListLevel(format, level);
      table += "{\\listname ;}\\listid" + id + "}";
      overrides += "{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + "}";
    }
    return table + "}\n" + overrides + "}\n";
  }

  // The level of a list of `format` in the list tables: one less than its indent.
  static int ListLevelOf(const QTextListFormat& format) { return std::clamp(format.indent() - 1, 0, kListLevels - 1); }

  QByteArray ListLevel(const QTextListFormat& format, int level) {
    int nfc = 0;
    QString bullet;
    switch (format.style()) {
      case QTextListFormat::ListDisc: bullet = QStringLiteral("•"); break;
      case QTextListFormat::ListCircle: bullet = QStringLiteral("◦"); break;
      case QTextListFormat::ListSquare: bullet = QStringLiteral("▪"); break;
      case QTextListFormat::ListUpperRoman: nfc = 1; break;
      case QTextListFormat::ListLowerRoman: nfc = 2; break;
      case QTextListFormat::ListUpperAlpha: nfc = 3; break;
      case QTextListFormat::ListLowerAlpha: nfc = 4; break;
      default: break;
    }
    const int indent = Twips((level + 1) * document_->indentWidth());
    const int start = IsNumberedStyle(format.style()) ? ListStartOf(format) : 1;
    QByteArray out = "{\\listlevel\\levelstartat" + QByteArray::number(start) + "\\levelfollow0";
    if (!bullet.isEmpty()) {
      out += "\\levelnfc23{\\leveltext\\'01" + Escaped(bullet) + ";}{\\levelnumbers;}";
    } else {
      const QString suffix = format.numberSuffix().isEmpty() ? QStringLiteral(".")
                                                             : format.numberSuffix();
      const QString text = format.numberPrefix() + QChar(0xE000) + suffix;
      // The level text starts with its length; \'0N stands where the number of level N goes.
      QByteArray escaped = Escaped(text);
      escaped.replace(Escaped(QString(QChar(0xE000))), "\\'0" + QByteArray::number(level));
      out += "\\levelnfc" + QByteArray::number(nfc) + "{\\leveltext\\'" +
               QByteArray::number(text.size(), 16).rightJustified(2, '0') + escaped +
               ";}{\\levelnumbers\\'" +
               QByteArray::number(format.numberPrefix().size() + 1, 16).rightJustified(2, '0') +
               ";}";
    }
    out += "\\fi-" + QByteArray::number(kListHang) + "\\li" + QByteArray::number(indent) + "}";
    return out;
  }

  QByteArray Info() {
    const DocumentInfo& info = properties_.info;
    QByteArray out;
    for (const auto& [word, text] : {std::pair{"title", info.title}, std::pair{"author", info.author},
                                     std::pair{"doccomm", info.comments}})
      if (!text.isEmpty()) out += "{\\" + QByteArray(word) + ' ' + Escaped(text) + '}';
    return out.isEmpty() ? out : "{\\info" + out + "}\n";
  }

  QByteArray PageSettings() const {
    const PageSetup& page = properties_.page;
    const QSizeF paper = page.PaperMm();
    QByteArray out = "\\paperw" + QByteArray::number(MmToTwips(paper.width())) + "\\paperh" +
                     QByteArray::number(MmToTwips(paper.height())) + "\\margl" +
                     QByteArray::number(MmToTwips(page.margins.left())) + "\\margr" +
                     QByteArray::number(MmToTwips(page.margins.right())) + "\\margt" +
                     QByteArray::number(MmToTwips(page.margins.top())) + "\\margb" +
                     QByteArray::number(MmToTwips(page.margins.bottom()));
    out += "\\headery" + QByteArray::number(MmToTwips(page.headerMm)) + "\\footery" +
           QByteArray::number(MmToTwips(page.footerMm));
    if (page.orientation == QPageLayout::Landscape) out += "\\landscape";
    out += "\\sectd";
    if (page.orientation == QPageLayout::Landscape) out += "\\lndscpsxn";
    out += "\\pgwsxn" + QByteArray::number(MmToTwips(paper.width())) + "\\pghsxn" +
           QByteArray::number(MmToTwips(paper.height())) + "\n";
    return out;
  }

  // ---- text ----

  // The Windows-1251 byte of `c`, or 0 when the code page has none.
  static char Cp1251Byte(QChar c) {
    if (c.isSurrogate()) return 0;
    bool lossy = false;
    const QByteArray byte = EncodeCp1251(QString(c), &lossy);
    return lossy ? 0 : byte[0];
  }

  // `text` as RTF text: ASCII as it is (with \ { } escaped), Windows-1251 letters as \'xx, the
  // rest as \uN followed by a "?" for readers that do not know \u.
  QByteArray Escaped(const QString& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text.at(i);
      const ushort u = c.unicode();
      if (u == '\\' || u == '{' || u == '}') {
        out += '\\';
        out += char(u);
      } else if (u == '\t') {
        out += "\\tab ";
      } else if (u == QChar::LineSeparator || u == '\n' || u == '\r') {
        out += "\\line ";
      } else if (u == QChar::Nbsp) {
        out += "\\~";
      } else if (u == 0x2011) {
        out += "\\_";
      } else if (u == 0x00AD) {
        out += "\\-";
      } else if (u >= 0x20 && u < 0x80) {
        out += char(u);
      } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
        continue;
      } else if (const char byte = Cp1251Byte(c)) {
        out += "\\'" + QByteArray::number(uchar(byte), 16).rightJustified(2, '0');
      } else {
        out += "\\u" + QByteArray::number(qint16(u)) + "?";
      }
    }
    return out;
  }

  // Character formatting as control words (a leading space is left to the caller).
  QByteArray CharControls(const QTextCharFormat& f) {
    QByteArray out = "\\f" + QByteArray::number(FontIndex(FamilyOf(f)));
    const double size = f.fontPointSize() > 0 ? f.fontPointSize()
                                              : document_->defaultFont().pointSizeF();
    if (size > 0) out += "\\fs" + QByteArray::number(qBound(2, int(std::lround(size * 2)), 3276));
    if (f.fontWeight() >= QFont::DemiBold) out += "\\b";
    if (f.fontItalic()) out += "\\i";
    if (f.fontUnderline()) out += "\\ul";
    if (f.fontStrikeOut()) out += "\\strike";
    if (f.fontCapitalization() == QFont::AllUppercase) out += "\\caps";
    if (f.fontCapitalization() == QFont::SmallCaps) out += "\\scaps";
    if (const double spacing = LetterSpacingPt(f); spacing != 0)
      out += "\\expndtw" + QByteArray::number(qBound(-31680, int(std::lround(spacing * 20)), 31680));
    if (f.fontStretch() > 0 && f.fontStretch() != 100)
      out += "\\charscalex" + QByteArray::number(qBound(1, f.fontStretch(), 600));
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) out += "\\super";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) out += "\\sub";
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
      out += "\\cf" + QByteArray::number(ColorIndex(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
      const QByteArray index = QByteArray::number(ColorIndex(f.background().color()));
      out += "\\chcbpat" + index + "\\highlight" + index;
    }
    return out;
  }

  // Each side's line: single, its width and colour, and the padding as the line's distance from
  // the text.
  QByteArray BorderControls(const ParagraphBorders& borders) {
    QByteArray out;
    const QByteArray line = "\\brdrs\\brdrw" + QByteArray::number(std::lround(borders.width * 20)) + "\\brdrcf" +
                            QByteArray::number(ColorIndex(borders.color)) + "\\brsp" +
                            QByteArray::number(std::lround(borders.padding * 20));
    for (const auto& [side, word] : {std::pair{kBorderTop, "\\brdrt"}, std::pair{kBorderLeft, "\\brdrl"},
                                     std::pair{kBorderBottom, "\\brdrb"}, std::pair{kBorderRight, "\\brdrr"}})
      if (borders.sides & side) out += word + line;
    return out;
  }

  QByteArray ParagraphControls(const QTextBlockFormat& f, const QTextList* list = nullptr) {
    QByteArray out;
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter) out += "\\qc";
    else if (align & Qt::AlignJustify) out += "\\qj";
    else if (align & Qt::AlignRight) out += "\\qr";
    else out += "\\ql";
    double left = f.leftMargin() + f.indent() * document_->indentWidth();
    int first = Twips(f.textIndent());
    if (list) {
      left += std::max(1, list->format().indent()) * document_->indentWidth();
      first -= kListHang;
    }
    out += "\\li" + QByteArray::number(Twips(left)) + "\\ri" +
           QByteArray::number(Twips(f.rightMargin())) + "\\fi" + QByteArray::number(first);
    out += "\\sb" + QByteArray::number(Twips(SpaceBefore(f))) + "\\sa" +
           QByteArray::number(Twips(SpaceAfter(f)));
    if (f.hasProperty(QTextFormat::LineHeightType) && f.lineHeight() > 0) {
      switch (f.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
          out += "\\sl" + QByteArray::number(int(std::lround(f.lineHeight() * 2.4))) +
                 "\\slmult1";
          break;
        case QTextBlockFormat::FixedHeight:
          out += "\\sl-" + QByteArray::number(Twips(f.lineHeight())) + "\\slmult0";
          break;
        case QTextBlockFormat::MinimumHeight:
          out += "\\sl" + QByteArray::number(Twips(f.lineHeight())) + "\\slmult0";
          break;
        default: break;
      }
    }
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
      out += "\\cbpat" + QByteArray::number(ColorIndex(f.background().color()));
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) out += "\\pagebb";
    out += TabControls(f.tabPositions());
    const ParagraphBorders borders = BordersOf(f);
    if (borders.sides) out += BorderControls(borders);
    else if (f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) out += "\\brdrb\\brdrs\\brdrw15\\brdrcf0";
    return out;
  }

  // Tab stops measured from the text's left edge, as RTF measures them.
  QByteArray TabControls(const QList<QTextOption::Tab>& tabs) const {
    QByteArray out;
    for (const QTextOption::Tab& tab : tabs) {
      switch (tab.type) {
        case QTextOption::RightTab: out += "\\tqr"; break;
        case QTextOption::CenterTab: out += "\\tqc"; break;
        case QTextOption::DelimiterTab: out += "\\tqdec"; break;
        case QTextOption::LeftTab: break;
      }
      out += "\\tx" + QByteArray::number(Twips(tab.position));
    }
    return out;
  }

  // ---- body ----

  // The list's number in the list tables, from 1.
  int ListNumber(const QTextList* list) {
    for (size_t i = 0; i < lists_.size(); ++i)
      if (lists_[i] == list) return int(i) + 1;
    lists_.push_back(list);
    return int(lists_.size());
  }

  void WritePicture(const QTextImageFormat& format) {
    const QImage image = DocumentImage(document_, format.name());
    if (image.isNull()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    double width = format.hasProperty(QTextFormat::ImageWidth) ? format.width() : image.width();
    double height = format.hasProperty(QTextFormat::ImageHeight) ? format.height() : image.height();
    if (!format.hasProperty(QTextFormat::ImageHeight) && image.width() > 0)
      height = image.height() * width / image.width();
    if (!format.hasProperty(QTextFormat::ImageWidth) && format.hasProperty(QTextFormat::ImageHeight) &&
        image.height() > 0)
      width = image.width() * height / image.height();
    body_ += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
             QByteArray::number(image.height()) + "\\picwgoal" +
             QByteArray::number(Twips(width)) + "\\pichgoal" + QByteArray::number(Twips(height));
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) body_ += "\n" + hex.mid(i, 128);
    body_ += "}";
  }

  QByteArray CharStyleControl(const QTextCharFormat& format) const {
    if (!format.hasProperty(RichProperty::TextStyleNo)) return {};
    const int style = format.intProperty(RichProperty::TextStyleNo);
    if (style < 0 || style >= int(properties_.styles.textStyles.size())) return {};
    return "\\cs" + QByteArray::number(CharStyleNumber(style));
  }

  void WriteRuns(const QTextBlock& block) {
    QString openHref;
    auto closeLink = [&] {
      if (!openHref.isEmpty()) body_ += "}}}";
      openHref.clear();
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      // Only web and mail addresses stay links (WrittenLinkTarget); the numbered links of the
      // program's own reports and any other address keep their look as plain text.
      const QString href = format.isAnchor() ? WrittenLinkTarget(format.anchorHref()).value_or(QString()) : QString();
      if (href != openHref) {
        closeLink();
        if (!href.isEmpty()) {
          body_ += "{\\field{\\*\\fldinst{HYPERLINK \"" + Escaped(href) + "\"}}{\\fldrslt{";
          openHref = href;
        }
      }
      // \\plain: a run inherits nothing of the paragraph mark's look written before it.
      body_ += "{\\plain" + CharStyleControl(format);
      if (format.isImageFormat()) {
        for (int i = 0; i < fragment.length(); ++i) WritePicture(format.toImageFormat());
        body_ += "}";
        continue;
      }
      body_ += CharControls(format) + " " + Escaped(fragment.text()) + "}";
    }
    closeLink();
  }

  // `level` is 0 outside tables, 1 in a table's cells, 2 in a table inside a cell...
  void WriteParagraph(const QTextBlock& block, int level, bool lastInCell) {
    const QTextBlockFormat f = block.blockFormat();
    const QTextList* list = block.textList();
    body_ += "\\pard\\plain";
    if (level > 0) body_ += "\\intbl\\itap" + QByteArray::number(level);
    if (f.hasProperty(RichProperty::ParaStyleNo)) {
      const int style = f.intProperty(RichProperty::ParaStyleNo);
      if (style >= 0 && style < int(properties_.styles.paraStyles.size()))
        body_ += "\\s" + QByteArray::number(style);
    }
    body_ += ParagraphControls(f, list);
    if (list) {
      const QByteArray number = QByteArray::number(ListNumber(list));
      body_ += "\\ls" + number + "\\ilvl" + QByteArray::number(ListLevelOf(list->format()));
      body_ += "{\\listtext " + Escaped(ListItemText(block)) + "\\tab}";
    }
    // The paragraph mark carries the look of an empty line.
    body_ += CharStyleControl(block.charFormat()) + CharControls(block.charFormat()) + " ";
    WriteRuns(block);
    if (!lastInCell) body_ += "\\par\n";
    else body_ += level > 1 ? "\\nestcell\n" : "\\cell\n";
  }

  // Writes the contents of `frame` (the document or a cell) at table level `level`.
  void WriteFrame(QTextFrame* frame, int level) { WriteContent(frame->begin(), level, false); }

  // `left`: twips from the page's text margin to where this content starts (cell edges are
  // counted from there, also in tables inside cells).
  void WriteContent(QTextFrame::iterator it, int level, bool inCell) {
    bool afterTable = false;
    for (; !it.atEnd(); ++it) {
      QTextFrame::iterator next = it;
      ++next;
      if (QTextFrame* child = it.currentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
          WriteTable(table, level + 1);
        else
          WriteContent(child->begin(), level, false);
        afterTable = true;
        continue;
      }
      const QTextBlock block = it.currentBlock();
      // The block a writer leaves after a table as the place of the next paragraph is no
      // paragraph; it is written only where a paragraph has to end the scope.
      const bool hidden = afterTable && block.length() == 1 && !block.textList() &&
                          block.blockFormat().boolProperty(RichProperty::Vacant) && !next.atEnd();
      afterTable = false;
      if (hidden) continue;
      WriteParagraph(block, level, inCell && next.atEnd());
    }
  }

  // Right edges of the columns in twips from the table's left edge: from the widths the table
  // asks for where they are all percentages and the layout kept them, otherwise as the table was
  // laid out (Qt widens a column whose text may not break, such as a date kept on one line).
  std::vector<int> ColumnEdges(QTextTable* table) const {
    const int columns = table->columns();
    const QTextTableFormat format = table->format();
    const double laidOut = document_->documentLayout()->frameBoundingRect(table).width();
    const double width = TableTwips(table, laidOut);
    const std::vector<double> measured = laidOut > 0 ? MeasuredStarts(table) : std::vector<double>();
    const std::vector<int> asked = PercentEdges(format.columnWidthConstraints(), columns, width);
    if (!asked.empty() && (measured.empty() || KeepsPercentages(asked, measured))) return asked;
    if (!asked.empty()) return ScaledEdges(table, measured, laidOut, width);
    const double bounds = laidOut > 0 ? laidOut : 600;
    // A table as wide as its contents is measured tight for our fonts; another program's may
    // be a hair wider, so every column gets a little room, within the text width.
    double extra = 0;
    if (format.width().type() == QTextLength::VariableLength &&
        table->parentFrame() == document_->rootFrame())
      extra = std::clamp((TextWidthTwips() - Twips(bounds)) / columns, 0.0, double(MmToTwips(2)));
    std::vector<int> edges;
    for (int c = 0; c < columns; ++c) {
      const double right = measured.empty() ? bounds * (c + 1) / columns
                           : c + 1 < columns ? measured[size_t(c) + 1] - measured[0]
                                             : bounds;
      AddEdge(&edges, Twips(right) + int(extra * (c + 1)));
    }
    return edges;
  }

  // Appends a right edge, at least a little right of the one before.
  static void AddEdge(std::vector<int>* edges, double right) {
    const int least = edges->empty() ? 20 : edges->back() + 20;
    edges->push_back(std::max(int(std::lround(right)), least));
  }

  // The width of the page's text in twips.
  double TextWidthTwips() const {
    const PageSetup& page = properties_.page;
    return MmToTwips(page.PaperMm().width() - page.margins.left() - page.margins.right());
  }

  // Right edges as laid out (`starts` of the columns in a table `laidOut` wide), scaled to
  // `width` twips. Another program's fonts may be a hair wider than ours, so a column whose text
  // must not break gets a little room, taken from the columns whose text may wrap.
  static std::vector<int> ScaledEdges(QTextTable* table, const std::vector<double>& starts, double laidOut,
                                      double width) {
    const size_t columns = starts.size();
    std::vector<double> widths(columns);
    for (size_t c = 0; c < columns; ++c)
      widths[c] = width * ((c + 1 < columns ? starts[c + 1] : starts[0] + laidOut) - starts[c]) / laidOut;
    const std::vector<bool> unbreakable = UnbreakableColumns(table);
    double wrapping = 0;
    int kept = 0;
    for (size_t c = 0; c < columns; ++c) {
      if (unbreakable[c])
        ++kept;
      else
        wrapping += widths[c];
    }
    const double room = kept > 0 && wrapping > 0 ? std::min(double(MmToTwips(2)), wrapping * 0.3 / kept) : 0;
    std::vector<int> edges;
    double right = 0;
    for (size_t c = 0; c < columns; ++c) {
      right += widths[c] + (unbreakable[c] ? room : -room * kept * widths[c] / std::max(wrapping, 1.0));
      AddEdge(&edges, right);
    }
    return edges;
  }

  // Columns whose every paragraph keeps its lines whole (no line may break inside it).
  static std::vector<bool> UnbreakableColumns(QTextTable* table) {
    std::vector<bool> unbreakable(size_t(table->columns()), true);
    for (int r = 0; r < table->rows(); ++r)
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        if (cell.row() != r || cell.column() != c || cell.columnSpan() > 1) continue;
        for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid() && block.position() <= cell.lastPosition();
             block = block.next())
          if (block.length() > 1 && !block.blockFormat().nonBreakableLines()) unbreakable[size_t(c)] = false;
      }
    return unbreakable;
  }

  // The table's width in twips: its own fixed width, its percentage of the page's text width, or
  // as laid out (`laidOut` pixels).
  double TableTwips(QTextTable* table, double laidOut) const {
    const QTextLength width = table->format().width();
    if (width.type() == QTextLength::FixedLength && width.rawValue() > 0) return Twips(width.rawValue());
    if (width.type() == QTextLength::PercentageLength && table->parentFrame() == document_->rootFrame())
      return TextWidthTwips() * width.rawValue() / 100;
    return laidOut > 0 ? Twips(laidOut) : 9000;
  }

  // Right edges from the percentages the table asks for; none unless every column has one.
  static std::vector<int> PercentEdges(const QVector<QTextLength>& asked, int columns, double width) {
    double percent = 0;
    for (const QTextLength& length : asked)
      percent += length.type() == QTextLength::PercentageLength ? length.rawValue() : -1e9;
    if (asked.size() != columns || percent <= 0) return {};
    std::vector<int> edges;
    double sum = 0;
    for (int c = 0; c < columns; ++c) {
      sum += asked[c].rawValue();
      AddEdge(&edges, width * sum / percent);
    }
    return edges;
  }

  // The left edges of the columns as laid out (the left of their first lines); none when a
  // column has no line to measure.
  std::vector<double> MeasuredStarts(QTextTable* table) const {
    const int columns = table->columns();
    auto* layout = document_->documentLayout();
    std::vector<double> starts(size_t(columns), -1);
    for (int r = 0; r < table->rows(); ++r)
      for (int c = 0; c < columns; ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        if (cell.column() != c || cell.row() != r) continue;
        const QRectF rect = layout->blockBoundingRect(cell.firstCursorPosition().block());
        if (rect.isValid() && (starts[size_t(c)] < 0 || rect.left() < starts[size_t(c)])) starts[size_t(c)] = rect.left();
      }
    for (int c = 0; c < columns; ++c)
      if (starts[size_t(c)] < 0 || (c > 0 && starts[size_t(c)] <= starts[size_t(c) - 1])) return {};
    return starts;
  }

  // Did the layout give every column (but the last) about the share it asked for? Qt widens a
  // column whose unbreakable text does not fit and narrows the others.
  bool KeepsPercentages(const std::vector<int>& asked, const std::vector<double>& starts) const {
    if (asked.size() < 2 || asked.size() != starts.size()) return true;
    const double laidOut = Twips(starts.back() - starts.front());
    if (laidOut <= 0) return true;
    // Compared at the asked scale: the span from the first column's left to the last one's.
    const double scale = asked[asked.size() - 2] / laidOut;
    constexpr int kSlack = 60;  // about a millimetre
    for (size_t c = 0; c + 1 < asked.size(); ++c) {
      const double measured = Twips(starts[c + 1] - starts[c]) * scale;
      const double share = asked[c] - (c > 0 ? asked[c - 1] : 0);
      if (measured > share + kSlack) return false;
    }
    return true;
  }

  QByteArray BorderControls(const QTextTableCellFormat& cell, const QTextTableFormat& table,
                            int side) {
    static const int kWidth[] = {QTextFormat::TableCellTopBorder, QTextFormat::TableCellLeftBorder,
                                 QTextFormat::TableCellBottomBorder,
                                 QTextFormat::TableCellRightBorder};
    static const int kStyle[] = {
        QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellLeftBorderStyle,
        QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellRightBorderStyle};
    static const int kBrush[] = {
        QTextFormat::TableCellTopBorderBrush, QTextFormat::TableCellLeftBorderBrush,
        QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellRightBorderBrush};
    static const char* const kName[] = {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"};
    double width = table.border();
    auto style = table.borderStyle();
    QColor color = table.borderBrush().color();
    if (cell.hasProperty(kWidth[side])) {
      width = cell.doubleProperty(kWidth[side]);
      style = QTextFrameFormat::BorderStyle(cell.intProperty(kStyle[side]));
      color = cell.brushProperty(kBrush[side]).color();
    }
    QByteArray out = kName[side];
    if (width <= 0 || style == QTextFrameFormat::BorderStyle_None) return out + "\\brdrnone";
    switch (style) {
      case QTextFrameFormat::BorderStyle_Dotted: out += "\\brdrdot"; break;
      case QTextFrameFormat::BorderStyle_Dashed: out += "\\brdrdash"; break;
      case QTextFrameFormat::BorderStyle_Double: out += "\\brdrdb"; break;
      case QTextFrameFormat::BorderStyle_DotDash: out += "\\brdrdashd"; break;
      case QTextFrameFormat::BorderStyle_DotDotDash: out += "\\brdrdashdd"; break;
      case QTextFrameFormat::BorderStyle_Groove: out += "\\brdrengrave"; break;
      case QTextFrameFormat::BorderStyle_Ridge: out += "\\brdremboss"; break;
      case QTextFrameFormat::BorderStyle_Inset: out += "\\brdrinset"; break;
      case QTextFrameFormat::BorderStyle_Outset: out += "\\brdroutset"; break;
      default: out += "\\brdrs"; break;
    }
    out += "\\brdrw" + QByteArray::number(qBound(1, Twips(width), 255));
    if (color.isValid()) out += "\\brdrcf" + QByteArray::number(ColorIndex(color));
    return out;
  }

  QByteArray CellDefinition(QTextTable* table, const QTextTableCell& cell, int right,
                            const char* merge) {
    const QTextTableFormat tf = table->format();
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    QByteArray out = merge;
    switch (f.verticalAlignment()) {
      case QTextCharFormat::AlignMiddle: out += "\\clvertalc"; break;
      case QTextCharFormat::AlignBottom: out += "\\clvertalb"; break;
      default: out += "\\clvertalt"; break;
    }
    for (int side = 0; side < 4; ++side) out += BorderControls(f, tf, side);
    QBrush background = tf.background();
    if (f.hasProperty(QTextFormat::BackgroundBrush)) background = f.background();
    if (background.style() != Qt::NoBrush)
      out += "\\clcbpat" + QByteArray::number(ColorIndex(background.color()));
    // Word reads \clpadl as the top padding and \clpadt as the left one; so do the others.
    auto padding = [&](int property, const char* word, const char* unit) {
      if (!f.hasProperty(property)) return;
      out += QByteArray(word) + QByteArray::number(Twips(f.doubleProperty(property))) + unit;
    };
    padding(QTextFormat::TableCellTopPadding, "\\clpadl", "\\clpadfl3");
    padding(QTextFormat::TableCellLeftPadding, "\\clpadt", "\\clpadft3");
    padding(QTextFormat::TableCellBottomPadding, "\\clpadb", "\\clpadfb3");
    padding(QTextFormat::TableCellRightPadding, "\\clpadr", "\\clpadfr3");
    return out + "\\cellx" + QByteArray::number(right);
  }

  // Cell edges are measured from the left edge of what holds the table: the text's margin, or
  // for a table in a cell that cell (other programs read a nested row's edges so).
  QByteArray RowDefinition(QTextTable* table, int row, const std::vector<int>& edges, bool mergeWords) {
    const QTextTableFormat tf = table->format();
    const int padding = Twips(tf.cellPadding());
    QByteArray out = "\\trowd\\trgaph" + QByteArray::number(padding) + "\\trleft0";
    const Qt::Alignment align = tf.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter) out += "\\trqc";
    else if (align & Qt::AlignRight) out += "\\trqr";
    for (const char* side : {"l", "t", "r", "b"})
      out += "\\trpadd" + QByteArray(side) + QByteArray::number(padding) + "\\trpaddf" +
             QByteArray(side) + "3";
    if (row < tf.headerRowCount()) out += "\\trhdr";
    for (int c = 0; c < table->columns();) {
      const QTextTableCell cell = table->cellAt(row, c);
      const int span = std::min(std::max(1, cell.columnSpan()), table->columns() - c);
      const QByteArray vertical = cell.row() < row ? "\\clvmrg" : cell.rowSpan() > 1 ? "\\clvmgf" : "";
      if (mergeWords) {
        for (int k = 0; k < span; ++k)
          out += CellDefinition(table, cell, edges[size_t(c + k)], vertical + (span < 2 ? "" : k == 0 ? "\\clmgf" : "\\clmrg"));
      } else {
        out += CellDefinition(table, cell, edges[size_t(c + span - 1)], vertical);
      }
      c += span;
    }
    return out;
  }

  // True when some column's left edge starts no cell of any row (cells merged across it in every
  // row): as one wide cell each, the rows would not show that the column is there, and a reader
  // would make one column of two. Such a table writes its merged cells with \clmgf and \clmrg.
  static bool NeedsMergeWords(QTextTable* table) {
    std::vector<bool> starts(size_t(table->columns()), false);
    for (int r = 0; r < table->rows(); ++r)
      for (int c = 0; c < table->columns(); ++c) starts[size_t(c)] = starts[size_t(c)] || table->cellAt(r, c).column() == c;
    return std::find(starts.begin(), starts.end(), false) != starts.end();
  }

  void WriteTable(QTextTable* table, int level) {
    const std::vector<int> edges = ColumnEdges(table);
    const bool mergeWords = NeedsMergeWords(table);
    for (int r = 0; r < table->rows(); ++r) {
      const QByteArray definition = RowDefinition(table, r, edges, mergeWords);
      if (level == 1) body_ += definition + "\n";
      const QByteArray emptyCell =
          "\\pard\\plain\\intbl\\itap" + QByteArray::number(level) + (level > 1 ? " \\nestcell\n" : " \\cell\n");
      for (int c = 0; c < table->columns();) {
        const QTextTableCell cell = table->cellAt(r, c);
        const int span = std::min(std::max(1, cell.columnSpan()), table->columns() - c);
        if (cell.row() == r)
          WriteContent(cell.begin(), level, true);
        else
          body_ += emptyCell;
        if (mergeWords)
          for (int k = 1; k < span; ++k) body_ += emptyCell;  // the cells \clmrg merges away
        c += span;
      }
      if (level == 1)
        body_ += "\\row\n";
      else
        body_ += "{\\*\\nesttableprops" + definition + "\\nestrow}{\\nonesttables\\par}\n";
    }
  }

  const QTextDocument* document_;
  const DocumentProperties& properties_;
  double dpi_;
  QByteArray body_;
  std::map<QString, int> fonts_;
  std::vector<QString> fontOrder_;
  std::map<QRgb, int> colors_;
  std::vector<QRgb> colorOrder_;
  std::vector<const QTextList*> lists_;
};

}  // namespace

QByteArray WriteRtf(const QTextDocument* document, const DocumentProperties& properties) {
  return RtfWriter(document, properties).Write();
}

QByteArray WriteRtfFragment(const QTextDocument* document, const QTextCursor& cursor,
                            const StyleSheet& styles) {
  SafeTextDocument fragment;
  fragment.setDefaultFont(document->defaultFont());
  QTextCursor(&fragment).insertFragment(cursor.selection());
  for (QTextBlock block = fragment.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QString name = format.toImageFormat().name();
      const QImage image = DocumentImage(document, name);
      if (!image.isNull()) fragment.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
  DocumentProperties properties;
  properties.styles = styles;
  return WriteRtf(&fragment, properties);
}

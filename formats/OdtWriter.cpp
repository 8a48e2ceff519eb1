// Export to ODF text (.odt). Qt's own ODF writer splits a table cell that holds two paragraphs
// into two cells and drops the page setup and the cell backgrounds, so the package is written
// here: content.xml with automatic styles for every paragraph, run, table, column and cell look,
// styles.xml with the page layout and a page-number footer, the pictures, and the manifest.
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImageWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QXmlStreamWriter>
#include <array>
#include <map>
#include <set>

#include "DocumentFormats.h"
#include "ListMarkers.h"
#include "PaperPicture.h"
#include "ParagraphBorders.h"
#include "RichFormats.h"
#include "SafeDocument.h"
#include "TablePagination.h"

namespace {

// ---------------------------------------------------------------------------------------------
// A zip package: "mimetype" first and stored, everything else deflated.

quint32 Crc32(const QByteArray& data) {
  // Built once, on the first call. For each byte value, eight shift-and-xor steps with the
  // reflected polynomial of the zip CRC-32 give that byte's remainder, so the main loop needs one
  // table lookup per byte.
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
      quint32 c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starts from all ones, folds in each byte through the low 8 bits of the running value, and
  // inverts the result at the end. For empty data, 0xFFFFFFFF is returned inverted, which gives 0.
  quint32 crc = 0xFFFFFFFFu;
  for (const char byte : data) crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Builds a zip archive in out_. Each Add appends a local header and the stored bytes and remembers
// an Entry. Finish then appends the central directory, which repeats every entry with the offset
// of its local header, and then the end record. Entries keep the order of the Add calls, so the
// caller decides which file comes first. Sizes, offsets and counts are written as 32- or 16-bit
// fields.
class ZipPackage {
 public:
  // The CRC and the size are always those of the uncompressed data. The method is 0 (stored)
  // unless compression is asked for and the data is not empty; empty data is always stored.
  void Add(const QString& name, const QByteArray& data, bool compress) {
    Entry entry;
    entry.name = name.toUtf8();
    entry.crc = Crc32(data);
    entry.size = quint32(data.size());
    QByteArray stored = data;
    entry.method = 0;
    if (compress && !data.isEmpty()) {
      // qCompress gives a 4-byte length, a 2-byte zlib header, raw deflate and a 4-byte checksum.
      const QByteArray zlib = qCompress(data, 6);
      // Example: for data that deflates to N bytes, qCompress returns 4 + 2 + N + 4 bytes, and
      // mid(6, size - 10) keeps exactly the N raw deflate bytes that zip method 8 expects.
      stored = zlib.mid(6, zlib.size() - 10);
      entry.method = 8;
    }
    entry.compressedSize = quint32(stored.size());
    // The offset is taken before the header is written, so the central directory can point back to
    // the start of this local header.
    entry.offset = quint32(out_.size());
    // Local file header, field by field: signature, version needed (2.0), flags, method, time,
    // date, CRC, stored size, full size, name length, extra length 0. All fields are little endian
    // through Put16 and Put32.
    Put32(0x04034b50);
    Put16(20);
    Put16(0x0800);  // names in UTF-8
    Put16(entry.method);
    Put16(0);       // time 00:00
    Put16(0x21);    // date 1980-01-01: the package is the same for the same document
    Put32(entry.crc);
    Put32(entry.compressedSize);
    Put32(entry.size);
    Put16(quint16(entry.name.size()));
    Put16(0);
    out_ += entry.name;
    out_ += stored;
    entries_.push_back(entry);
  }

  // directory records where the central directory begins. Each record repeats the local header's
  // fields and adds a "version made by". Comment length, disk, internal and external attributes
  // are 0, followed by the local header's offset.
  QByteArray Finish() {
    const quint32 directory = quint32(out_.size());
    for (const Entry& e : entries_) {
      Put32(0x02014b50);
      Put16(20);
      Put16(20);
      Put16(0x0800);
      Put16(e.method);
      Put16(0);
      Put16(0x21);
      Put32(e.crc);
      Put32(e.compressedSize);
      Put32(e.size);
      Put16(quint16(e.name.size()));
      Put16(0);
      Put16(0);
      Put16(0);
      Put16(0);
      Put32(0);
      Put32(e.offset);
      out_ += e.name;
    }
    // The directory's size is the number of bytes appended since it began.
    const quint32 size = quint32(out_.size()) - directory;
    // End of central directory: disk numbers 0, the entry count twice (this disk and in all), the
    // directory's size and offset, and an empty archive comment.
    Put32(0x06054b50);
    Put16(0);
    Put16(0);
    Put16(quint16(entries_.size()));
    Put16(quint16(entries_.size()));
    Put32(size);
    Put32(directory);
    Put16(0);
    return out_;
  }

 private:
  // One archived file. The name is in UTF-8, as flag 0x0800 declares. crc and size describe the
  // uncompressed data, compressedSize the bytes actually stored, and offset the position of the
  // local header.
  struct Entry {
    QByteArray name;
    quint32 crc = 0, size = 0, compressedSize = 0, offset = 0;
    quint16 method = 0;
  };
  // Little-endian output, low byte first. For example, Put16(0x0800) appends 0x00 and then 0x08,
  // and Put32 writes its low half first.
  void Put16(quint16 v) {
    out_.append(char(v & 0xFF));
    out_.append(char(v >> 8));
  }
  void Put32(quint32 v) {
    Put16(quint16(v & 0xFFFF));
    Put16(quint16(v >> 16));
  }
  QByteArray out_;
  std::vector<Entry> entries_;
};

// ---------------------------------------------------------------------------------------------
// Units and values

const char* const kNamespaces[][2] = {
    {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
    {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"xlink", "http://www.w3.org/1999/xlink"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
    {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
};

// Negative values clamp to zero, with three decimals: Mm(-2) gives "0.000mm" and Mm(12.3456) gives
// "12.346mm". Values that may really be negative go through SignedMm instead.
QString Mm(double mm) { return QString::number(std::max(0.0, mm), 'f', 3) + QStringLiteral("mm"); }
// Room the marker of a list item takes left of its text.
constexpr double kListHangMm = 6.35;

// Puts the sign in front of the clamped magnitude: SignedMm(-4.2) gives "-4.200mm".
QString SignedMm(double mm) { return (mm < 0 ? QStringLiteral("-") : QString()) + Mm(std::abs(mm)); }

// Two decimals and no clamping, so a negative spacing keeps its sign.
QString Pt(double pt) { return QString::number(pt, 'f', 2) + QStringLiteral("pt"); }
// Written as #rrggbb. Alpha is dropped, so a translucent colour is written opaque.
QString ColorText(const QColor& color) { return color.name(QColor::HexRgb); }

// Each side's line (or "none") and the padding of a paragraph's box.
void AddBorders(const ParagraphBorders& borders, std::vector<std::pair<QString, QString>>* a) {
  // One line description is shared by every drawn side. The four sides are always emitted in the
  // same order, each as that line or "none", so equal borders yield equal attribute lists and can
  // share a style.
  const QString line = QStringLiteral("%1 solid %2").arg(Pt(borders.width), ColorText(borders.color));
  for (const auto& [side, name] : {std::pair{kBorderLeft, "left"}, std::pair{kBorderRight, "right"},
                                   std::pair{kBorderTop, "top"}, std::pair{kBorderBottom, "bottom"}})
    a->emplace_back(QStringLiteral("fo:border-") + QLatin1String(name),
                    borders.sides & side ? line : QStringLiteral("none"));
  a->emplace_back(QStringLiteral("fo:padding"), Pt(borders.padding));
}

// Attributes of one automatic style, in a fixed order, so equal looks share one style.
using Attributes = std::vector<std::pair<QString, QString>>;

// The full look of one automatic style, with one attribute list per ODF property element.
// operator< compares every field in turn, so looks with the same attributes in the same order map
// to one entry in styles_. The same attributes in another order would make a second style.
struct StyleKey {
  QString family;
  Attributes paragraph, text, table, column, cell, graphic, row;
  QString parent;
  bool operator<(const StyleKey& o) const {
    return std::tie(family, paragraph, text, table, column, cell, graphic, row, parent) <
           std::tie(o.family, o.paragraph, o.text, o.table, o.column, o.cell, o.graphic, o.row,
                    o.parent);
  }
};

// Turns a QTextDocument into the files of an ODF text package, writing the body first and the
// style sheets after.
class OdtBuilder {
 public:
  // Builds the whole package in memory. It needs a call order. WriteFrameContent writes the body
  // into body_ and, along the way, fills styles_, order_, listStyles_, fonts_ and the pictures.
  // Only after that can ContentXml put those styles ahead of the copied body bytes.
  // AddPaperPicture must run before StylesXml and ManifestXml, because both read paper_ or
  // pictures_. Files keeps this order. The laid-out size is asked for at once, so that the table
  // frames and blocks already have the geometry ColumnWidths reads.
  OdtBuilder(const QTextDocument* document, const DocumentProperties& properties)
      : document_(document), properties_(properties), dpi_(LayoutDpi(document)) {
    document->documentLayout()->documentSize();  // column widths come from the laid-out tables
  }

  // The returned order is the order inside the zip, with mimetype first. pictures_ is a map, so
  // the pictures follow sorted by path. Each call appends to body_, so one builder serves one
  // export.
  std::vector<std::pair<QString, QByteArray>> Files(const QString& title) {
    // Indenting would insert whitespace between the body's inline elements.
    body_.setAutoFormatting(false);
    WriteFrameContent(document_->rootFrame()->begin());
    AddPaperPicture();
    std::vector<std::pair<QString, QByteArray>> files;
    files.emplace_back(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text");
    files.emplace_back(QStringLiteral("content.xml"), ContentXml());
    files.emplace_back(QStringLiteral("styles.xml"), StylesXml());
    files.emplace_back(QStringLiteral("meta.xml"), MetaXml(title));
    for (const auto& [file, png] : pictures_) files.emplace_back(file, png);
    files.emplace_back(QStringLiteral("META-INF/manifest.xml"), ManifestXml());
    return files;
  }

 private:
  // Converts layout units to millimetres at the document's layout resolution.
  double PxToMm(double px) const { return LayoutToMm(px, dpi_); }

  // ---- styles ----

  QString StyleName(const StyleKey& key, const QString& prefix) {
    auto it = styles_.find(key);
    if (it != styles_.end()) return it->second;
    const QString name = prefix + QString::number(++counters_[prefix]);
    styles_.emplace(key, name);
    order_.push_back(key);
    return name;
  }

  // Only properties set on the format become attributes. A run with nothing set gets no attributes
  // and inherits everything from its paragraph. Every family named is added to the mutable fonts_,
  // so WriteFontFaces can declare it.
  Attributes TextAttributes(const QTextCharFormat& f) const {
    Attributes a;
    QString family;
    const QStringList families = f.fontFamilies().toStringList();
    // The first entry of the family list wins. The older single FontFamily property is the
    // fallback.
    if (!families.isEmpty()) family = families.first();
    if (family.isEmpty()) family = f.stringProperty(QTextFormat::FontFamily);
    if (!family.isEmpty()) {
      fonts_.insert(family);
      a.emplace_back(QStringLiteral("style:font-name"), family);
    }
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
      a.emplace_back(QStringLiteral("fo:font-size"),
                     QString::number(f.fontPointSize(), 'g', 6) + QStringLiteral("pt"));
    // Only two weights exist here. DemiBold or heavier is "bold"; anything lighter, Light
    // included, is "normal".
    if (f.hasProperty(QTextFormat::FontWeight))
      a.emplace_back(QStringLiteral("fo:font-weight"),
                     f.fontWeight() >= QFont::DemiBold ? QStringLiteral("bold")
                                                       : QStringLiteral("normal"));
    if (f.hasProperty(QTextFormat::FontItalic))
      a.emplace_back(QStringLiteral("fo:font-style"),
                     f.fontItalic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    // Underline, strike-out and overline are written only when on. A run that turns one off
    // explicitly writes nothing and inherits.
    if (f.fontUnderline()) {
      a.emplace_back(QStringLiteral("style:text-underline-style"), QStringLiteral("solid"));
      a.emplace_back(QStringLiteral("style:text-underline-width"), QStringLiteral("auto"));
      a.emplace_back(QStringLiteral("style:text-underline-color"), QStringLiteral("font-color"));
    }
    if (f.fontStrikeOut())
      a.emplace_back(QStringLiteral("style:text-line-through-style"), QStringLiteral("solid"));
    if (f.fontOverline())
      a.emplace_back(QStringLiteral("style:text-overline-style"), QStringLiteral("solid"));
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
      a.emplace_back(QStringLiteral("fo:color"), ColorText(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
      a.emplace_back(QStringLiteral("fo:background-color"), ColorText(f.background().color()));
    // Superscript and subscript both shrink the text to 58% of the size and use the default raise
    // or drop.
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
      a.emplace_back(QStringLiteral("style:text-position"), QStringLiteral("super 58%"));
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
      a.emplace_back(QStringLiteral("style:text-position"), QStringLiteral("sub 58%"));
    if (const double spacing = LetterSpacingPt(f); spacing != 0)
      a.emplace_back(QStringLiteral("fo:letter-spacing"), Pt(spacing));
    // A stretch of 0 means unset and 100 is normal; any other value is a percentage, so 120 gives
    // "120%".
    if (f.fontStretch() > 0 && f.fontStretch() != 100)
      a.emplace_back(QStringLiteral("style:text-scale"), QString::number(f.fontStretch()) + u'%');
    if (f.fontCapitalization() == QFont::AllUppercase)
      a.emplace_back(QStringLiteral("fo:text-transform"), QStringLiteral("uppercase"));
    else if (f.fontCapitalization() == QFont::SmallCaps)
      a.emplace_back(QStringLiteral("fo:font-variant"), QStringLiteral("small-caps"));
    return a;
  }

  // A run with no attributes of its own gets an empty name, and WriteParagraph then writes no span
  // for it.
  QString TextStyle(const QTextCharFormat& format) {
    StyleKey key;
    key.family = QStringLiteral("text");
    key.text = TextAttributes(format);
    if (key.text.empty()) return {};
    return StyleName(key, QStringLiteral("T"));
  }

  // Layout units from the text's edge to a list's items.
  double ListMargin(const QTextListFormat& format) const {
    // An indent of 0 still counts as one step. With indent 2 and an indentWidth of 40, the margin
    // is 80 layout units.
    return std::max(1, format.indent()) * document_->indentWidth();
  }

  // Every paragraph gets an automatic style under "Standard". Alignment, margins and the
  // first-line indent are always written, so the key is never empty.
  QString ParagraphStyle(const QTextBlock& block) {
    const QTextBlockFormat f = block.blockFormat();
    StyleKey key;
    key.family = QStringLiteral("paragraph");
    key.parent = QStringLiteral("Standard");
    Attributes& p = key.paragraph;
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    QString textAlign = QStringLiteral("start");
    // Centre is tested before justify and right. Left alignment, or no horizontal flag, gives
    // "start".
    if (align & Qt::AlignHCenter) textAlign = QStringLiteral("center");
    else if (align & Qt::AlignJustify) textAlign = QStringLiteral("justify");
    else if (align & Qt::AlignRight) textAlign = QStringLiteral("end");
    p.emplace_back(QStringLiteral("fo:text-align"), textAlign);
    // indent stays in layout units until it is added to the left margin. firstLine is converted to
    // millimetres here, so the list's hang can be subtracted in millimetres.
    double indent = f.indent() * document_->indentWidth();
    double firstLine = PxToMm(f.textIndent());
    // A paragraph's margins stand instead of its list's: a list item gives them the list's
    // indent and the marker's hang.
    if (const QTextList* list = block.textList()) {
      indent += ListMargin(list->format());
      firstLine -= kListHangMm;
    }
    // A box lies outside the text: the margins are the text's, less the box's reach.
    const ParagraphBorders borders = BordersOf(f);
    // Taking the border's reach off keeps the text where it was in the editor. The result can be
    // negative, for example a box around an unindented paragraph, which is why SignedMm is used.
    p.emplace_back(QStringLiteral("fo:margin-left"),
                   SignedMm(PxToMm(f.leftMargin() + indent - BorderReach(borders, kBorderLeft, dpi_))));
    p.emplace_back(QStringLiteral("fo:margin-right"),
                   SignedMm(PxToMm(f.rightMargin() - BorderReach(borders, kBorderRight, dpi_))));
    // The space before and after cannot go below zero, because Mm clamps.
    p.emplace_back(QStringLiteral("fo:margin-top"), Mm(PxToMm(SpaceBefore(f))));
    p.emplace_back(QStringLiteral("fo:margin-bottom"), Mm(PxToMm(SpaceAfter(f))));
    // The box is written before text-indent and the rest, so its attributes keep one order for
    // equal looks.
    if (borders.sides) AddBorders(borders, &p);
    p.emplace_back(QStringLiteral("fo:text-indent"), SignedMm(firstLine));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
      p.emplace_back(QStringLiteral("fo:background-color"), ColorText(f.background().color()));
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
      p.emplace_back(QStringLiteral("fo:break-before"), QStringLiteral("page"));
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
      p.emplace_back(QStringLiteral("fo:break-after"), QStringLiteral("page"));
    // A trailing horizontal rule becomes a grey bottom border only when the paragraph has no box.
    // Otherwise AddBorders has already written fo:border-bottom, and a second one would repeat the
    // attribute.
    if (f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) && !borders.sides)
      p.emplace_back(QStringLiteral("fo:border-bottom"), QStringLiteral("0.75pt solid #808080"));
    // Only proportional line height is carried over: 150 becomes "150%". Fixed, minimum and
    // distance heights are not written.
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() > 0)
      p.emplace_back(QStringLiteral("fo:line-height"),
                     QString::number(f.lineHeight(), 'g', 6) + QStringLiteral("%"));
    // The paragraph's own character look sizes its empty lines.
    key.text = TextAttributes(block.charFormat());
    return StyleName(key, QStringLiteral("P"));
  }

  // ---- body ----

  void WriteText(const QString& text) {
    // ODF collapses runs of spaces, so extra spaces become text:s. Example: "a  b" writes "a " as
    // text, then one text:s for the second space, then "b". "a   b" writes "a ", then text:s with
    // text:c="2", then "b". A space that opens a paragraph's text is not kept as text either.
    QString pending;
    int spaces = 0;
    auto flush = [&] {
      if (!pending.isEmpty()) body_.writeCharacters(pending);
      pending.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text.at(i);
      if (c == QLatin1Char(' ')) {
        // The first space of a run is text; more spaces (and a leading one) are counted.
        const bool atStart = i == 0 && !lastWasText_;
        if (spaces == 0 && !atStart) {
          pending += c;
          spaces = 1;
          continue;
        }
        int count = 1;
        // Consumes the whole rest of the space run at once, so one text:s counts all of it.
        while (i + 1 < text.size() && text.at(i + 1) == QLatin1Char(' ')) {
          ++count;
          ++i;
        }
        flush();
        body_.writeEmptyElement(QStringLiteral("text:s"));
        if (count > 1) body_.writeAttribute(QStringLiteral("text:c"), QString::number(count));
        spaces = 0;
        continue;
      }
      spaces = 0;
      if (c == QLatin1Char('\t')) {
        flush();
        body_.writeEmptyElement(QStringLiteral("text:tab"));
      } else if (c == QChar::LineSeparator) {
        flush();
        body_.writeEmptyElement(QStringLiteral("text:line-break"));
      } else if (c.unicode() < 0x20 || c == QChar::ObjectReplacementCharacter ||
                 c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
        continue;  // no XML form
      } else {
        pending += c;
      }
    }
    flush();
    // Set after any non-empty text, even text whose characters were all dropped.
    lastWasText_ = !text.isEmpty();
  }

  // The paper picture: its file in the package, and the page's background image naming it.
  static constexpr const char* kPaperFile = "Pictures/paper.png";
  // The picture is added to the package only when the paper has a layout, under a fixed path. It
  // is added after the body, so body pictures keep their own numbering.
  void AddPaperPicture() {
    paper_ = PaperPictureOf(document_);
    if (paper_.layout != PictureLayout::None) pictures_[QString::fromLatin1(kPaperFile)] = PaperPicturePng(paper_.image);
  }
  void WritePaperPicture(QXmlStreamWriter* xml) const {
    if (paper_.layout == PictureLayout::None) return;
    xml->writeEmptyElement(QStringLiteral("style:background-image"));
    xml->writeAttribute(QStringLiteral("xlink:href"), QString::fromLatin1(kPaperFile));
    xml->writeAttribute(QStringLiteral("xlink:type"), QStringLiteral("simple"));
    xml->writeAttribute(QStringLiteral("xlink:actuate"), QStringLiteral("onLoad"));
    // Tiled maps to repeat and Stretched to stretch. Any other layout gets no-repeat, and Centred
    // also gets a centre position.
    const char* repeat = paper_.layout == PictureLayout::Tiled       ? "repeat"
                         : paper_.layout == PictureLayout::Stretched ? "stretch"
                                                                     : "no-repeat";
    xml->writeAttribute(QStringLiteral("style:repeat"), QString::fromLatin1(repeat));
    if (paper_.layout == PictureLayout::Centred)
      xml->writeAttribute(QStringLiteral("style:position"), QStringLiteral("center"));
  }

  void WritePicture(const QTextImageFormat& format) {
    // A picture that cannot be loaded is skipped, and nothing is written for it.
    const QImage image = DocumentImage(document_, format.name());
    if (image.isNull()) return;
    // count is checked first, because operator[] would insert an empty entry for an unknown name.
    QString file = pictureFiles_.count(format.name()) ? pictureFiles_[format.name()] : QString();
    if (file.isEmpty()) {
      // Each distinct picture name is encoded once as PNG. The number is the count of pictures so
      // far plus one, so the first is Pictures/image1.png and later uses of the same name point to
      // that file.
      file = QStringLiteral("Pictures/image%1.png").arg(pictureFiles_.size() + 1);
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      QImageWriter(&buffer, "png").write(image);
      pictures_[file] = png;
      pictureFiles_[format.name()] = file;
    }
    // Sizes come from the format when it sets them, else from the image's pixels. With a 200×100
    // image and only the width set to 50, the height becomes 25. With only the height set to 40,
    // the width becomes 80. With neither set, the image's own size stays.
    double width = format.hasProperty(QTextFormat::ImageWidth) ? format.width() : image.width();
    double height = format.hasProperty(QTextFormat::ImageHeight) ? format.height() : image.height();
    if (!format.hasProperty(QTextFormat::ImageHeight) && image.width() > 0)
      height = image.height() * width / image.width();
    if (!format.hasProperty(QTextFormat::ImageWidth) && image.height() > 0 &&
        format.hasProperty(QTextFormat::ImageHeight))
      width = image.width() * height / image.height();
    // The graphic look is fixed, so every picture shares one style, "fr1".
    StyleKey key;
    key.family = QStringLiteral("graphic");
    key.graphic = {{QStringLiteral("style:vertical-pos"), QStringLiteral("top")},
                   {QStringLiteral("style:vertical-rel"), QStringLiteral("baseline")},
                   {QStringLiteral("fo:padding"), QStringLiteral("0mm")},
                   {QStringLiteral("fo:border"), QStringLiteral("none")}};
    const QString style = StyleName(key, QStringLiteral("fr"));
    // The frame sits in the line as a character. Its size is the layout size converted to
    // millimetres, and the name carries a counter so each frame's name differs.
    body_.writeStartElement(QStringLiteral("draw:frame"));
    body_.writeAttribute(QStringLiteral("draw:style-name"), style);
    body_.writeAttribute(QStringLiteral("draw:name"),
                         QStringLiteral("Рисунок%1").arg(++frameCount_));
    body_.writeAttribute(QStringLiteral("text:anchor-type"), QStringLiteral("as-char"));
    body_.writeAttribute(QStringLiteral("svg:width"), Mm(PxToMm(width)));
    body_.writeAttribute(QStringLiteral("svg:height"), Mm(PxToMm(height)));
    body_.writeAttribute(QStringLiteral("draw:z-index"), QStringLiteral("0"));
    body_.writeEmptyElement(QStringLiteral("draw:image"));
    body_.writeAttribute(QStringLiteral("xlink:href"), file);
    body_.writeAttribute(QStringLiteral("xlink:type"), QStringLiteral("simple"));
    body_.writeAttribute(QStringLiteral("xlink:show"), QStringLiteral("embed"));
    body_.writeAttribute(QStringLiteral("xlink:actuate"), QStringLiteral("onLoad"));
    body_.writeEndElement();
  }

  // Each block becomes one text:p. Runs become spans, links and frames inside it, in document
  // order.
  void WriteParagraph(const QTextBlock& block) {
    body_.writeStartElement(QStringLiteral("text:p"));
    body_.writeAttribute(QStringLiteral("text:style-name"), ParagraphStyle(block));
    // Reset per paragraph, so a space that opens this paragraph's text becomes text:s.
    lastWasText_ = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (format.isImageFormat()) {
        // One image character gives one frame. Adjacent equal image characters share a fragment,
        // so the fragment's length is how many pictures to write.
        for (int i = 0; i < fragment.length(); ++i) WritePicture(format.toImageFormat());
        lastWasText_ = true;
        continue;
      }
      // WrittenLinkTarget decides whether the link is kept. Without a target, the text is written
      // without text:a. The link encloses the span, and both are closed in reverse order.
      const std::optional<QString> target = format.isAnchor() ? WrittenLinkTarget(format.anchorHref()) : std::nullopt;
      const bool link = target.has_value();
      if (link) {
        body_.writeStartElement(QStringLiteral("text:a"));
        body_.writeAttribute(QStringLiteral("xlink:type"), QStringLiteral("simple"));
        body_.writeAttribute(QStringLiteral("xlink:href"), *target);
      }
      const QString style = TextStyle(format);
      if (!style.isEmpty()) {
        body_.writeStartElement(QStringLiteral("text:span"));
        body_.writeAttribute(QStringLiteral("text:style-name"), style);
      }
      WriteText(fragment.text());
      if (!style.isEmpty()) body_.writeEndElement();
      if (link) body_.writeEndElement();
    }
    body_.writeEndElement();
  }

  // One list style per QTextList object, named L1, L2 and so on in order of first use. listOrder_
  // keeps that order for ContentXml, which needs listStyles_ to hold each one.
  QString ListStyle(const QTextList* list) {
    auto it = listStyles_.find(list);
    if (it != listStyles_.end()) return it->second;
    const QString name = QStringLiteral("L%1").arg(listStyles_.size() + 1);
    listStyles_[list] = name;
    listOrder_.push_back(list);
    return name;
  }

  // Walks one frame's blocks and child frames. Consecutive items of the same list share one
  // text:list. A child frame, a block of another list, or a block outside any list closes it.
  // Recurses into plain frames and, through WriteTable, into cells.
  void WriteFrameContent(QTextFrame::iterator it) {
    const QTextList* openList = nullptr;
    auto closeList = [&] {
      if (openList) body_.writeEndElement();  // text:list
      openList = nullptr;
    };
    bool afterTable = false;
    for (; !it.atEnd(); ++it) {
      if (QTextFrame* child = it.currentFrame()) {
        closeList();
        // Tables become ODF tables. Any other child frame has its content written in place,
        // without its own box.
        if (auto* table = qobject_cast<QTextTable*>(child))
          WriteTable(table);
        else
          WriteFrameContent(child->begin());
        // Set after any child frame, not only after tables.
        afterTable = true;
        continue;
      }
      const QTextBlock block = it.currentBlock();
      // The empty paragraph Qt keeps after a table, and the one a table stands on (unless it
      // starts a page or has a background), take no room on the page; not here either.
      QTextFrame::iterator next = it;
      ++next;
      const QTextBlockFormat format = block.blockFormat();
      // The following item is a table, and this block has neither a page break policy nor a
      // background of its own.
      const bool beforeTable = !next.atEnd() && qobject_cast<QTextTable*>(next.currentFrame()) &&
                               !format.hasProperty(QTextFormat::PageBreakPolicy) &&
                               !format.hasProperty(QTextFormat::BackgroundBrush);
      // Length 1 means the block holds only its separator, so it is empty. List items and the last
      // block of a frame are never skipped, so a frame or cell always keeps its final paragraph.
      const bool hidden =
          (afterTable || beforeTable) && block.length() == 1 && !block.textList() && !next.atEnd();
      afterTable = false;
      if (hidden) continue;
      const QTextList* list = block.textList();
      bool resumed = false;  // a list again after another (a nested one, say)
      if (list != openList) {
        closeList();
        if (list) {
          body_.writeStartElement(QStringLiteral("text:list"));
          body_.writeAttribute(QStringLiteral("text:style-name"), ListStyle(list));
          // A list written before and since closed is resumed. continue-numbering asks readers to
          // go on counting.
          resumed = listsSeen_.count(list) > 0;
          if (resumed)
            body_.writeAttribute(QStringLiteral("text:continue-numbering"), QStringLiteral("true"));
          listsSeen_.insert(list);
          openList = list;
        }
      }
      // Each block of a list is its own list item, holding one paragraph.
      if (list) body_.writeStartElement(QStringLiteral("text:list-item"));
      // Readers go on from the list just before, which may be another: the number is given.
      if (resumed && IsNumberedStyle(list->format().style()))
        body_.writeAttribute(QStringLiteral("text:start-value"), QString::number(ListItemNumber(block)));
      WriteParagraph(block);
      if (list) body_.writeEndElement();
    }
    closeList();
  }

  // Column widths in layout units, measured on the laid-out table.
  std::vector<double> ColumnWidths(QTextTable* table, QRectF* bounds) const {
    const int columns = table->columns();
    auto* layout = document_->documentLayout();
    const QRectF rect = layout->frameBoundingRect(table);
    *bounds = rect;
    std::vector<double> left(columns, -1);
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < table->rows(); ++r) {
        const QTextTableCell cell = table->cellAt(r, c);
        // Cells spanned into from another column are skipped; their text starts in their own
        // column.
        if (cell.column() != c) continue;
        const QRectF block = layout->blockBoundingRect(cell.firstCursorPosition().block());
        if (block.isValid() && (left[c] < 0 || block.left() < left[c])) left[c] = block.left();
      }
    std::vector<double> widths(columns, rect.width() / columns);
    bool measured = rect.width() > 0 && left[0] >= 0;
    for (int c = 1; c < columns && measured; ++c) measured = left[c] > left[c - 1];
    if (!measured) return widths;
    const double inset = left[0] - rect.left();
    for (int c = 0; c < columns; ++c) {
      const double start = c == 0 ? rect.left() : left[c] - inset;
      const double end = c + 1 < columns ? left[c + 1] - inset : rect.right();
      widths[c] = std::max(1.0, end - start);
    }
    return widths;
  }

  // Zero width or no style gives "none". The width is at least 0.05 mm, so a hairline still shows.
  // Dotted, dashed and double keep their style; every other style is written as solid.
  void AddBorder(Attributes* a, const QString& side, double width, QTextFrameFormat::BorderStyle style,
                 const QColor& color) const {
    const QString name = QStringLiteral("fo:border-") + side;
    if (width <= 0 || style == QTextFrameFormat::BorderStyle_None) {
      a->emplace_back(name, QStringLiteral("none"));
      return;
    }
    QString line = QStringLiteral("solid");
    if (style == QTextFrameFormat::BorderStyle_Dotted) line = QStringLiteral("dotted");
    else if (style == QTextFrameFormat::BorderStyle_Dashed) line = QStringLiteral("dashed");
    else if (style == QTextFrameFormat::BorderStyle_Double) line = QStringLiteral("double");
    a->emplace_back(name, QStringLiteral("%1 %2 %3").arg(Mm(std::max(0.05, PxToMm(width))), line,
                                                        ColorText(color)));
  }

  // The cell's own background wins over the table's. The table's background also shows through
  // each cell that sets none.
  QString CellStyle(QTextTable* table, const QTextTableCell& cell) {
    const QTextTableFormat tf = table->format();
    // Read the properties directly: a cell format may have lost its object type mark.
    const QTextCharFormat f = cell.format();
    StyleKey key;
    key.family = QStringLiteral("table-cell");
    Attributes& a = key.cell;
    QBrush background = tf.background();
    if (f.hasProperty(QTextFormat::BackgroundBrush)) background = f.background();
    if (background.style() != Qt::NoBrush)
      a.emplace_back(QStringLiteral("fo:background-color"), ColorText(background.color()));
    auto padding = [&](int property, const QString& side) {
      // Each side's padding comes from the cell when it sets one, else from the table's cell
      // padding.
      double px = f.hasProperty(property) ? f.doubleProperty(property) : tf.cellPadding();
      // What the page layout added to bring the next row onto a new page is no padding here.
      if (property == QTextFormat::TableCellBottomPadding) px -= PageFillOf(f);
      a.emplace_back(QStringLiteral("fo:padding-") + side, Mm(PxToMm(px)));
    };
    padding(QTextFormat::TableCellTopPadding, QStringLiteral("top"));
    padding(QTextFormat::TableCellBottomPadding, QStringLiteral("bottom"));
    padding(QTextFormat::TableCellLeftPadding, QStringLiteral("left"));
    padding(QTextFormat::TableCellRightPadding, QStringLiteral("right"));
    // Spans count. In a 3-column table, a cell in column 1 spanning 2 columns touches the right
    // edge.
    const bool lastColumn = cell.column() + cell.columnSpan() >= table->columns();
    const bool lastRow = cell.row() + cell.rowSpan() >= table->rows();
    // Each edge is drawn once: a cell draws its top and left edge, and the bottom or right one
    // only on the table's outside.
    auto edge = [&](int width, int style, int brush, const QString& side, bool drawn) {
      if (!drawn) {
        a.emplace_back(QStringLiteral("fo:border-") + side, QStringLiteral("none"));
        return;
      }
      if (f.hasProperty(width)) {
        AddBorder(&a, side, f.doubleProperty(width),
                  QTextFrameFormat::BorderStyle(f.intProperty(style)),
                  f.brushProperty(brush).color());
      } else {
        AddBorder(&a, side, tf.border(),
                  tf.borderStyle() == QTextFrameFormat::BorderStyle_None
                      ? QTextFrameFormat::BorderStyle_None
                      : QTextFrameFormat::BorderStyle_Solid,
                  tf.borderBrush().color());
      }
    };
    edge(QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
         QTextFormat::TableCellTopBorderBrush, QStringLiteral("top"), true);
    edge(QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
         QTextFormat::TableCellLeftBorderBrush, QStringLiteral("left"), true);
    edge(QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
         QTextFormat::TableCellBottomBorderBrush, QStringLiteral("bottom"), lastRow);
    edge(QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
         QTextFormat::TableCellRightBorderBrush, QStringLiteral("right"), lastColumn);
    QString valign;
    // Middle and bottom are kept. Every other alignment, top and normal included, becomes "top".
    switch (f.verticalAlignment()) {
      case QTextCharFormat::AlignMiddle: valign = QStringLiteral("middle"); break;
      case QTextCharFormat::AlignBottom: valign = QStringLiteral("bottom"); break;
      default: valign = QStringLiteral("top"); break;
    }
    a.emplace_back(QStringLiteral("style:vertical-align"), valign);
    return StyleName(key, QStringLiteral("Cell"));
  }

  // Writes the table's style, then one column element per width, then the rows with their cells.
  // Each cell's content goes through WriteFrameContent, so a cell holding two paragraphs stays one
  // cell.
  void WriteTable(QTextTable* table) {
    const QTextTableFormat tf = table->format();
    QRectF bounds;
    std::vector<double> widths = ColumnWidths(table, &bounds);
    double total = 0;
    for (double w : widths) total += w;
    // Example in millimetres: three columns totalling 100 with a text width of 160 want 106, so
    // each column is scaled by 1.06. With a text width of 90, the target stays 100 and nothing
    // shrinks. An unknown paper width makes available equal to total, so the table is not widened.
    if (tf.width().type() == QTextLength::VariableLength && total > 0) {
      // A table as wide as its contents is measured tight; another program's fonts may be a
      // hair wider, so give every column a little room, within the text width.
      const double available = properties_.page.PaperMm().width() > 0
                                   ? MmToLayout(properties_.page.PaperMm().width() -
                                                    properties_.page.margins.left() -
                                                    properties_.page.margins.right(),
                                                dpi_)
                                   : total;
      const double wanted = total + widths.size() * MmToLayout(2, dpi_);
      const double target = std::max(total, std::min(wanted, available));
      for (double& w : widths) w *= target / total;
      total = target;
    }

    StyleKey tableKey;
    tableKey.family = QStringLiteral("table");
    tableKey.table.emplace_back(QStringLiteral("style:width"), Mm(PxToMm(total)));
    const Qt::Alignment align = tf.alignment() & Qt::AlignHorizontal_Mask;
    QString tableAlign = QStringLiteral("left");
    if (align & Qt::AlignHCenter) tableAlign = QStringLiteral("center");
    else if (align & Qt::AlignRight) tableAlign = QStringLiteral("right");
    tableKey.table.emplace_back(QStringLiteral("table:align"), tableAlign);
    // A left-aligned table keeps its laid-out distance from the text's left margin. A table inside
    // another frame gets no offset. A table without valid bounds, or one left of the margin, gets
    // 0.
    if (tableAlign == QStringLiteral("left")) {
      const double textLeft = document_->rootFrame()->frameFormat().leftMargin();
      double offset = 0;
      if (bounds.isValid()) {
        const QTextFrame* parent = table->parentFrame();
        offset = parent == document_->rootFrame() ? bounds.left() - textLeft : 0;
      }
      tableKey.table.emplace_back(QStringLiteral("fo:margin-left"), Mm(PxToMm(std::max(0.0, offset))));
    }
    tableKey.table.emplace_back(QStringLiteral("fo:margin-top"), Mm(PxToMm(tf.topMargin())));
    tableKey.table.emplace_back(QStringLiteral("fo:margin-bottom"), Mm(PxToMm(tf.bottomMargin())));
    if (tf.background().style() != Qt::NoBrush)
      tableKey.table.emplace_back(QStringLiteral("fo:background-color"),
                                  ColorText(tf.background().color()));
    const QString tableStyle = StyleName(tableKey, QStringLiteral("Table"));

    body_.writeStartElement(QStringLiteral("table:table"));
    // The counter gives every table a distinct name in order of writing.
    body_.writeAttribute(QStringLiteral("table:name"), QStringLiteral("Таблица%1").arg(++tableCount_));
    body_.writeAttribute(QStringLiteral("table:style-name"), tableStyle);
    // One column element per width. Columns of equal width share one style.
    for (double width : widths) {
      StyleKey columnKey;
      columnKey.family = QStringLiteral("table-column");
      columnKey.column.emplace_back(QStringLiteral("style:column-width"), Mm(PxToMm(width)));
      body_.writeEmptyElement(QStringLiteral("table:table-column"));
      body_.writeAttribute(QStringLiteral("table:style-name"),
                           StyleName(columnKey, QStringLiteral("Column")));
    }
    // The first headerRowCount rows are wrapped in table-header-rows. Example: with 2 header rows
    // and 5 rows, the wrapper opens before row 0 and closes after row 1. More header rows than
    // rows still close after the last row.
    const int headers = tf.headerRowCount();
    QString rowStyle;
    // With KeepRowsWhole set, every row shares one style that forbids splitting it across pages.
    if (tf.boolProperty(RichProperty::KeepRowsWhole)) {
      StyleKey rowKey;
      rowKey.family = QStringLiteral("table-row");
      rowKey.row.emplace_back(QStringLiteral("fo:keep-together"), QStringLiteral("always"));
      rowStyle = StyleName(rowKey, QStringLiteral("Row"));
    }
    for (int r = 0; r < table->rows(); ++r) {
      if (headers > 0 && r == 0) body_.writeStartElement(QStringLiteral("table:table-header-rows"));
      body_.writeStartElement(QStringLiteral("table:table-row"));
      if (!rowStyle.isEmpty()) body_.writeAttribute(QStringLiteral("table:style-name"), rowStyle);
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        // A position inside a span whose cell begins elsewhere becomes a covered cell, so each row
        // still holds one entry per column.
        if (cell.row() != r || cell.column() != c) {
          body_.writeEmptyElement(QStringLiteral("table:covered-table-cell"));
          continue;
        }
        body_.writeStartElement(QStringLiteral("table:table-cell"));
        body_.writeAttribute(QStringLiteral("table:style-name"), CellStyle(table, cell));
        body_.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("string"));
        if (cell.columnSpan() > 1)
          body_.writeAttribute(QStringLiteral("table:number-columns-spanned"),
                               QString::number(cell.columnSpan()));
        if (cell.rowSpan() > 1)
          body_.writeAttribute(QStringLiteral("table:number-rows-spanned"),
                               QString::number(cell.rowSpan()));
        WriteFrameContent(cell.begin());
        body_.writeEndElement();
      }
      body_.writeEndElement();
      if (headers > 0 && r == std::min(headers, table->rows()) - 1) body_.writeEndElement();
    }
    body_.writeEndElement();
  }

  // ---- the package's files ----

  void StartDocument(QXmlStreamWriter& xml, const QString& root) const {
    xml.setAutoFormatting(false);
    xml.writeStartDocument();
    xml.writeStartElement(root);
    for (const auto& ns : kNamespaces)
      xml.writeAttribute(QStringLiteral("xmlns:") + QLatin1String(ns[0]), QLatin1String(ns[1]));
    xml.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.3"));
  }

  // Declares every font used in runs, the document's default and Arial, which the footer style
  // uses. The set removes duplicates and sorts them. The name equals the family, matching the
  // style:font-name values in TextAttributes. ContentXml must come after the body is written, or
  // the runs' fonts would be missing.
  void WriteFontFaces(QXmlStreamWriter& xml) const {
    std::set<QString> fonts = fonts_;
    fonts.insert(document_->defaultFont().family());
    fonts.insert(QStringLiteral("Arial"));
    xml.writeStartElement(QStringLiteral("office:font-face-decls"));
    for (const QString& font : fonts) {
      xml.writeEmptyElement(QStringLiteral("style:font-face"));
      xml.writeAttribute(QStringLiteral("style:name"), font);
      xml.writeAttribute(QStringLiteral("svg:font-family"), font);
    }
    xml.writeEndElement();
  }

  static void WriteAttributes(QXmlStreamWriter& xml, const QString& element, const Attributes& a) {
    // With no attributes, no property element is written at all.
    if (a.empty()) return;
    xml.writeEmptyElement(element);
    for (const auto& [name, value] : a) xml.writeAttribute(name, value);
  }

  // One level-1 definition per list. Disc, circle and square become bullets; every other style is
  // numbered: "1" by default, letters or Roman numerals where the list says so. A missing suffix
  // becomes ".". start-value is written only when the list does not start at 1.
  void WriteListStyle(QXmlStreamWriter& xml, const QTextList* list) const {
    const QTextListFormat f = list->format();
    xml.writeStartElement(QStringLiteral("text:list-style"));
    xml.writeAttribute(QStringLiteral("style:name"), listStyles_.at(list));
    const bool bullet = f.style() == QTextListFormat::ListDisc ||
                        f.style() == QTextListFormat::ListCircle ||
                        f.style() == QTextListFormat::ListSquare;
    xml.writeStartElement(bullet ? QStringLiteral("text:list-level-style-bullet")
                                 : QStringLiteral("text:list-level-style-number"));
    xml.writeAttribute(QStringLiteral("text:level"), QStringLiteral("1"));
    if (bullet) {
      const QString mark = f.style() == QTextListFormat::ListCircle   ? QStringLiteral("◦")
                           : f.style() == QTextListFormat::ListSquare ? QStringLiteral("▪")
                                                                      : QStringLiteral("•");
      xml.writeAttribute(QStringLiteral("text:bullet-char"), mark);
    } else {
      QString format = QStringLiteral("1");
      switch (f.style()) {
        case QTextListFormat::ListLowerAlpha: format = QStringLiteral("a"); break;
        case QTextListFormat::ListUpperAlpha: format = QStringLiteral("A"); break;
        case QTextListFormat::ListLowerRoman: format = QStringLiteral("i"); break;
        case QTextListFormat::ListUpperRoman: format = QStringLiteral("I"); break;
        default: break;
      }
      xml.writeAttribute(QStringLiteral("style:num-format"), format);
      xml.writeAttribute(QStringLiteral("style:num-prefix"), f.numberPrefix());
      xml.writeAttribute(QStringLiteral("style:num-suffix"),
                         f.numberSuffix().isEmpty() ? QStringLiteral(".") : f.numberSuffix());
      if (ListStartOf(f) != 1)
        xml.writeAttribute(QStringLiteral("text:start-value"), QString::number(ListStartOf(f)));
    }
    xml.writeStartElement(QStringLiteral("style:list-level-properties"));
    xml.writeAttribute(QStringLiteral("text:list-level-position-and-space-mode"),
                       QStringLiteral("label-alignment"));
    // Both the tab stop and the left margin sit at the list margin, and the first line starts 6.35
    // mm before it. So with a 10 mm margin, the marker begins at 3.65 mm and the text at 10 mm,
    // matching the margins ParagraphStyle gives each item.
    xml.writeEmptyElement(QStringLiteral("style:list-level-label-alignment"));
    xml.writeAttribute(QStringLiteral("text:label-followed-by"), QStringLiteral("listtab"));
    const double margin = PxToMm(ListMargin(f));
    xml.writeAttribute(QStringLiteral("text:list-tab-stop-position"), Mm(margin));
    xml.writeAttribute(QStringLiteral("fo:text-indent"), QStringLiteral("-") + Mm(kListHangMm));
    xml.writeAttribute(QStringLiteral("fo:margin-left"), Mm(margin));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
  }

  // Must run after the body is written, because order_, listOrder_ and fonts_ are filled while
  // writing it. Styles come out in first-use order, each with only its non-empty property
  // elements, followed by the list styles.
  QByteArray ContentXml() {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    StartDocument(xml, QStringLiteral("office:document-content"));
    WriteFontFaces(xml);
    xml.writeStartElement(QStringLiteral("office:automatic-styles"));
    for (const StyleKey& key : order_) {
      xml.writeStartElement(QStringLiteral("style:style"));
      xml.writeAttribute(QStringLiteral("style:name"), styles_.at(key));
      xml.writeAttribute(QStringLiteral("style:family"), key.family);
      if (!key.parent.isEmpty())
        xml.writeAttribute(QStringLiteral("style:parent-style-name"), key.parent);
      WriteAttributes(xml, QStringLiteral("style:paragraph-properties"), key.paragraph);
      WriteAttributes(xml, QStringLiteral("style:text-properties"), key.text);
      WriteAttributes(xml, QStringLiteral("style:table-properties"), key.table);
      WriteAttributes(xml, QStringLiteral("style:table-column-properties"), key.column);
      WriteAttributes(xml, QStringLiteral("style:table-cell-properties"), key.cell);
      WriteAttributes(xml, QStringLiteral("style:table-row-properties"), key.row);
      WriteAttributes(xml, QStringLiteral("style:graphic-properties"), key.graphic);
      xml.writeEndElement();
    }
    for (const QTextList* list : listOrder_) WriteListStyle(xml, list);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("office:body"));
    xml.writeStartElement(QStringLiteral("office:text"));
    xml.writeCharacters(QString());  // closes the start tag before the body goes in
    // The body's bytes go straight to the device after the start tag is closed. Their prefixes
    // resolve through the namespaces declared on the root element.
    xml.device()->write(bodyBytes_);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
  }

  // Holds the shared styles. The default paragraph look uses the document's default font, at 10 pt
  // when the font has no point size. "Standard" is the parent of every paragraph style, and the
  // centred 8 pt "Footer" style is for the page number.
  QByteArray StylesXml() const {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    StartDocument(xml, QStringLiteral("office:document-styles"));
    WriteFontFaces(xml);
    const QFont font = document_->defaultFont();
    xml.writeStartElement(QStringLiteral("office:styles"));
    xml.writeStartElement(QStringLiteral("style:default-style"));
    xml.writeAttribute(QStringLiteral("style:family"), QStringLiteral("paragraph"));
    xml.writeEmptyElement(QStringLiteral("style:text-properties"));
    xml.writeAttribute(QStringLiteral("style:font-name"), font.family());
    xml.writeAttribute(QStringLiteral("fo:font-size"),
                       QString::number(font.pointSizeF() > 0 ? font.pointSizeF() : 10, 'g', 6) +
                           QStringLiteral("pt"));
    // Language and country are fixed, not taken from the document.
    xml.writeAttribute(QStringLiteral("fo:language"), QStringLiteral("ru"));
    xml.writeAttribute(QStringLiteral("fo:country"), QStringLiteral("RU"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("style:style"));
    xml.writeAttribute(QStringLiteral("style:name"), QStringLiteral("Standard"));
    xml.writeAttribute(QStringLiteral("style:family"), QStringLiteral("paragraph"));
    xml.writeAttribute(QStringLiteral("style:class"), QStringLiteral("text"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("style:style"));
    xml.writeAttribute(QStringLiteral("style:name"), QStringLiteral("Footer"));
    xml.writeAttribute(QStringLiteral("style:family"), QStringLiteral("paragraph"));
    xml.writeAttribute(QStringLiteral("style:parent-style-name"), QStringLiteral("Standard"));
    xml.writeAttribute(QStringLiteral("style:class"), QStringLiteral("extra"));
    xml.writeEmptyElement(QStringLiteral("style:paragraph-properties"));
    xml.writeAttribute(QStringLiteral("fo:text-align"), QStringLiteral("center"));
    xml.writeEmptyElement(QStringLiteral("style:text-properties"));
    xml.writeAttribute(QStringLiteral("style:font-name"), QStringLiteral("Arial"));
    xml.writeAttribute(QStringLiteral("fo:font-size"), QStringLiteral("8pt"));
    xml.writeEndElement();
    xml.writeEndElement();  // office:styles

    // The page: the footer line with the page number sits footerMm above the bottom edge and
    // the text ends at the bottom margin, as in the editor.
    const PageSetup& page = properties_.page;
    const QSizeF paper = page.PaperMm();
    constexpr double kFooterLine = 3.5;  // an 8 pt line
    // Example: a bottom margin of 20 and a footerMm of 10 give a page margin of 10 and a space of
    // 20 − 10 − 3.5 = 6.5 above the footer line. The footer area then spans 10 mm, and the text
    // ends 20 mm above the edge. A footer set below the margin gives a space of 0.
    const double footerSpace = std::max(0.0, page.margins.bottom() - page.footerMm - kFooterLine);
    xml.writeStartElement(QStringLiteral("office:automatic-styles"));
    xml.writeStartElement(QStringLiteral("style:page-layout"));
    xml.writeAttribute(QStringLiteral("style:name"), QStringLiteral("pm1"));
    xml.writeStartElement(QStringLiteral("style:page-layout-properties"));
    xml.writeAttribute(QStringLiteral("fo:page-width"), Mm(paper.width()));
    xml.writeAttribute(QStringLiteral("fo:page-height"), Mm(paper.height()));
    xml.writeAttribute(QStringLiteral("style:print-orientation"),
                       page.orientation == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                  : QStringLiteral("portrait"));
    xml.writeAttribute(QStringLiteral("fo:margin-top"), Mm(page.margins.top()));
    xml.writeAttribute(QStringLiteral("fo:margin-bottom"),
                       Mm(std::min(page.footerMm, page.margins.bottom())));
    xml.writeAttribute(QStringLiteral("fo:margin-left"), Mm(page.margins.left()));
    xml.writeAttribute(QStringLiteral("fo:margin-right"), Mm(page.margins.right()));
    // The paper colour is always written, and the picture, if any, lies over it.
    xml.writeAttribute(QStringLiteral("fo:background-color"), ColorText(properties_.paperColor));
    WritePaperPicture(&xml);
    xml.writeEndElement();  // page-layout-properties
    xml.writeStartElement(QStringLiteral("style:footer-style"));
    xml.writeEmptyElement(QStringLiteral("style:header-footer-properties"));
    xml.writeAttribute(QStringLiteral("fo:min-height"), Mm(kFooterLine));
    xml.writeAttribute(QStringLiteral("fo:margin-top"), Mm(footerSpace));
    xml.writeAttribute(QStringLiteral("style:dynamic-spacing"), QStringLiteral("false"));
    xml.writeEndElement();
    xml.writeEndElement();  // page-layout
    xml.writeEndElement();  // automatic-styles

    // The one master page uses layout pm1. Its footer is a single paragraph holding the current
    // page's number.
    xml.writeStartElement(QStringLiteral("office:master-styles"));
    xml.writeStartElement(QStringLiteral("style:master-page"));
    xml.writeAttribute(QStringLiteral("style:name"), QStringLiteral("Standard"));
    xml.writeAttribute(QStringLiteral("style:page-layout-name"), QStringLiteral("pm1"));
    xml.writeStartElement(QStringLiteral("style:footer"));
    xml.writeStartElement(QStringLiteral("text:p"));
    xml.writeAttribute(QStringLiteral("text:style-name"), QStringLiteral("Footer"));
    xml.writeStartElement(QStringLiteral("text:page-number"));
    xml.writeAttribute(QStringLiteral("text:select-page"), QStringLiteral("current"));
    xml.writeCharacters(QStringLiteral("1"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
  }

  // The title comes from ExportTitle and is left out when it is empty. The author is written as
  // both the first and the current creator, and the comments become the description. Empty fields
  // are left out.
  QByteArray MetaXml(const QString& title) const {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    StartDocument(xml, QStringLiteral("office:document-meta"));
    xml.writeStartElement(QStringLiteral("office:meta"));
    xml.writeTextElement(QStringLiteral("meta:generator"), QStringLiteral("Ровалеш"));
    const DocumentInfo& info = properties_.info;
    const QString shown = ExportTitle(info, title);
    if (!shown.isEmpty()) xml.writeTextElement(QStringLiteral("dc:title"), shown);
    if (!info.comments.isEmpty()) xml.writeTextElement(QStringLiteral("dc:description"), info.comments);
    if (!info.author.isEmpty()) {
      xml.writeTextElement(QStringLiteral("meta:initial-creator"), info.author);
      xml.writeTextElement(QStringLiteral("dc:creator"), info.author);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
  }

  // Lists the package root with the same media type as the mimetype file, the three XML files and
  // every picture, the paper included. It must name exactly what Files returns.
  QByteArray ManifestXml() const {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("manifest:manifest"));
    xml.writeAttribute(QStringLiteral("xmlns:manifest"),
                       QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"));
    xml.writeAttribute(QStringLiteral("manifest:version"), QStringLiteral("1.3"));
    auto entry = [&](const QString& path, const QString& type) {
      xml.writeEmptyElement(QStringLiteral("manifest:file-entry"));
      xml.writeAttribute(QStringLiteral("manifest:full-path"), path);
      xml.writeAttribute(QStringLiteral("manifest:media-type"), type);
    };
    entry(QStringLiteral("/"), QStringLiteral("application/vnd.oasis.opendocument.text"));
    entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    entry(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
    entry(QStringLiteral("meta.xml"), QStringLiteral("text/xml"));
    for (const auto& [file, bytes] : pictures_) entry(file, QStringLiteral("image/png"));
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
  }

 public:
  // The body is written into its own buffer while the styles are collected.
  QByteArray bodyBytes_;
  // Declared after bodyBytes_, so the buffer already exists when the writer is constructed on it.
  QXmlStreamWriter body_{&bodyBytes_};

 private:
  const QTextDocument* document_;
  // A reference: the properties must outlive the builder, which OdtPackageFiles ensures by using
  // it only within the call.
  const DocumentProperties& properties_;
  double dpi_;
  // Each look and its name; the map is what lets equal looks share one style.
  std::map<StyleKey, QString> styles_;
  // Looks in order of first use; ContentXml writes them in this order.
  std::vector<StyleKey> order_;
  // The last number given per prefix, so "P" and "T" count on their own.
  std::map<QString, int> counters_;
  mutable std::set<QString> fonts_;
  std::map<QString, QByteArray> pictures_;      // file in the package -> PNG
  PaperPicture paper_;
  std::map<QString, QString> pictureFiles_;     // picture name -> file in the package
  std::map<const QTextList*, QString> listStyles_;
  std::vector<const QTextList*> listOrder_;
  // Lists already opened once; reopening one of them marks it as resumed.
  std::set<const QTextList*> listsSeen_;
  int tableCount_ = 0;
  int frameCount_ = 0;
  // Whether text was written just before, in this paragraph; WriteText reads it to tell a space
  // that opens the paragraph's text.
  bool lastWasText_ = false;
};

}  // namespace

std::vector<std::pair<QString, QByteArray>> OdtPackageFiles(const QTextDocument* document,
                                                           const DocumentProperties& properties,
                                                           const QString& title) {
  // A new builder per call, so no styles, counters or pictures carry over from one export to the
  // next.
  return OdtBuilder(document, properties).Files(title);
}

QByteArray WriteOdt(const QTextDocument* document, const DocumentProperties& properties,
                    const QString& title) {
  // The package files are added in the order Files returns them, so mimetype is the first entry.
  ZipPackage zip;
  for (const auto& [name, bytes] : OdtPackageFiles(document, properties, title)) {
    // The mimetype must be stored as it is; pictures are compressed already.
    const bool compress = name.endsWith(QLatin1String(".xml"));
    zip.Add(name, bytes, compress);
  }
  return zip.Finish();
}

// Our native document format: the structure of a QTextDocument (paragraphs, runs, tables with
// their cells, frames, lists) with every format property, the pictures it holds, its style sheet
// and its page setup, so that a document loads back exactly as it was saved.
//
// Layout: "RVLSHDOC" magic, a version number, then a QDataStream (Qt 6.4 encoding) of
//   properties, pictures, lists, the root frame's contents, and an end mark.
// Format properties are written with a type tag from a fixed list of plain value types; reading
// accepts only those, checks every count against the bytes left, every format against the kind
// of object it makes and every number against NativeLimits.h, and rejects a file that ends early,
// so a damaged or foreign file is refused instead of half loaded. A merged cell is written once,
// with its place and spans.
#include <QBuffer>
#include <QDataStream>
#include <QImageReader>
#include <QImageWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextOption>
#include <QTextTable>
#include <QUuid>
#include <map>
#include <set>

#include "DocumentFormats.h"
#include "NativeLimits.h"
#include "PaperPicture.h"
#include "RichFormats.h"
#include "SafeDocument.h"

namespace {

constexpr quint32 kVersion = 1;
constexpr quint32 kEndMark = 0x454e4421;  // "END!"

enum Element : quint8 { kEndOfContent = 0, kBlock = 1, kTable = 2, kFrame = 3 };

enum ValueType : quint8 {
  kBool = 1,
  kInt = 2,
  kDouble = 3,
  kString = 4,
  kColor = 5,
  kBrush = 6,
  kPen = 7,
  kLength = 8,
  kLengths = 9,
  kStrings = 10,
  kTabs = 11,
};

[[noreturn]] void Corrupt() {
  throw DocumentError(QStringLiteral(
      "Файл повреждён или не является документом Ровалеш: его содержимое не удалось прочитать."));
}

QString TableLimitText(qint64 rows, qint64 columns) {
  return QStringLiteral("в нём есть таблица %1 × %2, а программа работает с таблицами не больше "
                        "%3 ячеек (100 × 100), не шире %4 столбцов и не больше %5 ячеек во всех "
                        "таблицах документа вместе.")
      .arg(rows)
      .arg(columns)
      .arg(native::kMaxTableCells)
      .arg(native::kMaxTableColumns)
      .arg(native::kMaxDocumentCells);
}

QString NestingLimitText() {
  return QStringLiteral("таблицы и рамки в нём вложены друг в друга глубже %1 уровней, а программа "
                        "работает не больше чем с %1 уровнями вложенности.")
      .arg(native::kMaxNesting);
}

// Counts the grid cells of the tables of one document against the limits.
class CellBudget {
 public:
  // False when a table of this size does not fit.
  bool Take(qint64 rows, qint64 columns) {
    if (rows < 1 || columns < 1 || columns > native::kMaxTableColumns ||
        rows > native::kMaxTableCells || rows * columns > native::kMaxTableCells)
      return false;
    used_ += rows * columns;
    return used_ <= native::kMaxDocumentCells;
  }

 private:
  qint64 used_ = 0;
};

// Properties that tie a format to objects of one particular document; they are rebuilt on load.
bool IsStructural(int key) {
  return key == QTextFormat::ObjectIndex || key == QTextFormat::TableCellRowSpan ||
         key == QTextFormat::TableCellColumnSpan || key == QTextFormat::TableColumns ||
         key == QTextFormat::BackgroundImageUrl;
}

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
 public:
  explicit Writer(const QTextDocument* document) : document_(document) {
    stream_.setVersion(QDataStream::Qt_6_4);
  }

  QByteArray Write(const DocumentProperties& properties) {
    CollectLists();
    stream_.writeRawData(NativeMagic().constData(), NativeMagic().size());
    stream_ << kVersion;
    WriteProperties(properties);
    WritePictures();
    stream_ << qint32(lists_.size());
    for (const QTextList* list : lists_) WriteFormat(list->format());
    WriteFrameContent(document_->rootFrame()->begin());
    stream_ << kEndMark;
    return bytes_;
  }

 private:
  void WriteProperties(const DocumentProperties& p) {
    stream_ << qint32(p.styles.textStyles.size());
    for (const TextStyle& s : p.styles.textStyles)
      stream_ << s.name << s.fontFamily << s.pointSize << s.color << s.bold << s.italic
              << s.underline << s.hyperlink;
    stream_ << qint32(p.styles.paraStyles.size());
    for (const ParaStyle& s : p.styles.paraStyles)
      stream_ << s.name << qint32(s.alignment) << Space(s.spaceBefore) << Space(s.spaceAfter)
              << Space(s.leftIndent) << Space(s.firstIndent);
    const QSizeF size = p.page.pageSize.size(QPageSize::Millimeter);
    stream_ << qint32(p.page.pageSize.id()) << size.width() << size.height()
            << qint32(p.page.orientation) << p.page.margins.left() << p.page.margins.top()
            << p.page.margins.right() << p.page.margins.bottom() << p.page.headerMm
            << p.page.footerMm;
    stream_ << p.paperColor;
    stream_ << document_->defaultFont().toString();
    stream_ << document_->metaInformation(QTextDocument::DocumentTitle);
    stream_ << std::clamp(document_->indentWidth(), 0.0, native::kMaxIndentWidth);
    WriteFormat(document_->rootFrame()->frameFormat());
  }

  static qint32 Space(int points) {
    return qint32(std::clamp(points, -int(native::kMaxSpace), int(native::kMaxSpace)));
  }

  void WritePictures() {
    std::set<QString> names;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next())
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.isImageFormat()) names.insert(format.toImageFormat().name());
      }
    if (const PaperPicture paper = PaperPictureOf(document_); paper.layout != PictureLayout::None)
      names.insert(paper.name);
    std::vector<std::pair<QString, QByteArray>> pictures;
    for (const QString& name : names) {
      const QImage image = DocumentImage(document_, name);
      if (image.isNull()) continue;
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      QImageWriter writer(&buffer, "png");
      writer.write(image);
      pictures.emplace_back(name, png);
    }
    stream_ << qint32(pictures.size());
    for (const auto& [name, png] : pictures) stream_ << name << png;
  }

  // Lists in the order their first paragraph comes, so that every paragraph can name its list.
  void CollectLists() {
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next())
      if (QTextList* list = block.textList(); list && !listIndex_.count(list)) {
        listIndex_[list] = int(lists_.size());
        lists_.push_back(list);
      }
  }

  void WriteValue(const QVariant& value) {
    const int type = value.userType();
    switch (type) {
      case QMetaType::Bool: stream_ << quint8(kBool) << value.toBool(); return;
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
        stream_ << quint8(kInt) << qint64(value.toLongLong());
        return;
      case QMetaType::Double:
      case QMetaType::Float: stream_ << quint8(kDouble) << value.toDouble(); return;
      case QMetaType::QString: stream_ << quint8(kString) << value.toString(); return;
      case QMetaType::QColor: stream_ << quint8(kColor) << value.value<QColor>(); return;
      case QMetaType::QBrush: {
        const QBrush brush = value.value<QBrush>();
        // Patterns and plain colours only; a gradient or texture keeps its colour.
        Qt::BrushStyle style = brush.style();
        if (style > Qt::DiagCrossPattern) style = Qt::SolidPattern;
        stream_ << quint8(kBrush) << qint32(style) << brush.color();
        return;
      }
      case QMetaType::QPen: {
        const QPen pen = value.value<QPen>();
        stream_ << quint8(kPen) << qint32(pen.style()) << pen.widthF() << pen.color();
        return;
      }
      case QMetaType::QStringList: stream_ << quint8(kStrings) << value.toStringList(); return;
      default: break;
    }
    if (type == qMetaTypeId<QTextLength>()) {
      const QTextLength length = value.value<QTextLength>();
      stream_ << quint8(kLength) << qint32(length.type()) << length.rawValue();
      return;
    }
    if (native::IsLengthList(value)) {  // column widths
      const QVariantList items = value.toList();
      stream_ << quint8(kLengths) << qint32(items.size());
      for (const QVariant& item : items) {
        const QTextLength l = item.value<QTextLength>();
        stream_ << qint32(l.type()) << l.rawValue();
      }
      return;
    }
    if (type == QMetaType::QVariantList) {
      const QVariantList items = value.toList();
      stream_ << quint8(kTabs) << qint32(items.size());
      for (const QVariant& item : items) {
        const auto tab = item.value<QTextOption::Tab>();
        stream_ << tab.position << qint32(tab.type) << tab.delimiter;
      }
      return;
    }
    stream_ << quint8(0);  // never reached for the types a document holds; see WriteFormat
  }

  static bool Writable(const QVariant& value) {
    switch (value.userType()) {
      case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
      case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
      case QMetaType::QString: case QMetaType::QColor: case QMetaType::QBrush:
      case QMetaType::QPen: case QMetaType::QStringList:
        return true;
      default: break;
    }
    if (value.userType() == qMetaTypeId<QTextLength>() || native::IsLengthList(value)) return true;
    if (value.userType() == QMetaType::QVariantList) {
      for (const QVariant& item : value.toList())
        if (item.userType() != qMetaTypeId<QTextOption::Tab>()) return false;
      return true;
    }
    return false;
  }

  // A link keeps its address when every writer would write it (WrittenLinkTarget; a mail address
  // reduced to its recipient, subject and body) or it is one of the program's numbered report
  // links; any other address is dropped and its text stays plain.
  static QTextFormat WithWrittenLink(const QTextFormat& format) {
    if (!format.hasProperty(QTextFormat::AnchorHref)) return format;
    const QString href = format.stringProperty(QTextFormat::AnchorHref);
    if (JumpIdFromHref(href) >= 0) return format;
    QTextFormat written = format;
    const QUrl url(href.trimmed());
    if (!IsSafeExternalLink(url)) {
      written.clearProperty(QTextFormat::AnchorHref);
      written.clearProperty(QTextFormat::IsAnchor);
    } else if (const std::optional<QUrl> mail = PlainMailto(url)) {
      written.setProperty(QTextFormat::AnchorHref, mail->toString());
    }
    return written;
  }

  // Numbers beyond what a document needs (a pasted page can carry any) are written within the
  // limits, and a NaN is left out, so that whatever is saved opens again.
  void WriteFormat(const QTextFormat& given) {
    const QTextFormat format = WithWrittenLink(given);
    const QMap<int, QVariant> all = format.properties();
    std::vector<std::pair<int, QVariant>> kept;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
      if (IsStructural(it.key()) || !Writable(it.value())) continue;
      if (it.key() == QTextFormat::ObjectType &&
          it.value().toInt() == QTextFormat::TableCellObject)  // a cell's mark is structural too
        continue;
      const QVariant value = native::Bounded(it.key(), it.value());
      if (value.isValid()) kept.emplace_back(it.key(), value);
    }
    stream_ << qint32(format.type()) << qint32(kept.size());
    for (const auto& [key, value] : kept) {
      stream_ << qint32(key);
      WriteValue(value);
    }
  }

  void WriteBlock(const QTextBlock& block) {
    stream_ << quint8(kBlock);
    WriteFormat(block.blockFormat());
    WriteFormat(block.charFormat());
    const QTextList* list = block.textList();
    stream_ << qint32(list ? listIndex_.at(list) : -1);
    // Runs whose formats are written alike are one run: read back, they would be one anyway.
    std::vector<std::pair<QString, QByteArray>> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (!it.fragment().isValid()) continue;
      QByteArray format = EncodedFormat(it.fragment().charFormat());
      if (!runs.empty() && runs.back().second == format)
        runs.back().first += it.fragment().text();
      else
        runs.emplace_back(it.fragment().text(), std::move(format));
    }
    stream_ << qint32(runs.size());
    for (const auto& [text, format] : runs) {
      stream_ << text;
      stream_.writeRawData(format.constData(), int(format.size()));
    }
  }

  // The bytes WriteFormat writes for `format`: written, taken and cut off again.
  QByteArray EncodedFormat(const QTextFormat& format) {
    QIODevice* out = stream_.device();
    const qint64 start = out->pos();
    WriteFormat(format);
    const QByteArray encoded = bytes_.mid(start);
    out->seek(start);
    bytes_.truncate(start);
    return encoded;
  }

  [[noreturn]] static void Refuse(const QString& why) {
    throw DocumentError(QStringLiteral("Документ не сохранён: ") + why);
  }

  void WriteFrameContent(QTextFrame::iterator it, int depth = 0) {
    for (; !it.atEnd(); ++it) {
      if (QTextFrame* child = it.currentFrame()) {
        if (depth >= native::kMaxNesting) Refuse(NestingLimitText());
        if (auto* table = qobject_cast<QTextTable*>(child))
          WriteTable(table, depth + 1);
        else
          WriteFrame(child, depth + 1);
      } else {
        WriteBlock(it.currentBlock());
      }
    }
    stream_ << quint8(kEndOfContent);
  }

  void WriteTable(QTextTable* table, int depth) {
    if (!cells_.Take(table->rows(), table->columns()))
      Refuse(TableLimitText(table->rows(), table->columns()));
    stream_ << quint8(kTable);
    WriteFormat(table->format());
    stream_ << qint32(table->rows()) << qint32(table->columns());
    std::vector<QTextTableCell> cells;
    for (int r = 0; r < table->rows(); ++r)
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        if (cell.row() == r && cell.column() == c) cells.push_back(cell);
      }
    stream_ << qint32(cells.size());
    for (const QTextTableCell& cell : cells) {
      stream_ << qint32(cell.row()) << qint32(cell.column()) << qint32(cell.rowSpan())
              << qint32(cell.columnSpan());
      WriteFormat(cell.format());
      WriteFrameContent(cell.begin(), depth);
    }
  }

  void WriteFrame(QTextFrame* frame, int depth) {
    stream_ << quint8(kFrame);
    WriteFormat(frame->frameFormat());
    WriteFrameContent(frame->begin(), depth);
  }

  const QTextDocument* document_;
  QByteArray bytes_;
  QDataStream stream_{&bytes_, QIODevice::WriteOnly};
  std::vector<QTextList*> lists_;
  std::map<const QTextList*, int> listIndex_;
  CellBudget cells_;
};

// ---------------------------------------------------------------------------------------------
// Reading

class Reader {
 public:
  Reader(const QByteArray& bytes, QTextDocument* target)
      : bytes_(bytes), stream_(bytes_), target_(target) {
    stream_.setVersion(QDataStream::Qt_6_4);
  }

  // What a format read from the file must be, for the object it makes.
  enum class Kind { Block, Char, Cell, List, Frame, Table };

  void Read(DocumentProperties* properties) {
    const QByteArray magic = NativeMagic();
    if (!bytes_.startsWith(magic)) Corrupt();
    stream_.skipRawData(int(magic.size()));
    quint32 version = 0;
    stream_ >> version;
    Check();
    if (version != kVersion)
      throw DocumentError(QStringLiteral(
          "Документ записан более новой версией программы, и эта версия не может его прочитать."));

    DocumentProperties read;
    ReadProperties(&read);
    ReadPictures();
    const qint32 listCount = Count(8);
    std::vector<QTextListFormat> listFormats;
    for (qint32 i = 0; i < listCount; ++i)
      listFormats.push_back(ReadFormat(Kind::List).toListFormat());
    lists_.assign(listFormats.size(), nullptr);
    listFormats_ = std::move(listFormats);

    target_->setDefaultFont(defaultFont_);
    target_->setMetaInformation(QTextDocument::DocumentTitle, title_);
    target_->setIndentWidth(indentWidth_);
    for (const auto& [name, image] : pictures_)
      target_->addResource(QTextDocument::ImageResource, QUrl(name), image);

    QTextCursor cursor(target_);
    cursor.beginEditBlock();
    ReadContent(&cursor, 0);
    quint32 end = 0;
    stream_ >> end;
    Check();
    if (end != kEndMark || !stream_.atEnd()) Corrupt();
    // Within the edit block: a laid-out target is laid out once, not twice.
    target_->rootFrame()->setFrameFormat(rootFormat_);
    cursor.endEditBlock();
    if (properties) *properties = std::move(read);
  }

 private:
  void Check() {
    if (stream_.status() != QDataStream::Ok) Corrupt();
  }

  [[noreturn]] static void Refuse(const QString& why) {
    throw DocumentError(QStringLiteral("Документ не открыт: ") + why);
  }

  qint64 Left() const { return bytes_.size() - stream_.device()->pos(); }

  // A count of items of at least `minBytes` bytes each that must fit into what is left.
  qint32 Count(qint64 minBytes) {
    qint32 count = -1;
    stream_ >> count;
    Check();
    if (count < 0 || count * std::max<qint64>(minBytes, 1) > Left()) Corrupt();
    return count;
  }

  void ReadProperties(DocumentProperties* p) {
    const qint32 textCount = Count(20);
    p->styles.textStyles.clear();
    for (qint32 i = 0; i < textCount; ++i) {
      TextStyle s;
      stream_ >> s.name >> s.fontFamily >> s.pointSize >> s.color >> s.bold >> s.italic >>
          s.underline >> s.hyperlink;
      Check();
      if (!(s.pointSize > 0 && s.pointSize < 2000)) Corrupt();
      p->styles.textStyles.push_back(s);
    }
    const qint32 paraCount = Count(24);
    p->styles.paraStyles.clear();
    for (qint32 i = 0; i < paraCount; ++i) {
      ParaStyle s;
      qint32 alignment, before, after, left, first;
      stream_ >> s.name >> alignment >> before >> after >> left >> first;
      Check();
      for (const qint32 space : {before, after, left, first})
        if (std::abs(space) > native::kMaxSpace) Corrupt();
      s.alignment = Qt::Alignment(alignment);
      s.spaceBefore = before;
      s.spaceAfter = after;
      s.leftIndent = left;
      s.firstIndent = first;
      p->styles.paraStyles.push_back(s);
    }
    qint32 sizeId, orientation;
    double width, height, left, top, right, bottom;
    stream_ >> sizeId >> width >> height >> orientation >> left >> top >> right >> bottom >>
        p->page.headerMm >> p->page.footerMm;
    Check();
    if (sizeId < 0 || sizeId > QPageSize::LastPageSize) Corrupt();
    if (sizeId == QPageSize::Custom) {
      if (!(width > 10 && width < 10000 && height > 10 && height < 10000)) Corrupt();
      p->page.pageSize = QPageSize(QSizeF(width, height), QPageSize::Millimeter);
    } else {
      p->page.pageSize = QPageSize(QPageSize::PageSizeId(sizeId));
    }
    p->page.orientation =
        orientation == QPageLayout::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    p->page.margins = QMarginsF(left, top, right, bottom);
    if (!p->page.IsUsable()) Corrupt();
    const double paperHeight = p->page.pageSize.size(QPageSize::Millimeter).height();
    for (const double mm : {p->page.headerMm, p->page.footerMm})
      if (!(mm >= 0 && mm <= paperHeight)) Corrupt();
    stream_ >> p->paperColor;
    QString font;
    stream_ >> font >> title_ >> indentWidth_;
    Check();
    if (!(indentWidth_ >= 0 && indentWidth_ <= native::kMaxIndentWidth)) Corrupt();
    if (!defaultFont_.fromString(font)) defaultFont_ = QFont();
    CheckFont(defaultFont_);
    rootFormat_ = ReadFormat(Kind::Frame).toFrameFormat();
  }

  void ReadPictures() {
    const qint32 count = Count(8);
    for (qint32 i = 0; i < count; ++i) {
      QString name;
      QByteArray png;
      stream_ >> name >> png;
      Check();
      QBuffer buffer(&png);
      buffer.open(QIODevice::ReadOnly);
      QImageReader reader(&buffer, "png");
      // Counted before anything is decoded: PNG compresses a huge plain picture to a few bytes.
      const QSize size = reader.size();
      if (!size.isValid()) Corrupt();
      picturePixels_ += qint64(size.width()) * size.height();
      if (picturePixels_ > kMaxDocumentPicturePixels) throw DocumentError(PictureBudgetText());
      reader.setAllocationLimit(kPictureAllocationLimitMb);
      const QImage image = reader.read();
      if (image.isNull()) Corrupt();
      pictures_.emplace_back(name, image);
    }
  }

  QVariant ReadValue() {
    quint8 type = 0;
    stream_ >> type;
    Check();
    switch (type) {
      case kBool: { bool v; stream_ >> v; return v; }
      case kInt: {
        qint64 v;
        stream_ >> v;
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
          return QVariant(qlonglong(v));
        return int(v);
      }
      case kDouble: { double v; stream_ >> v; return v; }
      case kString: { QString v; stream_ >> v; return v; }
      case kColor: { QColor v; stream_ >> v; return v; }
      case kBrush: {
        qint32 style;
        QColor color;
        stream_ >> style >> color;
        if (style < Qt::NoBrush || style > Qt::DiagCrossPattern) Corrupt();
        return QBrush(color, Qt::BrushStyle(style));
      }
      case kPen: {
        qint32 style;
        double width;
        QColor color;
        stream_ >> style >> width >> color;
        if (style < Qt::NoPen || style > Qt::DashDotDotLine) Corrupt();
        return QPen(QBrush(color), width, Qt::PenStyle(style));
      }
      case kLength: return QVariant::fromValue(ReadLength());
      case kLengths: {
        // As Qt keeps column widths: a list of variants, each a length.
        const qint32 count = Count(12);
        QVariantList lengths;
        for (qint32 i = 0; i < count; ++i) lengths.append(QVariant::fromValue(ReadLength()));
        return lengths;
      }
      case kStrings: {
        // Counted here: Qt's own list reader reserves room for any count the file names.
        const qint32 count = Count(4);
        QStringList strings;
        for (qint32 i = 0; i < count; ++i) {
          QString s;
          stream_ >> s;
          Check();
          strings.append(s);
        }
        return strings;
      }
      case kTabs: {
        const qint32 count = Count(14);
        QVariantList tabs;
        for (qint32 i = 0; i < count; ++i) {
          QTextOption::Tab tab;
          qint32 kind;
          stream_ >> tab.position >> kind >> tab.delimiter;
          if (kind < QTextOption::LeftTab || kind > QTextOption::DelimiterTab) Corrupt();
          tab.type = QTextOption::TabType(kind);
          tabs.append(QVariant::fromValue(tab));
        }
        return tabs;
      }
      default: Corrupt();
    }
  }

  QTextLength ReadLength() {
    qint32 kind;
    double value;
    stream_ >> kind >> value;
    Check();
    if (kind < QTextLength::VariableLength || kind > QTextLength::PercentageLength) Corrupt();
    return QTextLength(QTextLength::Type(kind), value);
  }

  // The format type and object type each kind of format must have. Qt makes the object from
  // them: a table whose format is not a table format would be no table at all.
  static bool Fits(const QTextFormat& format, Kind kind) {
    const bool noObject = !format.hasProperty(QTextFormat::ObjectType);
    switch (kind) {
      case Kind::Block: return format.type() == QTextFormat::BlockFormat && noObject;
      case Kind::Cell: return format.type() == QTextFormat::CharFormat && noObject;
      case Kind::Char:
        return format.type() == QTextFormat::CharFormat &&
               (noObject || format.objectType() == QTextFormat::ImageObject);
      case Kind::List: return format.type() == QTextFormat::ListFormat && noObject;
      case Kind::Frame:
        return format.type() == QTextFormat::FrameFormat &&
               (noObject || format.objectType() == QTextFormat::NoObject);
      case Kind::Table:
        return format.type() == QTextFormat::FrameFormat &&
               format.objectType() == QTextFormat::TableObject;
    }
    return false;
  }

  static void CheckFont(const QFont& font) {
    if (font.pointSizeF() > native::kMaxFontSize || font.pixelSize() > native::kMaxFontSize)
      Corrupt();
  }

  // A fresh format of the kind, with the properties its constructor sets in the order Qt sets
  // them: Qt compares formats property by property in order, and its HTML writer tells a root
  // frame of its own by such a comparison.
  static QTextFormat Fresh(Kind kind) {
    switch (kind) {
      case Kind::Block: return QTextBlockFormat();
      case Kind::Char: return QTextCharFormat();
      case Kind::Cell: return QTextTableCellFormat();
      case Kind::List: return QTextListFormat();
      case Kind::Frame: return QTextFrameFormat();
      case Kind::Table: return QTextTableFormat();
    }
    return {};
  }

  QTextFormat ReadFormat(Kind kind) {
    qint32 type = 0;
    stream_ >> type;
    Check();
    QTextFormat read(type);
    const qint32 count = Count(5);
    std::vector<std::pair<int, QVariant>> properties;
    for (qint32 i = 0; i < count; ++i) {
      qint32 key = 0;
      stream_ >> key;
      const QVariant value = ReadValue();
      Check();
      if (IsStructural(key)) continue;
      if (!native::WithinLimits(key, value)) Corrupt();
      read.setProperty(key, value);
      properties.emplace_back(key, value);
    }
    if (!Fits(read, kind)) Corrupt();
    QTextFormat format = Fresh(kind);
    for (const auto& [key, value] : properties) format.setProperty(key, value);
    return format;
  }

  // Reads elements into the content the cursor stands in. The first block of the content and the
  // block after a table or frame already exist; every other block is started here.
  // In a table cell the first block's character format is the cell's own format (borders,
  // spans), already set; writing it again would drop the spans.
  void ReadContent(QTextCursor* cursor, int depth, bool inCell = false) {
    if (depth > native::kMaxNesting) Refuse(NestingLimitText());
    bool blockReady = true;
    bool cellStart = inCell;
    for (;;) {
      quint8 element = 0;
      stream_ >> element;
      Check();
      switch (element) {
        case kEndOfContent: return;
        case kBlock:
          ReadBlock(cursor, blockReady, cellStart);
          blockReady = false;
          cellStart = false;
          break;
        case kTable: ReadTable(cursor, depth); blockReady = true; break;
        case kFrame: ReadFrame(cursor, depth); blockReady = true; break;
        default: Corrupt();
      }
    }
  }

  void ReadBlock(QTextCursor* cursor, bool blockReady, bool cellStart) {
    const QTextBlockFormat blockFormat = ReadFormat(Kind::Block).toBlockFormat();
    const QTextCharFormat charFormat = ReadFormat(Kind::Char).toCharFormat();
    qint32 list = -1;
    stream_ >> list;
    Check();
    if (list < -1 || list >= qint32(lists_.size())) Corrupt();
    if (blockReady) {
      cursor->setBlockFormat(blockFormat);
      if (!cellStart) cursor->setBlockCharFormat(charFormat);
    } else {
      cursor->insertBlock(blockFormat, charFormat);
    }
    if (list >= 0) {
      if (!lists_[list])
        lists_[list] = cursor->createList(listFormats_[list]);
      else
        lists_[list]->add(cursor->block());
    }
    const qint32 fragments = Count(9);
    for (qint32 i = 0; i < fragments; ++i) {
      QString text;
      stream_ >> text;
      const QTextCharFormat format = ReadFormat(Kind::Char).toCharFormat();
      Check();
      // A run never holds a paragraph or frame break; one here would split the paragraph.
      for (const QChar c : text)
        if (c == QChar::ParagraphSeparator || c == u'\n' || c == u'\r' || c == QChar(0xfdd0) ||
            c == QChar(0xfdd1))
          Corrupt();
      cursor->insertText(text, format);
    }
  }

  void ReadTable(QTextCursor* cursor, int depth) {
    const QTextTableFormat format = ReadFormat(Kind::Table).toTableFormat();
    qint32 rows = 0, columns = 0;
    stream_ >> rows >> columns;
    Check();
    if (rows < 1 || columns < 1) Corrupt();
    if (!cells_.Take(rows, columns)) Refuse(TableLimitText(rows, columns));
    // Cells come in reading order, each once: a merged cell stands for all the cells it covers.
    const qint32 cells = Count(17);
    if (cells > qint64(rows) * columns) Corrupt();
    QTextTable* table = cursor->insertTable(rows, columns, format);
    if (!table) Corrupt();
    std::vector<bool> covered(size_t(rows) * columns, false);
    for (qint32 i = 0; i < cells; ++i) {
      qint32 row, column, rowSpan, columnSpan;
      stream_ >> row >> column >> rowSpan >> columnSpan;
      Check();
      if (row < 0 || column < 0 || rowSpan < 1 || columnSpan < 1 ||
          qint64(row) + rowSpan > rows || qint64(column) + columnSpan > columns)
        Corrupt();
      for (int r = row; r < row + rowSpan; ++r)
        for (int c = column; c < column + columnSpan; ++c) {
          if (covered[size_t(r) * columns + c]) Corrupt();
          covered[size_t(r) * columns + c] = true;
        }
      // The look first: setting a cell's format drops its spans, so merge after it.
      table->cellAt(row, column).setFormat(ReadFormat(Kind::Cell).toCharFormat());
      if (rowSpan > 1 || columnSpan > 1) table->mergeCells(row, column, rowSpan, columnSpan);
      QTextCursor inCell = table->cellAt(row, column).firstCursorPosition();
      ReadContent(&inCell, depth + 1, true);
    }
    cursor->setPosition(table->lastPosition() + 1);
  }

  void ReadFrame(QTextCursor* cursor, int depth) {
    const QTextFrameFormat format = ReadFormat(Kind::Frame).toFrameFormat();
    QTextFrame* frame = cursor->insertFrame(format);
    if (!frame) Corrupt();
    QTextCursor inFrame = frame->firstCursorPosition();
    ReadContent(&inFrame, depth + 1);
    cursor->setPosition(frame->lastPosition() + 1);
  }

  const QByteArray& bytes_;
  QDataStream stream_;
  QTextDocument* target_;
  QFont defaultFont_;
  QString title_;
  double indentWidth_ = 40;
  QTextFrameFormat rootFormat_;
  std::vector<std::pair<QString, QImage>> pictures_;
  qint64 picturePixels_ = 0;  // of all pictures so far
  std::vector<QTextListFormat> listFormats_;
  std::vector<QTextList*> lists_;
  CellBudget cells_;
};

std::set<QString> PictureNames(const QTextDocument* document) {
  std::set<QString> names;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isImageFormat()) names.insert(format.toImageFormat().name());
    }
  return names;
}

// Renames picture `from` to `to` in every run of `document`.
void RenamePicture(QTextDocument* document, const QString& from, const QString& to) {
  // Collect first, change after: changing a run's format rearranges the fragments.
  std::vector<std::pair<int, int>> runs;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (format.isImageFormat() && format.toImageFormat().name() == from)
        runs.emplace_back(fragment.position(), fragment.length());
    }
  for (const auto& [position, length] : runs) {
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    QTextImageFormat format = cursor.charFormat().toImageFormat();
    format.setName(to);
    cursor.setCharFormat(format);
  }
}

}  // namespace

QByteArray NativeMagic() { return QByteArrayLiteral("RVLSHDOC"); }

QByteArray WriteNative(const QTextDocument* document, const DocumentProperties& properties) {
  return Writer(document).Write(properties);
}

namespace {

void ReadInto(const QByteArray& bytes, QTextDocument* target, DocumentProperties* properties) {
  target->clear();
  Reader(bytes, target).Read(properties);
  target->clearUndoRedoStacks();
}

}  // namespace

void CheckNative(const QByteArray& bytes) {
  // Read into a scratch document that is never laid out (nothing asks it for a layout), and
  // never looks for pictures outside itself.
  class Scratch : public QTextDocument {
   protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
  } trial;
  ReadInto(bytes, &trial, nullptr);
}

void ReadCheckedNative(const QByteArray& bytes, QTextDocument* target,
                       DocumentProperties* properties) {
  ReadInto(bytes, target, properties);
}

void ReadNative(const QByteArray& bytes, QTextDocument* target, DocumentProperties* properties) {
  // A refused file leaves the target as it was: the file is read into a scratch document first.
  CheckNative(bytes);
  ReadCheckedNative(bytes, target, properties);
}

QByteArray WriteNativeFragment(const QTextDocument* document, const QTextCursor& cursor,
                               const StyleSheet& styles) {
  SafeTextDocument fragment;
  QTextCursor(&fragment).insertFragment(cursor.selection());
  for (const QString& name : PictureNames(&fragment)) {
    const QImage image = DocumentImage(document, name);
    if (!image.isNull()) fragment.addResource(QTextDocument::ImageResource, QUrl(name), image);
  }
  DocumentProperties properties;
  properties.styles = styles;
  return WriteNative(&fragment, properties);
}

bool ReadNativeFragment(const QByteArray& bytes, QTextDocument* fragment,
                        QTextDocument* destination) {
  try {
    ReadInto(bytes, fragment, nullptr);
  } catch (const DocumentError&) {
    return false;
  }
  for (const QString& name : PictureNames(fragment)) {
    const QImage image = DocumentImage(fragment, name);
    if (image.isNull()) continue;
    const QImage present = DocumentImage(destination, name);
    QString target = name;
    if (!present.isNull() && present != image) {
      target = QStringLiteral("picture-%1.png")
                   .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
      RenamePicture(fragment, name, target);
    }
    if (present.isNull() || target != name)
      destination->addResource(QTextDocument::ImageResource, QUrl(target), image);
  }
  return true;
}

// Writes native documents by hand, field by field, so that a test can build the files a damaged
// disk or a hostile sender would: wrong kinds of formats, numbers out of range, deep nesting.
// The layout follows what WriteNative writes; only the fields a test varies are parameters.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QTextFormat>
#include <functional>
#include <variant>
#include <vector>

#include "DocumentFormats.h"

namespace crafted {

// A QTextLength as its two fields, so that a kind outside the enumeration can be written.
struct Length {
  qint32 kind;
  double value;
};

// A list of strings that claims `count` items and holds none.
struct StringsClaim {
  quint32 count;
};

struct Property {
  int key;
  std::variant<bool, int, double, QString, Length, StringsClaim> value;
};
using Properties = std::vector<Property>;

struct Format {
  int type;
  Properties properties;
};

inline Format CharFormat(Properties p = {}) { return {QTextFormat::CharFormat, std::move(p)}; }
inline Format BlockFormat(Properties p = {}) { return {QTextFormat::BlockFormat, std::move(p)}; }
inline Format FrameFormat(Properties p = {}) { return {QTextFormat::FrameFormat, std::move(p)}; }
inline Format TableFormat(Properties p = {}) {
  p.push_back({QTextFormat::ObjectType, int(QTextFormat::TableObject)});
  return {QTextFormat::FrameFormat, std::move(p)};
}

class Writer {
 public:
  // The file header, page and root frame; `headerMm` is the page header distance.
  explicit Writer(std::vector<Format> lists = {}, double headerMm = 10) {
    s_.setVersion(QDataStream::Qt_6_4);
    s_.writeRawData(NativeMagic().constData(), int(NativeMagic().size()));
    s_ << quint32(1) << qint32(0) << qint32(0);  // version, no text styles, no paragraph styles
    s_ << qint32(QPageSize::A4) << 210.0 << 297.0 << qint32(QPageLayout::Portrait) << 20.0
       << 20.0 << 20.0 << 20.0 << headerMm << 10.0;
    s_ << QColor(Qt::white) << QStringLiteral("Sans Serif,12,-1,5,400,0,0,0,0,0,0,0,0,0,0,1")
       << QString() << 40.0;
    Put(FrameFormat());
    s_ << qint32(0) << qint32(lists.size());  // no pictures; the lists
    for (const Format& list : lists) Put(list);
  }

  // A paragraph of one run; `list` is the number of its list or -1.
  Writer& Paragraph(const QString& text, const Format& run = CharFormat(),
                    const Format& block = BlockFormat(), qint32 list = -1) {
    s_ << quint8(1);
    Put(block);
    Put(CharFormat());
    s_ << list << qint32(1) << text;
    Put(run);
    return *this;
  }

  struct Cell {
    qint32 row, column, rowSpan = 1, columnSpan = 1;
  };
  // A table with the given cells, each holding what `fill` writes.
  Writer& Table(const Format& format, qint32 rows, qint32 columns, const std::vector<Cell>& cells,
                const std::function<void(Writer&)>& fill = {}) {
    s_ << quint8(2);
    Put(format);
    s_ << rows << columns << qint32(cells.size());
    for (const Cell& c : cells) {
      s_ << c.row << c.column << c.rowSpan << c.columnSpan;
      Put(CharFormat());
      if (fill) fill(*this);
      End();
    }
    return *this;
  }

  // A table of `rows` x `columns` cells, each written once.
  Writer& Grid(qint32 rows, qint32 columns, const Format& format = TableFormat()) {
    std::vector<Cell> cells;
    for (qint32 r = 0; r < rows; ++r)
      for (qint32 c = 0; c < columns; ++c) cells.push_back({r, c});
    return Table(format, rows, columns, cells);
  }

  // `levels` tables, each in the one cell of the one before.
  Writer& Nested(int levels) {
    if (levels == 0) return Paragraph(QStringLiteral("дно"));
    return Table(TableFormat(), 1, 1, {{0, 0}}, [levels](Writer& w) { w.Nested(levels - 1); });
  }

  Writer& Frame(const Format& format, const std::function<void(Writer&)>& fill) {
    s_ << quint8(3);
    Put(format);
    fill(*this);
    return End();
  }

  Writer& End() {
    s_ << quint8(0);
    return *this;
  }

  // The finished file: the root frame's content ends and the end mark follows.
  QByteArray Bytes() {
    End();
    s_ << quint32(0x454e4421);
    return bytes_;
  }

 private:
  void Put(const Format& format) {
    s_ << qint32(format.type) << qint32(format.properties.size());
    for (const Property& p : format.properties) {
      s_ << qint32(p.key);
      std::visit([this](const auto& v) { PutValue(v); }, p.value);
    }
  }
  void PutValue(bool v) { s_ << quint8(1) << v; }
  void PutValue(int v) { s_ << quint8(2) << qint64(v); }
  void PutValue(double v) { s_ << quint8(3) << v; }
  void PutValue(const QString& v) { s_ << quint8(4) << v; }
  void PutValue(const Length& v) { s_ << quint8(8) << v.kind << v.value; }
  void PutValue(const StringsClaim& v) { s_ << quint8(10) << v.count; }

  QByteArray bytes_;
  QDataStream s_{&bytes_, QIODevice::WriteOnly};
};

}  // namespace crafted

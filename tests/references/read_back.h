// Small helpers of the reference tests: a plain document to write into and its read-back.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <ostream>
#include <vector>

#include "QtPrinters.h"
#include "RichDocument.h"

// Russian texts in test messages.
inline std::ostream& operator<<(std::ostream& os, const QString& text) { return os << text.toStdString(); }

// A QTextDocument with the report style sheet, written through RichDocument.
struct PlainReport {
  StyleSheet styles = StyleSheet::Standard();
  QTextDocument document;
  RichDocument rich{&document, &styles};
};

// Everything a reader sees, as one comparable list: each paragraph as "text|style|para", each
// table as its size followed by the texts of its cells, in document order.
inline QStringList Snapshot(const RichDocument& doc) {
  QStringList out;
  for (const RichParagraph& p : doc.Paragraphs())
    out << QStringLiteral("%1|%2|%3|%4").arg(p.text).arg(p.textStyle).arg(p.paraStyle).arg(p.tablesBefore);
  for (const RichTable& t : doc.Tables()) {
    out << QStringLiteral("table %1x%2").arg(t.Rows()).arg(t.Columns());
    for (int r = 0; r < t.Rows(); ++r)
      for (int c = 0; c < t.Columns(); ++c) out << t.CellText(r, c);
  }
  return out;
}

// The texts of the paragraphs.
inline QStringList Texts(const std::vector<RichParagraph>& paragraphs) {
  QStringList out;
  for (const RichParagraph& p : paragraphs) out << p.text;
  return out;
}

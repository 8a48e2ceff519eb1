// Readable gtest output for the Qt values the tool tests compare.
#pragma once

#include <QColor>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QColor& color, std::ostream* os) {
  *os << "rgb(" << color.red() << "," << color.green() << "," << color.blue() << ")";
}

// Readable gtest output for the Qt values tests compare: strings in quotes (Russian included),
// dates and times in ISO form, colours as rgb(r,g,b). Every test program gets this folder on its
// include path through rovalesh_test_main.
#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QTime>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QDate& date, std::ostream* os) { *os << date.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QTime& time, std::ostream* os) { *os << time.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QColor& color, std::ostream* os) {
  *os << "rgb(" << color.red() << "," << color.green() << "," << color.blue() << ")";
}

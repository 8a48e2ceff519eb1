// Random documents from a seed, for the round-trip tests of the document formats and for the
// fuzzers' seed files. The same seed always gives the same document.
#pragma once

#include <QColor>
#include <QString>
#include <QTextCursor>
#include <initializer_list>
#include <random>

class QTextDocument;
class QTextTable;

class DocumentGenerator {
 public:
  // What the documents hold. Editor: what the editor's commands make (character and paragraph
  // formats, lists nested with their start numbers, tables with looks, spans, fills, borders and
  // paddings, pictures, links, paragraph lines, tab stops, rules) in any text: Cyrillic, Latin,
  // digits, signs, tabs, line breaks. Everything: that, and whatever else a pasted page can
  // bring into a document (frames, tables of any format, every character and paragraph property).
  enum class Reach { Editor, Everything };

  explicit DocumentGenerator(unsigned seed, Reach reach = Reach::Editor) : random_(seed), reach_(reach) {}

  // Writes the document into the empty `document`.
  void Fill(QTextDocument* document);

 private:
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  QString Pick(std::initializer_list<const char*> words);
  // Draws in the order written: braces fix the order of evaluation, which a function call's
  // arguments lack (compilers differ, and so would the documents).
  QColor Colour() { return QColor{Int(0, 255), Int(0, 255), Int(0, 255)}; }
  bool Everything() const { return reach_ == Reach::Everything; }

  QString Words();
  QTextCharFormat Run();
  void AddExtras(QTextCharFormat* format);
  QTextBlockFormat Block();
  void AddExtras(QTextBlockFormat* format);
  void Paragraph(QTextCursor& cursor);
  void Picture(QTextCursor& cursor);
  void List(QTextCursor& cursor);
  void Table(QTextCursor& cursor, int depth);
  void CellLook(QTextTable* table, int row, int column);
  void PastedTable(QTextCursor& cursor, int depth);
  void Frame(QTextCursor& cursor, int depth);
  void Content(QTextCursor& cursor, int depth);

  std::mt19937 random_;
  Reach reach_;
  int pictures_ = 0;
  double dpi_ = 96;
};

// The document API every report, panel and the editor write through: paragraphs of numbered
// text styles, numbered hyperlinks, tables and pictures, appended to a QTextDocument.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <QTextTable>
#include <vector>

#include "RichStyles.h"
#include "RichTable.h"

// One run of text as read back: consecutive characters of one format.
struct RichRun {
  QString text;
  int textStyle = -1;  // -1: written without a style number (e.g. typed in by a user)
  int jumpId = -1;     // hyperlink number, -1 when the run is no hyperlink
};

// One paragraph as read back.
struct RichParagraph {
  QString text;             // the paragraph's text; a picture reads as U+FFFC
  int textStyle = -1;       // style of the first run; for an empty paragraph its block's style
  int paraStyle = -1;       // paragraph style number, -1 when none is recorded
  std::vector<RichRun> runs;
  int pictures = 0;         // pictures in the paragraph
  int tablesBefore = 0;     // tables of the same scope that come before this paragraph
};

// One hyperlink as read back.
struct RichJump {
  int id = -1;
  QString text;
  int textStyle = -1;
};

// Writes into a QTextDocument it does not own: the whole document or one table cell (a cell is a
// small document). Cheap to copy. The style sheet is not owned either and must outlive it.
//
// Writing model: Add appends text to the last paragraph, AddNL starts a new paragraph. A cleared
// document has no paragraph at all, so its first AddNL (or Add) makes the first paragraph
// instead of leaving an empty one above it; the same holds after a table and in a Clear()ed cell.
class RichDocument {
 public:
  // The whole document. A document that is still empty counts as cleared.
  RichDocument(QTextDocument* document, const StyleSheet* styles);

  // Removes everything (text, tables, pictures). Of a cell: empties the cell.
  void Clear();

  // Appends `text` in text style `textStyle` to the last paragraph (starting one in paragraph
  // style 0 when there is none). A style with the hyperlink flag makes the run a hyperlink with
  // the next jump number. Unknown style numbers throw std::out_of_range.
  void Add(const QString& text, int textStyle);
  // Starts a new paragraph in paragraph style `paraStyle` and writes `text` into it (may be "").
  void AddNL(const QString& text, int textStyle, int paraStyle);

  // Appends a table as a new item after the last paragraph; every cell starts with one empty
  // paragraph in styles 0/0. Throws std::invalid_argument for rows or columns < 1.
  RichTable AddTable(int rows, int columns, const TableLook& look = TableLook::Report());

  // Appends a picture as a new paragraph of its own in paragraph style `paraStyle`. The image
  // is stored inside the document (as a resource), so the document stands alone.
  void AddPicture(const QImage& image, int paraStyle);

  // Finishes the document after writing: numbers the hyperlinks 0, 1, 2... in document order
  // (cells written late get their right numbers here) and lays the document out.
  void Format();

  // Re-applies the looks of the style sheet to every run and paragraph by its style number,
  // e.g. after a view changed its sheet. Text and numbers stay as they are.
  void ApplyStyleSheet();

  // ---- Reading back (tests, exporters, navigation) ----

  // The paragraphs of this scope in order; paragraphs inside tables are not included (read them
  // through Tables()). The vacant block that follows a table is not a paragraph.
  std::vector<RichParagraph> Paragraphs() const;
  // The tables of this scope, in document order.
  std::vector<RichTable> Tables() const;
  // The hyperlinks of the whole document (cells included) in document order.
  std::vector<RichJump> Jumps() const;
  // Plain text of the scope: paragraphs joined with '\n' (tables are skipped).
  QString PlainText() const;

  QTextDocument* Document() const { return document_; }
  const StyleSheet* Styles() const { return styles_; }
  void SetStyles(const StyleSheet* styles) { styles_ = styles; }
  bool IsCell() const { return !cellTable_.isNull() || cellRow_ >= 0; }

 private:
  friend class RichTable;
  RichDocument(QTextTable* table, int row, int column, const StyleSheet* styles);

  // Range of document positions this scope covers, and whether it is still usable.
  int ScopeStart() const;
  int ScopeEnd() const;
  void CheckAlive() const;
  // Appends a run to the scope's last paragraph, which must exist.
  void InsertRun(const QString& text, int textStyle, bool hyperlink);

  QPointer<QTextDocument> document_;
  const StyleSheet* styles_ = nullptr;
  QPointer<QTextTable> cellTable_;  // set when this writes into a cell
  int cellRow_ = -1;
  int cellColumn_ = -1;
};

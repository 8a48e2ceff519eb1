// A read-only rich-text view that shows a RichDocument and reports clicks on its hyperlinks.
#pragma once

#include <QTextBrowser>

#include "RichDocument.h"
#include "RichStyles.h"

// Owns its QTextDocument and its style sheet (a copy of StyleSheet::Standard() at first).
// Links are never followed: a click on hyperlink n only emits jump(n). Copying (Ctrl+C and the
// context menu) goes through WriteClipboard, so it carries whatever the program's clipboard adds.
class RichView : public QTextBrowser {
  Q_OBJECT
 public:
  explicit RichView(QWidget* parent = nullptr);

  // The view's style sheet; change looks here before writing, or call ApplyStyleSheet after.
  StyleSheet& Styles() { return styles_; }
  const StyleSheet& Styles() const { return styles_; }

  // The writer for this view's document (the same calls as any RichDocument).
  RichDocument& Doc() { return doc_; }

  // Shortcuts to Doc(), so a view can be written like the document it shows.
  void Clear() { doc_.Clear(); }
  void Add(const QString& text, int textStyle) { doc_.Add(text, textStyle); }
  void AddNL(const QString& text, int textStyle, int paraStyle) {
    doc_.AddNL(text, textStyle, paraStyle);
  }
  RichTable AddTable(int rows, int columns, const TableLook& look = TableLook::Report()) {
    return doc_.AddTable(rows, columns, look);
  }
  void AddPicture(const QImage& image, int paraStyle) { doc_.AddPicture(image, paraStyle); }
  // Numbers the hyperlinks, lays the document out and scrolls back to the top.
  void Format();
  // Re-applies the view's style sheet to what is already written.
  void ApplyStyleSheet() { doc_.ApplyStyleSheet(); }

  // Copies the selection through WriteClipboard (nothing happens without a selection).
  void CopySelection();

  // Where the first character of hyperlink `id` is drawn, in viewport coordinates (for tests
  // and for keyboard navigation); an invalid rectangle when there is no such link.
  QRect JumpRect(int id) const;

 signals:
  // A hyperlink was clicked; `id` is its number in document order.
  void jump(int id);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  StyleSheet styles_;
  RichDocument doc_;
};

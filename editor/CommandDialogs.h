// The small dialogs of the editor's commands: character case and paste special, and the one
// place every command dialog is run through (tests answer them there without a modal loop).
#pragma once

#include <QDialog>
#include <QIcon>
#include <QStringList>
#include <functional>

#include "EditorOperations.h"
#include "PagedEditor.h"

class QButtonGroup;
class QListWidget;
class QMimeData;

// Runs `dialog` modally and returns its result (QDialog::Accepted or Rejected), or the answer set
// in DialogAnswers::commandDialog.
int RunCommandDialog(QDialog* dialog);

// Buttons "ОК" and "Отмена" at the bottom of `layout`, wired to `dialog`.
class QBoxLayout;
class QSpinBox;
class QDialogButtonBox;
QDialogButtonBox* AddOkCancel(QDialog* dialog, QBoxLayout* layout);
// A small sample of `color` for a colour button (black for an invalid colour).
QIcon Swatch(const QColor& color);

// "Регистр": the five ways of changing the case of the selected text.
class TCaseDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TCaseDialog(QWidget* parent);
  EditorOperations::TextCase Choice() const;
  void SetChoice(EditorOperations::TextCase kind);

 private:
  QButtonGroup* choices_ = nullptr;
};

// "Перейти": the number of the page to go to, 1 to `pages`, starting at `current`.
class TGoToPageDialog : public QDialog {
  Q_OBJECT
 public:
  TGoToPageDialog(QWidget* parent, int pages, int current);
  // The chosen page, from 0.
  int Page() const;

 private:
  QSpinBox* page_ = nullptr;
};

// One way of pasting what the clipboard holds.
struct PasteChoice {
  QString mimeType;
  QString caption;
};
// The ways `data` can be pasted, best first: our own fragment, formatted text (HTML), a picture,
// plain text. Empty when nothing in it can be pasted.
std::vector<PasteChoice> PasteChoices(const QMimeData* data);
// A copy of `data` holding only `mimeType` (a picture stays a picture).
QMimeData* OnlyFormat(const QMimeData* data, const QString& mimeType);

// "Специальная вставка": the list of the clipboard's forms to paste.
class TPasteSpecialDialog : public QDialog {
  Q_OBJECT
 public:
  TPasteSpecialDialog(QWidget* parent, std::vector<PasteChoice> choices);
  // The chosen form's MIME type.
  QString Choice() const;
  QListWidget* List() const { return list_; }

 private:
  std::vector<PasteChoice> choices_;
  QListWidget* list_ = nullptr;
};

// Every question the editor window puts to the user, in one place. A person gets the real dialog;
// tests and scripted runs set an answer here instead, and no modal loop waits for anybody. An
// empty member means: show the dialog.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class PagedEditor;
class QDialog;
class QPrinter;
class QWidget;
class TFPageProperty;
class TRedact;
enum class FileDialogKind : int;

struct DialogAnswers {
  // The file dialogs: the chosen path ("" for Cancel); `filter` is the chosen filter in and out.
  std::function<QString(TRedact*, FileDialogKind, const QString& filters, QString* filter)> chooseFile;
  // "Save the changes?" for a modified document: Save, Discard or Cancel.
  std::function<QMessageBox::StandardButton(TRedact*, PagedEditor*)> saveChanges;
  // "The formatting will be lost in plain text; save anyway?": true to go on.
  std::function<bool(TRedact*, PagedEditor*)> saveAsPlainText;
  // Information boxes of the commands (search results and the like).
  std::function<void(QWidget* parent, const QString& title, const QString& text)> notice;
  // The page setup dialog, filled in and accepted or rejected: QDialog::Accepted or Rejected.
  std::function<int(TFPageProperty*)> pageSetup;
  // The print dialog on `printer`: true when printing is confirmed.
  std::function<bool(QPrinter*)> printDialog;
  // Called on every printer before it prints (tests send it to a PDF file).
  std::function<void(QPrinter*)> preparePrinter;
  // The commands' own dialogs (case, paste special, fonts, paragraph, tables, pictures…).
  std::function<int(QDialog*)> commandDialog;
};

// The answers in force.
DialogAnswers& Answers();


// The dialogs of the font, paragraph and list commands. Each starts from the caret's format and
// gives back only what the user changed, so that a selection of mixed formats keeps whatever the
// dialog was not asked to change; OK checks the values first and reports a bad one in Russian,
// keeping the dialog open.
#pragma once

#include <QDialog>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>

#include "EditorOperations.h"
#include "PagedEditor.h"
#include "PaperPicture.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QToolButton;

// A dialog whose OK first asks Problem(): a problem is reported and the dialog stays open.
class TCheckedDialog : public QDialog {
  Q_OBJECT
 public:
  using QDialog::QDialog;
  // What is wrong with the values, in Russian; empty when they can be applied.
  virtual QString Problem() const = 0;
  void accept() override;
};

// "Шрифт": family, style, size, colour, effects and position; the advanced one adds character
// spacing, horizontal scale, vertical offset and kerning.
class TFontDialog : public TCheckedDialog {
  Q_OBJECT
 public:
  enum class Kind { Standard, Advanced };
  TFontDialog(QWidget* parent, Kind kind, const QTextCharFormat& current);

  // The properties the user changed, ready to merge into the selection.
  QTextCharFormat Changes() const;
  QString Problem() const override;
  QColor TextColor() const { return color_; }
  void SetTextColor(const QColor& color);

  QFontComboBox* Family = nullptr;
  QListWidget* Style = nullptr;  // regular, italic, bold, bold italic
  QComboBox* Size = nullptr;
  QToolButton* ColorButton = nullptr;
  QCheckBox* Underline = nullptr;
  QCheckBox* StrikeOut = nullptr;
  QCheckBox* Overline = nullptr;
  QCheckBox* AllCapitals = nullptr;
  QCheckBox* SmallCapitals = nullptr;
  QCheckBox* Superscript = nullptr;
  QCheckBox* Subscript = nullptr;
  // Advanced only (null in the standard dialog).
  QDoubleSpinBox* Spacing = nullptr;  // points between letters
  QSpinBox* Scale = nullptr;          // horizontal stretch, %
  QSpinBox* Offset = nullptr;         // baseline offset, % of the font's height
  QCheckBox* Kerning = nullptr;
  QLabel* Sample = nullptr;

 private:
  struct State {
    QString family;
    int style = 0;
    QString size;
    QColor color;
    bool underline = false, strikeOut = false, overline = false, allCapitals = false,
         smallCapitals = false, superscript = false, subscript = false, kerning = true;
    double spacing = 0;
    int scale = 100, offset = 0;
  };
  State Read() const;
  void Show(const State& state);
  void BuildFontPage(class QGridLayout* grid);
  void BuildAdvancedPage(class QGridLayout* grid);
  void UpdateSample();

  State initial_;
  QColor color_;
};

// "Абзац": alignment, indents in the editor's units, spacing before and after in points, line
// spacing.
class TParagraphDialog : public TCheckedDialog {
  Q_OBJECT
 public:
  TParagraphDialog(QWidget* parent, const PagedEditor* editor);

  QTextBlockFormat Changes() const;
  QString Problem() const override;

  QComboBox* Alignment = nullptr;
  QLineEdit* LeftIndent = nullptr;
  QLineEdit* RightIndent = nullptr;
  QLineEdit* FirstIndent = nullptr;
  QLineEdit* SpaceBefore = nullptr;
  QLineEdit* SpaceAfter = nullptr;
  QComboBox* LineSpacing = nullptr;  // in the order of EditorOperations::LineSpacing
  QLineEdit* LineValue = nullptr;    // points for "at least" and "exactly", a factor for "multiple"

 private:
  struct Values {
    double left = 0, right = 0, first = 0, before = 0, after = 0, line = 0;
  };
  // The fields' numbers in layout units (line: as the spacing kind takes it); false with the
  // problem when a field holds no number.
  bool ReadValues(Values* values, QString* problem) const;
  void UpdateLineValue();

  const PagedEditor* editor_;
  QTextBlockFormat initial_;
  QStringList initialTexts_;  // the fields as first shown: a field left alone changes nothing
};

// "Свойства документа": title, author and comments.
class TPropertiesDialog : public TCheckedDialog {
  Q_OBJECT
 public:
  TPropertiesDialog(QWidget* parent, const DocumentInfo& info);
  DocumentInfo Info() const;
  QString Problem() const override;

  QLineEdit* Title = nullptr;
  QLineEdit* Author = nullptr;
  class QPlainTextEdit* Comments = nullptr;
};

// "Фон": a picture on the paper of every page and how it covers the sheet.
class TBackgroundDialog : public TCheckedDialog {
  Q_OBJECT
 public:
  // `current`: the document's paper picture; without a new file it stays, with the new layout.
  TBackgroundDialog(QWidget* parent, const PaperPicture& current);
  // Reads the chosen file: a missing, unreadable or too large picture is the problem.
  QString Problem() const override;
  // The picture to put on the paper (null: none) and how.
  QImage Picture() const;
  PictureLayout Layout() const;

  class QRadioButton* NoPicture = nullptr;
  class QRadioButton* WithPicture = nullptr;
  QLineEdit* File = nullptr;
  QComboBox* Placement = nullptr;  // centred, tiled, stretched

 private:
  PaperPicture current_;
  mutable QImage read_;
  mutable QString readFrom_;
};

// "Маркеры и нумерация": the kind of list, its level and, for numbered lists, the first number.
class TBulletsDialog : public QDialog {
  Q_OBJECT
 public:
  // `current`: the caret paragraph's list format, or an undefined style outside a list.
  TBulletsDialog(QWidget* parent, const QTextListFormat& current);

  // The list format to give the selected paragraphs; style 0 takes them out of their list.
  QTextListFormat Choice() const;

  QListWidget* Styles = nullptr;
  QSpinBox* Level = nullptr;
  QSpinBox* Start = nullptr;  // the number of the first item, in digits
  QLabel* Sample = nullptr;   // the first items' markers as the list will show them

 private:
  void UpdateControls();
};

// The dialogs of the Insert menu: hyperlink, symbol and picture size.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QHBoxLayout;

// "Гиперссылка": the text shown and the address it leads to.
class THyperlinkDialog : public QDialog {
  Q_OBJECT
 public:
  THyperlinkDialog(QWidget* parent, const QString& text, const QString& address);
  QLineEdit* Text() const { return text_; }
  QLineEdit* Address() const { return address_; }
  void accept() override;

 private:
  QLineEdit* text_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLabel* warning_ = nullptr;
};

// A range of characters the symbol dialog offers.
struct SymbolBlock {
  const char* name;
  char32_t first, last;
};
// The ranges, Cyrillic first (with the combining marks the numerals use).
const std::vector<SymbolBlock>& SymbolBlocks();

// "Символ": a character map over the chosen font and range, with the symbols used last.
class TSymbolDialog : public QDialog {
  Q_OBJECT
 public:
  TSymbolDialog(QWidget* parent, const QString& family);
  QFontComboBox* Font() const { return font_; }
  QComboBox* Block() const { return block_; }
  QTableWidget* Map() const { return map_; }
  // The chosen character ("" while none is), and the font the user chose ("": the caret's stays).
  QString Symbol() const { return symbol_; }
  QString Family() const;
  void Choose(const QString& symbol);
  // The symbols inserted last, latest first (for the whole program run).
  static QStringList Recent();
  static void RememberRecent(const QString& symbol);

 private:
  void FillMap();
  void FillRecent();

  QFontComboBox* font_ = nullptr;
  QComboBox* block_ = nullptr;
  QTableWidget* map_ = nullptr;
  QHBoxLayout* recent_ = nullptr;
  QLabel* preview_ = nullptr;
  QLabel* code_ = nullptr;
  QString openedFamily_;  // the font the list showed at the start
  QString symbol_;
};

// "Размер рисунка": width and height in points of the screen, kept in proportion when asked.
class TPictureSizeDialog : public QDialog {
  Q_OBJECT
 public:
  TPictureSizeDialog(QWidget* parent, QSize natural, QSize initial);
  QSpinBox* Width() const { return width_; }
  QSpinBox* Height() const { return height_; }
  QCheckBox* KeepProportions() const { return keep_; }
  QSize Size() const;

 private:
  QSize natural_;
  QSpinBox* width_ = nullptr;
  QSpinBox* height_ = nullptr;
  QCheckBox* keep_ = nullptr;
  bool updating_ = false;
};

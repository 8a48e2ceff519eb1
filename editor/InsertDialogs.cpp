// The hyperlink, symbol and picture size dialogs of the Insert menu.
#include "InsertDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "CommandDialogs.h"
#include "SafeDocument.h"

// ---------------------------------------------------------------------------------------------
// Hyperlink

THyperlinkDialog::THyperlinkDialog(QWidget* parent, const QString& text, const QString& address)
    : QDialog(parent) {
  setObjectName(QStringLiteral("HyperlinkDialog"));
  setWindowTitle(QStringLiteral("Гиперссылка"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  text_ = new QLineEdit(text, this);
  text_->setObjectName(QStringLiteral("text"));
  address_ = new QLineEdit(address, this);
  address_->setObjectName(QStringLiteral("address"));
  address_->setPlaceholderText(QStringLiteral("https://… или mailto:…"));
  address_->setMinimumWidth(320);
  form->addRow(QStringLiteral("&Текст:"), text_);
  form->addRow(QStringLiteral("&Адрес:"), address_);
  layout->addLayout(form);
  auto* note = new QLabel(QStringLiteral("Ctrl+щелчок по ссылке открывает адреса http, https и mailto."), this);
  note->setWordWrap(true);
  layout->addWidget(note);
  // Hidden until accept finds a missing value.
  warning_ = new QLabel(this);
  warning_->setStyleSheet(QStringLiteral("color: #b00000"));
  warning_->hide();
  layout->addWidget(warning_);
  AddOkCancel(this, layout);
}

// Keeps the dialog open while the text is empty or the address is blank; a text of spaces passes.
// Focus goes to the text field when it is empty, otherwise to the address.
void THyperlinkDialog::accept() {
  if (text_->text().isEmpty() || address_->text().trimmed().isEmpty()) {
    warning_->setText(QStringLiteral("Введите и текст ссылки, и её адрес."));
    warning_->show();
    (text_->text().isEmpty() ? text_ : address_)->setFocus();
    return;
  }
  QDialog::accept();
}

// ---------------------------------------------------------------------------------------------
// Symbol

const std::vector<SymbolBlock>& SymbolBlocks() {
  // Built once on first use. The block combo lists these in this order and FillMap indexes the
  // table by the combo's current index, so the two must keep matching; first and last are both
  // inclusive.
  static const std::vector<SymbolBlock> blocks = {
      {"Кириллица (с титлами и знаками чисел)", 0x0400, 0x04FF},
      {"Кириллица: дополнение", 0x0500, 0x052F},
      {"Кириллица: расширение A (буквы над строкой)", 0x2DE0, 0x2DFF},
      {"Кириллица: расширение B", 0xA640, 0xA69F},
      {"Кириллица: расширение C", 0x1C80, 0x1C8F},
      {"Комбинируемые диакритические знаки", 0x0300, 0x036F},
      {"Основная латиница", 0x0020, 0x007E},
      {"Латиница-1: дополнение", 0x00A0, 0x00FF},
      {"Греческий", 0x0370, 0x03FF},
      {"Знаки пунктуации", 0x2000, 0x206F},
      {"Денежные знаки", 0x20A0, 0x20C0},
      {"Буквоподобные символы", 0x2100, 0x214F},
      {"Числовые формы", 0x2150, 0x218B},
      {"Стрелки", 0x2190, 0x21FF},
      {"Математические операторы", 0x2200, 0x22FF},
      {"Геометрические фигуры", 0x25A0, 0x25FF},
      {"Разные символы", 0x2600, 0x26FF},
  };
  return blocks;
}

namespace {

// Characters per map row; for example the range 0x1C80–0x1C8F has 16 characters and fills exactly
// one row.
constexpr int kMapColumns = 16;
// How many recently inserted symbols are kept.
constexpr int kRecentCount = 16;

// A function-local static: one list shared by every symbol dialog, living for the program run and
// never saved.
QStringList& RecentList() {
  static QStringList recent;
  return recent;
}

// How a character shows in the map: a combining mark on a dotted circle.
QString Shown(const QString& symbol) {
  // A non-spacing mark alone has nothing to sit on, so it is drawn after U+25CC; only the
  // displayed text changes, and the item's stored symbol stays the bare mark.
  if (!symbol.isEmpty() && QChar::category(symbol.toUcs4().value(0)) == QChar::Mark_NonSpacing)
    return QString(QChar(0x25CC)) + symbol;
  return symbol;
}

// "U+04FF".
QString Code(uint code) { return QStringLiteral("U+") + QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')); }

}  // namespace

QStringList TSymbolDialog::Recent() { return RecentList(); }

// removeAll followed by prepend moves a symbol that is already listed to the front, so there are
// no duplicates; the tail is then trimmed to kRecentCount.
void TSymbolDialog::RememberRecent(const QString& symbol) {
  QStringList& recent = RecentList();
  recent.removeAll(symbol);
  recent.prepend(symbol);
  while (recent.size() > kRecentCount) recent.removeLast();
}

TSymbolDialog::TSymbolDialog(QWidget* parent, const QString& family) : QDialog(parent) {
  setObjectName(QStringLiteral("SymbolDialog"));
  setWindowTitle(QStringLiteral("Символ"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  font_ = new QFontComboBox(this);
  font_->setObjectName(QStringLiteral("font"));
  // An empty family leaves the combo on its default font.
  if (!family.isEmpty()) font_->setCurrentFont(QFont(family));
  // Records what the combo actually shows, which may be a substitute for the requested family;
  // Family() compares against this, not against `family`.
  openedFamily_ = font_->currentFont().family();
  block_ = new QComboBox(this);
  block_->setObjectName(QStringLiteral("block"));
  for (const SymbolBlock& block : SymbolBlocks())
    block_->addItem(QStringLiteral("%1 (%2–%3)").arg(QString::fromUtf8(block.name), Code(block.first), Code(block.last)));
  form->addRow(QStringLiteral("&Шрифт:"), font_);
  form->addRow(QStringLiteral("&Набор:"), block_);
  layout->addLayout(form);
  map_ = new QTableWidget(this);
  map_->setObjectName(QStringLiteral("map"));
  map_->setColumnCount(kMapColumns);
  map_->horizontalHeader()->hide();
  map_->verticalHeader()->hide();
  map_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  map_->horizontalHeader()->setDefaultSectionSize(30);
  map_->verticalHeader()->setDefaultSectionSize(30);
  map_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  map_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Room for all 16 columns of 30 points plus a margin, and about eight rows.
  map_->setMinimumSize(kMapColumns * 30 + 24, 8 * 30 + 4);
  layout->addWidget(map_, 1);
  auto* recentRow = new QHBoxLayout;
  recentRow->addWidget(new QLabel(QStringLiteral("Последние:"), this));
  recent_ = new QHBoxLayout;
  recentRow->addLayout(recent_);
  recentRow->addStretch();
  layout->addLayout(recentRow);
  auto* chosenRow = new QHBoxLayout;
  preview_ = new QLabel(this);
  preview_->setMinimumSize(48, 48);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);
  code_ = new QLabel(this);
  chosenRow->addWidget(preview_);
  chosenRow->addWidget(code_, 1);
  layout->addLayout(chosenRow);
  AddOkCancel(this, layout);
  connect(font_, &QFontComboBox::currentFontChanged, this, [this] { FillMap(); });
  connect(block_, &QComboBox::currentIndexChanged, this, [this] { FillMap(); });
  // The item can be null, as when the map is cleared and refilled.
  connect(map_, &QTableWidget::currentItemChanged, this, [this](QTableWidgetItem* item) {
    if (item) Choose(item->data(Qt::UserRole).toString());
  });
  // A double-click both chooses the character and closes the dialog with OK.
  connect(map_, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem* item) {
    Choose(item->data(Qt::UserRole).toString());
    accept();
  });
  // symbol_ is still empty here, so no character is chosen until the user picks one.
  FillMap();
  FillRecent();
}

QString TSymbolDialog::Family() const {
  // The list shows an installed substitute of a font that is missing: unless the user picked
  // another font, the text keeps its own.
  const QString chosen = font_->currentFont().family();
  return chosen == openedFamily_ ? QString() : chosen;
}

void TSymbolDialog::FillMap() {
  // std::max turns a missing current index (-1) into the first block.
  const SymbolBlock& block = SymbolBlocks().at(std::max(0, block_->currentIndex()));
  // The range is inclusive: 0x0020–0x007E gives 95 characters, and (95 + 15) / 16 = 6 rows.
  const int count = int(block.last - block.first) + 1;
  // Deletes the previous block's items before the new ones are added.
  map_->clear();
  map_->setRowCount((count + kMapColumns - 1) / kMapColumns);
  QFont font = font_->currentFont();
  font.setPointSize(14);
  for (int i = 0; i < count; ++i) {
    const char32_t code = block.first + char32_t(i);
    const QString symbol = QString::fromUcs4(&code, 1);
    auto* item = new QTableWidgetItem(Shown(symbol));
    // Qt::UserRole holds the bare character that Choose and the insertion use; the displayed text
    // may carry the dotted circle.
    item->setData(Qt::UserRole, symbol);
    item->setFont(font);
    item->setTextAlignment(Qt::AlignCenter);
    item->setToolTip(Code(uint(code)));
    map_->setItem(i / kMapColumns, i % kMapColumns, item);
  }
  // Re-chooses the earlier character so the preview is redrawn in the new font, even when that
  // character is not in the new block; the map's selection is not restored.
  if (!symbol_.isEmpty()) Choose(symbol_);
}

// The buttons are built once, from the list as it stands when the dialog opens.
void TSymbolDialog::FillRecent() {
  for (const QString& symbol : Recent()) {
    auto* button = new QToolButton(this);
    button->setText(Shown(symbol));
    button->setToolTip(Code(symbol.toUcs4().value(0)));
    // Captures the symbol by value, so each button keeps its own character.
    connect(button, &QToolButton::clicked, this, [this, symbol] { Choose(symbol); });
    recent_->addWidget(button);
  }
}

// Any string is accepted, whether or not the map holds it; an empty symbol clears the code label.
void TSymbolDialog::Choose(const QString& symbol) {
  symbol_ = symbol;
  QFont font = font_->currentFont();
  font.setPointSize(24);
  preview_->setFont(font);
  preview_->setText(Shown(symbol));
  code_->setText(symbol.isEmpty() ? QString() : Code(symbol.toUcs4().value(0)));
}

// ---------------------------------------------------------------------------------------------
// Picture size

TPictureSizeDialog::TPictureSizeDialog(QWidget* parent, QSize natural, QSize initial)
    : QDialog(parent), natural_(natural.expandedTo(QSize(1, 1))) {
  // natural_ was raised to at least 1×1, so the proportion arithmetic in `follow` never divides by
  // zero.
  setObjectName(QStringLiteral("PictureSizeDialog"));
  setWindowTitle(QStringLiteral("Размер рисунка"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  width_ = new QSpinBox(this);
  width_->setObjectName(QStringLiteral("width"));
  height_ = new QSpinBox(this);
  height_->setObjectName(QStringLiteral("height"));
  for (QSpinBox* box : {width_, height_}) {
    // QSpinBox clamps an initial size outside 1–10000 into that range.
    box->setRange(1, 10000);
    box->setSuffix(QStringLiteral(" точек"));
  }
  // The initial values are set before the valueChanged connections below, so they do not recompute
  // each other.
  width_->setValue(initial.width());
  height_->setValue(initial.height());
  keep_ = new QCheckBox(QStringLiteral("Сохранять &пропорции"), this);
  keep_->setChecked(true);
  form->addRow(QStringLiteral("&Ширина:"), width_);
  form->addRow(QStringLiteral("&Высота:"), height_);
  form->addRow(QString(), keep_);
  layout->addWidget(new QLabel(QStringLiteral("Размер рисунка в файле: %1 × %2 точек.")
                                   .arg(natural_.width())
                                   .arg(natural_.height()),
                               this));
  layout->addLayout(form);
  AddOkCancel(this, layout);
  // updating_ stops the recursion: setting the other box emits valueChanged, which would call
  // follow again. For a natural 800×600 picture, typing a width of 400 gives lround(400 × 600 /
  // 800) = 300; std::max keeps a rounded 0 at 1.
  auto follow = [this](QSpinBox* changed) {
    if (updating_ || !keep_->isChecked()) return;
    updating_ = true;
    if (changed == width_)
      height_->setValue(std::max(1, int(std::lround(double(width_->value()) * natural_.height() / natural_.width()))));
    else
      width_->setValue(std::max(1, int(std::lround(double(height_->value()) * natural_.width() / natural_.height()))));
    updating_ = false;
  };
  connect(width_, &QSpinBox::valueChanged, this, [follow, this] { follow(width_); });
  connect(height_, &QSpinBox::valueChanged, this, [follow, this] { follow(height_); });
}

// Both boxes as they stand, whether or not the proportions were kept.
QSize TPictureSizeDialog::Size() const { return {width_->value(), height_->value()}; }

// The font, paragraph and bullets-and-numbering dialogs.
#include "FormatDialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "CommandDialogs.h"
#include "EditorOperations.h"
#include "Guard.h"
#include "ListMarkers.h"

// The OK path for every checked dialog runs the subclass's Problem(). A non-empty message is
// reported and the dialog stays open with the user's input intact; only an empty problem closes it
// as Accepted.
void TCheckedDialog::accept() {
  const QString problem = Problem();
  if (!problem.isEmpty()) {
    ReportError(this, problem);
    return;
  }
  QDialog::accept();
}

namespace {

QString NumberText(double value) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(std::nearbyint(value * 100) / 100, 'g', 15);
}

// The number typed in `field` in the user's notation; false with a Russian problem otherwise.
bool ReadNumber(const QLineEdit* field, const QString& what, double* value, QString* problem) {
  // Surrounding spaces are dropped first, so " 12 " parses as 12.
  const QString text = field->text().trimmed();
  bool ok = false;
  *value = QLocale().toDouble(text, &ok);
  // Infinity and NaN count as failures even when the locale parse succeeds. On failure *value may
  // still hold the parsed number, so callers must rely only on the return value.
  if (ok && std::isfinite(*value)) return true;
  *problem = QStringLiteral("%1: «%2» — не число.").arg(what, text);
  return false;
}

// Row order encodes the style as two bits: 2 for bold plus 1 for italic. The constructor builds
// the index the same way, and Changes and UpdateSample decode it with >= 2 and % 2. Reordering
// these names breaks all three.
const char* const kStyleNames[] = {"Обычный", "Курсив", "Полужирный", "Полужирный курсив"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Font

TFontDialog::TFontDialog(QWidget* parent, Kind kind, const QTextCharFormat& current)
    : TCheckedDialog(parent) {
  // The object name tells the two kinds apart, so each kind can be found by name.
  setObjectName(kind == Kind::Advanced ? QStringLiteral("FontDialogAdvanced")
                                       : QStringLiteral("FontDialogStandard"));
  setWindowTitle(QStringLiteral("Шрифт"));
  auto* layout = new QVBoxLayout(this);
  auto* fontPage = new QWidget(this);
  // The font page is always built. Only the advanced kind also builds the spacing page, and Read
  // and Show test Spacing to learn which kind exists.
  BuildFontPage(new QGridLayout(fontPage));
  if (kind == Kind::Advanced) {
    auto* tabs = new QTabWidget(this);
    tabs->addTab(fontPage, QStringLiteral("&Шрифт"));
    auto* spacingPage = new QWidget(tabs);
    BuildAdvancedPage(new QGridLayout(spacingPage));
    tabs->addTab(spacingPage, QStringLiteral("&Интервал и положение"));
    layout->addWidget(tabs);
  } else {
    layout->addWidget(fontPage);
  }
  auto* sampleBox = new QGroupBox(QStringLiteral("Образец"), this);
  auto* sampleLayout = new QVBoxLayout(sampleBox);
  // The sample is created after the pages have connected their signals. UpdateSample's null guard
  // makes any earlier signal a no-op.
  Sample = new QLabel(QStringLiteral("АаБбВвЯя AaBbYyZz 1234"), sampleBox);
  Sample->setAlignment(Qt::AlignCenter);
  Sample->setMinimumHeight(56);
  Sample->setAutoFillBackground(true);
  QPalette palette = Sample->palette();
  palette.setColor(QPalette::Window, Qt::white);
  Sample->setPalette(palette);
  sampleLayout->addWidget(Sample);
  layout->addWidget(sampleBox);
  AddOkCancel(this, layout);

  State state;
  const QStringList families = current.fontFamilies().toStringList();
  // An explicit family list takes precedence; otherwise the family of the format's resolved font
  // is used.
  state.family = families.isEmpty() ? current.font().family() : families.first();
  const bool bold = current.fontWeight() >= QFont::Bold;
  // Builds the style row from the bold and italic bits. For example, bold italic gives 2 + 1 = 3,
  // the last row.
  state.style = (bold ? 2 : 0) + (current.fontItalic() ? 1 : 0);
  // A format with no point size shows "10" rather than "0".
  state.size = current.fontPointSize() > 0 ? QLocale().toString(current.fontPointSize()) : QStringLiteral("10");
  // With no foreground brush the text color starts as black.
  state.color = current.foreground().style() != Qt::NoBrush ? current.foreground().color() : QColor(Qt::black);
  state.underline = current.fontUnderline();
  state.strikeOut = current.fontStrikeOut();
  state.overline = current.fontOverline();
  state.allCapitals = current.fontCapitalization() == QFont::AllUppercase;
  state.smallCapitals = current.fontCapitalization() == QFont::SmallCaps;
  state.superscript = current.verticalAlignment() == QTextCharFormat::AlignSuperScript;
  state.subscript = current.verticalAlignment() == QTextCharFormat::AlignSubScript;
  // A format that never set kerning counts as kerned, so the box starts checked.
  state.kerning = !current.hasProperty(QTextFormat::FontKerning) || current.fontKerning();
  // Only absolute letter spacing is shown. It is stored in layout pixels at 96 per inch and
  // displayed in points, so 4 px becomes 3 pt. Percentage spacing shows as 0.
  state.spacing = current.fontLetterSpacingType() == QFont::AbsoluteSpacing ? current.fontLetterSpacing() * 72 / 96 : 0;
  // A stretch of 0 means unset and is shown as 100 %.
  state.scale = current.fontStretch() > 0 ? current.fontStretch() : 100;
  // The spin box takes whole percents, so a fractional offset is rounded.
  state.offset = qRound(current.baselineOffset());
  Show(state);
  // The baseline is read back from the widgets rather than copied from state, so Changes compares
  // like with like. Spin box clamping, one-decimal spacing and the combo's family text are already
  // applied to both sides. For the standard kind, Read copies the four advanced fields from
  // initial_ itself, so they never differ and Changes never sets them.
  initial_ = Read();
}

void TFontDialog::BuildFontPage(QGridLayout* grid) {
  QWidget* page = grid->parentWidget();
  Family = new QFontComboBox(page);
  Family->setObjectName(QStringLiteral("Family"));
  Style = new QListWidget(page);
  Style->setObjectName(QStringLiteral("Style"));
  for (const char* name : kStyleNames) Style->addItem(QString::fromUtf8(name));
  // Sized to show exactly the four style rows, plus 6 pixels for the frame.
  Style->setFixedHeight(Style->sizeHintForRow(0) * 4 + 6);
  Size = new QComboBox(page);
  Size->setObjectName(QStringLiteral("Size"));
  Size->setEditable(true);
  // A typed size is kept only as edit text and is not added to the list. Problem validates it, and
  // Changes compares it as a string.
  Size->setInsertPolicy(QComboBox::NoInsert);
  for (int size : EditorOperations::kFontSizeSteps) Size->addItem(QString::number(size));
  ColorButton = new QToolButton(page);
  ColorButton->setObjectName(QStringLiteral("Color"));
  ColorButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ColorButton->setText(QStringLiteral("Выбрать..."));
  // Setting the buddy lets the label's & mnemonic move focus to its control.
  auto label = [page](const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text), page);
    l->setBuddy(buddy);
    return l;
  };
  grid->addWidget(label("&Шрифт:", Family), 0, 0);
  grid->addWidget(Family, 1, 0);
  grid->addWidget(label("&Начертание:", Style), 0, 1);
  grid->addWidget(Style, 1, 1, 2, 1);
  grid->addWidget(label("&Размер:", Size), 0, 2);
  grid->addWidget(Size, 1, 2);
  grid->addWidget(label("&Цвет текста:", ColorButton), 2, 0);
  grid->addWidget(ColorButton, 3, 0, Qt::AlignLeft);

  auto* effects = new QGroupBox(QStringLiteral("Видоизменение"), page);
  auto* effectsGrid = new QGridLayout(effects);
  auto check = [effects](const char* text) { return new QCheckBox(QString::fromUtf8(text), effects); };
  Underline = check("&Подчёркнутый");
  StrikeOut = check("&Зачёркнутый");
  Overline = check("На&дчёркнутый");
  AllCapitals = check("&Все прописные");
  SmallCapitals = check("&Малые прописные");
  Superscript = check("Надстр&очный");
  Subscript = check("Подстро&чный");
  const QCheckBox* order[] = {Underline, StrikeOut, Overline, AllCapitals, SmallCapitals, Superscript, Subscript};
  for (int i = 0; i < int(std::size(order)); ++i)
    effectsGrid->addWidget(const_cast<QCheckBox*>(order[i]), i % 4, i / 4);
  grid->addWidget(effects, 4, 0, 1, 3);

  // Capitals and the two positions exclude each other pairwise.
  connect(AllCapitals, &QCheckBox::toggled, this, [this](bool on) { if (on) SmallCapitals->setChecked(false); });
  // Unchecking one box of a pair leaves the other alone, so both may end up unchecked. Changes
  // then writes MixedCase or AlignNormal.
  connect(SmallCapitals, &QCheckBox::toggled, this, [this](bool on) { if (on) AllCapitals->setChecked(false); });
  connect(Superscript, &QCheckBox::toggled, this, [this](bool on) { if (on) Subscript->setChecked(false); });
  connect(Subscript, &QCheckBox::toggled, this, [this](bool on) { if (on) Superscript->setChecked(false); });
  // The picker starts from the current color_. Cancelling leaves the color and swatch unchanged.
  connect(ColorButton, &QToolButton::clicked, this, [this] {
    QColorDialog dialog(color_, this);
    dialog.setWindowTitle(QStringLiteral("Цвет текста"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (RunCommandDialog(&dialog) == QDialog::Accepted) SetTextColor(dialog.currentColor());
  });
  // Every visible control repaints the sample. The color does this through SetTextColor.
  auto update = [this] { UpdateSample(); };
  connect(Family, &QFontComboBox::currentTextChanged, this, update);
  connect(Style, &QListWidget::currentRowChanged, this, update);
  connect(Size, &QComboBox::currentTextChanged, this, update);
  for (QCheckBox* box : {Underline, StrikeOut, Overline, AllCapitals, SmallCapitals, Superscript, Subscript})
    connect(box, &QCheckBox::toggled, this, update);
}

void TFontDialog::BuildAdvancedPage(QGridLayout* grid) {
  QWidget* page = grid->parentWidget();
  Spacing = new QDoubleSpinBox(page);
  Spacing->setObjectName(QStringLiteral("Spacing"));
  // Spacing is in points, from -20 to 100, edited in half-point steps with one decimal. Values
  // outside this range from the document are clamped when shown.
  Spacing->setRange(-20, 100);
  Spacing->setSingleStep(0.5);
  Spacing->setDecimals(1);
  Scale = new QSpinBox(page);
  Scale->setObjectName(QStringLiteral("Scale"));
  // Horizontal scale in percent, from 10 to 400. This value feeds setFontStretch directly.
  Scale->setRange(10, 400);
  Scale->setSuffix(QStringLiteral(" %"));
  Offset = new QSpinBox(page);
  Offset->setObjectName(QStringLiteral("Offset"));
  // Vertical offset in percent, from -100 to 100. It goes to setBaselineOffset, which Qt treats as
  // a percentage of the font height.
  Offset->setRange(-100, 100);
  Offset->setSuffix(QStringLiteral(" %"));
  Kerning = new QCheckBox(QStringLiteral("&Кернинг: пары букв сближены, как задумал автор шрифта"), page);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Интервал между &знаками, пт:"), Spacing);
  form->addRow(QStringLiteral("&Масштаб по горизонтали:"), Scale);
  form->addRow(QStringLiteral("Смещение по &вертикали:"), Offset);
  form->addRow(Kerning);
  grid->addLayout(form, 0, 0);
  // The stretch row below the form keeps the controls at the top of the tab.
  grid->setRowStretch(1, 1);
  auto update = [this] { UpdateSample(); };
  connect(Spacing, &QDoubleSpinBox::valueChanged, this, update);
  connect(Scale, &QSpinBox::valueChanged, this, update);
  connect(Offset, &QSpinBox::valueChanged, this, update);
  connect(Kerning, &QCheckBox::toggled, this, update);
}

// This is the only place color_ changes. It keeps the swatch icon and the sample in step with the
// chosen color.
void TFontDialog::SetTextColor(const QColor& color) {
  color_ = color;
  ColorButton->setIcon(Swatch(color));
  UpdateSample();
}

TFontDialog::State TFontDialog::Read() const {
  State state;
  state.family = Family->currentText().trimmed();
  // With no row selected, currentRow is -1, which is read as regular style (row 0).
  state.style = std::max(0, Style->currentRow());
  state.size = Size->currentText().trimmed();
  state.color = color_;
  state.underline = Underline->isChecked();
  state.strikeOut = StrikeOut->isChecked();
  state.overline = Overline->isChecked();
  state.allCapitals = AllCapitals->isChecked();
  state.smallCapitals = SmallCapitals->isChecked();
  state.superscript = Superscript->isChecked();
  state.subscript = Subscript->isChecked();
  // Without the advanced page the four fields are copied from initial_, so they always match the
  // baseline.
  if (Spacing) {
    state.kerning = Kerning->isChecked();
    state.spacing = Spacing->value();
    state.scale = Scale->value();
    state.offset = Offset->value();
  } else {
    state.kerning = initial_.kerning;
    state.spacing = initial_.spacing;
    state.scale = initial_.scale;
    state.offset = initial_.offset;
  }
  return state;
}

void TFontDialog::Show(const State& state) {
  // setCurrentFont picks the closest installed font. If that does not match the document's family
  // name, the original name goes into the edit text. This way initial_ keeps the document's
  // family, and Problem accepts it unchanged even when it is not installed.
  Family->setCurrentFont(QFont(state.family));
  if (Family->currentText() != state.family) Family->setEditText(state.family);
  // Each setter below may fire signals that call UpdateSample. The guard there and the order of
  // construction make this harmless.
  Style->setCurrentRow(state.style);
  Size->setEditText(state.size);
  SetTextColor(state.color);
  Underline->setChecked(state.underline);
  StrikeOut->setChecked(state.strikeOut);
  Overline->setChecked(state.overline);
  AllCapitals->setChecked(state.allCapitals);
  SmallCapitals->setChecked(state.smallCapitals);
  Superscript->setChecked(state.superscript);
  Subscript->setChecked(state.subscript);
  if (Spacing) {
    Kerning->setChecked(state.kerning);
    Spacing->setValue(state.spacing);
    Scale->setValue(state.scale);
    Offset->setValue(state.offset);
  }
}

QString TFontDialog::Problem() const {
  const State state = Read();
  bool ok = false;
  // The size is parsed in the user's locale. Written this way, the range test below also rejects
  // NaN.
  const double size = QLocale().toDouble(state.size, &ok);
  if (!ok || !(size >= EditorOperations::kMinFontSize && size <= EditorOperations::kMaxFontSize))
    return QStringLiteral("Размер шрифта — число пунктов от 1 до 1638; «%1» не подходит.").arg(state.size);
  const QStringList known = QFontDatabase::families();
  // An unknown family is rejected only when the user changed it, and the comparison ignores case.
  // A document's missing font can therefore be kept.
  if (state.family != initial_.family && !known.contains(state.family, Qt::CaseInsensitive))
    return QStringLiteral("Шрифта «%1» нет в системе: выберите шрифт из списка.").arg(state.family);
  return {};
}

// The result holds only the properties that differ from the baseline. MergeCharFormat then leaves
// every other property of the selection alone, such as mixed sizes across it, and an untouched
// dialog yields an empty format.
QTextCharFormat TFontDialog::Changes() const {
  const State now = Read();
  const State& was = initial_;
  QTextCharFormat format;
  if (now.family != was.family) format.setFontFamilies({now.family});
  // A style change always writes both weight and italic. For example, going from bold italic (3)
  // to italic (1) sets Normal weight and italic true.
  if (now.style != was.style) {
    format.setFontWeight(now.style >= 2 ? QFont::Bold : QFont::Normal);
    format.setFontItalic(now.style % 2 == 1);
  }
  // The size is compared as text, so "10" retyped as "10,0" counts as a change and writes 10
  // again.
  if (now.size != was.size) format.setFontPointSize(QLocale().toDouble(now.size));
  if (now.color != was.color) format.setForeground(now.color);
  if (now.underline != was.underline) format.setFontUnderline(now.underline);
  if (now.strikeOut != was.strikeOut) format.setFontStrikeOut(now.strikeOut);
  if (now.overline != was.overline) format.setFontOverline(now.overline);
  // The two capital boxes map to one property. If only one of them changed, the whole value is
  // still rewritten.
  if (now.allCapitals != was.allCapitals || now.smallCapitals != was.smallCapitals)
    format.setFontCapitalization(now.allCapitals     ? QFont::AllUppercase
                                 : now.smallCapitals ? QFont::SmallCaps
                                                     : QFont::MixedCase);
  if (now.superscript != was.superscript || now.subscript != was.subscript)
    format.setVerticalAlignment(now.superscript ? QTextCharFormat::AlignSuperScript
                                : now.subscript ? QTextCharFormat::AlignSubScript
                                                : QTextCharFormat::AlignNormal);
  if (now.kerning != was.kerning) format.setFontKerning(now.kerning);
  // Example: 3 pt becomes 3 × 96 / 72 = 4 layout pixels, the inverse of the constructor's
  // conversion.
  if (now.spacing != was.spacing) {
    // Points become pixels of the layout's 96 dots per inch.
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(now.spacing * 96 / 72);
  }
  if (now.scale != was.scale) format.setFontStretch(now.scale);
  if (now.offset != was.offset) format.setBaselineOffset(now.offset);
  return format;
}

void TFontDialog::UpdateSample() {
  // Signals can arrive before every widget exists; until then the repaint is skipped.
  if (!Sample || !Family || !Style || !Size || !Underline) return;
  const State state = Read();
  QFont font(state.family);
  bool ok = false;
  const double size = QLocale().toDouble(state.size, &ok);
  // The preview limits itself to 1–72 pt and falls back to 10 for anything else. A 200 pt size is
  // therefore previewed at 10 pt and does not swell the dialog.
  font.setPointSizeF(ok && size >= 1 && size <= 72 ? size : 10);
  font.setBold(state.style >= 2);
  font.setItalic(state.style % 2 == 1);
  font.setUnderline(state.underline);
  font.setStrikeOut(state.strikeOut);
  font.setOverline(state.overline);
  font.setCapitalization(state.allCapitals ? QFont::AllUppercase
                         : state.smallCapitals ? QFont::SmallCaps : QFont::MixedCase);
  font.setKerning(state.kerning);
  // The sample uses the same points-to-pixels factor as Changes.
  font.setLetterSpacing(QFont::AbsoluteSpacing, state.spacing * 96 / 72);
  font.setStretch(state.scale);
  Sample->setFont(font);
  QPalette palette = Sample->palette();
  palette.setColor(QPalette::WindowText, state.color);
  Sample->setPalette(palette);
}

// ---------------------------------------------------------------------------------------------
// Paragraph

namespace {

// kAlignments and kAlignmentFlags are parallel: a combo row indexes both arrays.
const char* const kAlignments[] = {"По левому краю", "По центру", "По правому краю", "По ширине"};
const Qt::Alignment kAlignmentFlags[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
// Row order must follow EditorOperations::LineSpacing. The constructor uses the enum value as the
// row, and UpdateLineValue and Changes cast the row back to the enum.
const char* const kLineSpacings[] = {"Одинарный", "Полуторный", "Двойной", "Минимум", "Точно", "Множитель"};

// Center is tested first, then right, then justify. Any other value, including plain AlignLeft or
// no flag, maps to row 0.
int AlignmentIndex(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return 1;
  if (alignment & Qt::AlignRight) return 2;
  if (alignment & Qt::AlignJustify) return 3;
  return 0;
}

// The line spacing kind and value (points or a factor) a block format has.
std::pair<EditorOperations::LineSpacing, double> SpacingOf(const QTextBlockFormat& format, double dpi) {
  using L = EditorOperations::LineSpacing;
  // Proportional heights of exactly 100, 150 and 200 percent map to the three presets. Any other
  // value becomes a factor, so 115 gives Multiple 1.15.
  switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight: {
      const double height = format.lineHeight();
      if (height == 100) return {L::Single, 0};
      if (height == 150) return {L::OneAndHalf, 0};
      if (height == 200) return {L::Double, 0};
      return {L::Multiple, height / 100};
    }
    // Minimum and fixed heights are stored in layout pixels and shown in points. At 96 dpi, 16 px
    // shows as 12 pt.
    case QTextBlockFormat::MinimumHeight: return {L::AtLeast, format.lineHeight() * 72 / dpi};
    case QTextBlockFormat::FixedHeight: return {L::Exactly, format.lineHeight() * 72 / dpi};
    // Any other height type, or none, is shown as single spacing.
    default: return {L::Single, 0};
  }
}

}  // namespace

TParagraphDialog::TParagraphDialog(QWidget* parent, const PagedEditor* editor)
    : TCheckedDialog(parent), editor_(editor), initial_(editor->TextCursor().blockFormat()) {
  setObjectName(QStringLiteral("ParagraphDialog"));
  setWindowTitle(QStringLiteral("Абзац"));
  const double dpi = editor->Geometry().dpi;
  // perUnit is the number of layout pixels per unit of the editor's unit. Indents are divided by
  // it for display and multiplied by it in ReadValues.
  const double perUnit = MmToLayout(MmPerUnit(editor->Units()), dpi);
  static const char* const kUnitNames[] = {"дюйм.", "мм", "см", "пик.", "пикс.", "пт"};
  // The names are indexed by the unit's enum value, so their order must follow that enum.
  const QString unit = QString::fromUtf8(kUnitNames[int(editor->Units())]);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QFormLayout;
  Alignment = new QComboBox(this);
  for (const char* name : kAlignments) Alignment->addItem(QString::fromUtf8(name));
  top->addRow(QStringLiteral("&Выравнивание:"), Alignment);
  layout->addLayout(top);

  // Each numeric field starts from NumberText, in the same locale ReadNumber parses.
  auto field = [this](double value) {
    auto* edit = new QLineEdit(NumberText(value), this);
    edit->setMaximumWidth(90);
    return edit;
  };
  auto* indents = new QGroupBox(QStringLiteral("Отступы, %1").arg(unit), this);
  auto* indentForm = new QFormLayout(indents);
  LeftIndent = field(initial_.leftMargin() / perUnit);
  RightIndent = field(initial_.rightMargin() / perUnit);
  FirstIndent = field(initial_.textIndent() / perUnit);
  indentForm->addRow(QStringLiteral("С&лева:"), LeftIndent);
  indentForm->addRow(QStringLiteral("С&права:"), RightIndent);
  indentForm->addRow(QStringLiteral("Пе&рвая строка:"), FirstIndent);
  layout->addWidget(indents);

  auto* spacing = new QGroupBox(QStringLiteral("Интервалы"), this);
  auto* spacingForm = new QFormLayout(spacing);
  // Paragraph spacing is stored in layout pixels and shown in points.
  SpaceBefore = field(::SpaceBefore(initial_) * 72 / dpi);
  SpaceAfter = field(::SpaceAfter(initial_) * 72 / dpi);
  LineSpacing = new QComboBox(this);
  for (const char* name : kLineSpacings) LineSpacing->addItem(QString::fromUtf8(name));
  const auto [kind, value] = SpacingOf(initial_, dpi);
  LineSpacing->setCurrentIndex(int(kind));
  // Preset kinds carry 0 here. UpdateLineValue then disables the field, and any kind that takes a
  // value gets a default if this one is not positive.
  LineValue = field(value);
  spacingForm->addRow(QStringLiteral("П&еред, пт:"), SpaceBefore);
  spacingForm->addRow(QStringLiteral("П&осле, пт:"), SpaceAfter);
  spacingForm->addRow(QStringLiteral("&Междустрочный:"), LineSpacing);
  spacingForm->addRow(QStringLiteral("&Значение:"), LineValue);
  layout->addWidget(spacing);
  AddOkCancel(this, layout);

  Alignment->setCurrentIndex(AlignmentIndex(initial_.alignment()));
  connect(LineSpacing, &QComboBox::currentIndexChanged, this, [this] { UpdateLineValue(); });
  // Called once by hand because setting the index above happened before the connection.
  UpdateLineValue();
  // The snapshot is taken after UpdateLineValue, so a default it filled in does not count as an
  // edit. Changes relies on this order: indices 0–5 are the six fields as listed here, 6 is the
  // alignment row, and 7 is the line-spacing row.
  for (const QLineEdit* edit : {LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, LineValue})
    initialTexts_ << edit->text();
  initialTexts_ << QString::number(Alignment->currentIndex()) << QString::number(LineSpacing->currentIndex());
}

void TParagraphDialog::UpdateLineValue() {
  using L = EditorOperations::LineSpacing;
  const auto kind = L(LineSpacing->currentIndex());
  const bool takesValue = kind == L::AtLeast || kind == L::Exactly || kind == L::Multiple;
  LineValue->setEnabled(takesValue);
  // A default is written only when the text is empty, unparseable or not positive: 1.15 for a
  // factor, 12 for points. An existing positive number is kept, whatever kind it was typed for.
  if (takesValue && !(QLocale().toDouble(LineValue->text().trimmed()) > 0))
    LineValue->setText(NumberText(kind == L::Multiple ? 1.15 : 12));
}

bool TParagraphDialog::ReadValues(Values* v, QString* problem) const {
  const double dpi = editor_->Geometry().dpi;
  const double perUnit = MmToLayout(MmPerUnit(editor_->Units()), dpi);
  // Fields are read in order, and the first unreadable one supplies the problem message.
  if (!ReadNumber(LeftIndent, QStringLiteral("Отступ слева"), &v->left, problem) ||
      !ReadNumber(RightIndent, QStringLiteral("Отступ справа"), &v->right, problem) ||
      !ReadNumber(FirstIndent, QStringLiteral("Первая строка"), &v->first, problem) ||
      !ReadNumber(SpaceBefore, QStringLiteral("Интервал перед"), &v->before, problem) ||
      !ReadNumber(SpaceAfter, QStringLiteral("Интервал после"), &v->after, problem))
    return false;
  // A disabled line value is not read, so v->line is left untouched for preset kinds.
  if (LineValue->isEnabled() && !ReadNumber(LineValue, QStringLiteral("Междустрочный интервал"), &v->line, problem))
    return false;
  // Indents go from the user's unit to layout pixels. Spacings go from points to pixels: 12 pt at
  // 96 dpi becomes 16 px. The line value stays in points or as a factor because LineSpacingFormat
  // takes it raw.
  v->left *= perUnit;
  v->right *= perUnit;
  v->first *= perUnit;
  v->before *= dpi / 72;
  v->after *= dpi / 72;
  return true;
}

// Checks run in a fixed order and the first failing one supplies the only message shown.
QString TParagraphDialog::Problem() const {
  Values v;
  QString problem;
  if (!ReadValues(&v, &problem)) return problem;
  if (v.left < 0 || v.right < 0)
    return QStringLiteral("Отступы слева и справа не бывают отрицательными.");
  // The 1584 pt limit is converted to layout pixels because v already holds pixels.
  if (v.before < 0 || v.after < 0 || v.before > 1584 * editor_->Geometry().dpi / 72 ||
      v.after > 1584 * editor_->Geometry().dpi / 72)
    return QStringLiteral("Интервалы перед абзацем и после него — от 0 до 1584 пт.");
  // Whether the indents fit the page is decided by EditorOperations, based on the converted pixel
  // values.
  if (!editor_->Operations().IndentsFit(v.left, v.right, v.first))
    return QStringLiteral("Отступы не помещаются на странице: между ними должно остаться не меньше "
                          "1 см текста, и первая строка не может начаться левее поля.");
  using L = EditorOperations::LineSpacing;
  const auto kind = L(LineSpacing->currentIndex());
  // Only kinds that take a value are checked. Presets ignore v.line.
  if (kind == L::Multiple && !(v.line >= 0.25 && v.line <= 10))
    return QStringLiteral("Множитель междустрочного интервала — от 0,25 до 10.");
  if ((kind == L::AtLeast || kind == L::Exactly) && !(v.line >= 1 && v.line <= 1584))
    return QStringLiteral("Междустрочный интервал — от 1 до 1584 пт.");
  return {};
}

QTextBlockFormat TParagraphDialog::Changes() const {
  QTextBlockFormat format;
  Values v;
  QString problem;
  // An unreadable dialog yields an empty format. The caller reaches this only after Problem() has
  // come back empty.
  if (!ReadValues(&v, &problem)) return format;
  // Fields are compared by their text, not their value, so an untouched field is never rewritten.
  // For example, a stored 10.004 mm margin shown as "10" stays 10.004 unless that field is edited.
  auto changed = [this](int index, const QString& now) { return initialTexts_.value(index) != now; };
  if (changed(6, QString::number(Alignment->currentIndex())))
    format.setAlignment(kAlignmentFlags[std::clamp(Alignment->currentIndex(), 0, 3)]);
  if (changed(0, LeftIndent->text())) format.setLeftMargin(v.left);
  if (changed(1, RightIndent->text())) format.setRightMargin(v.right);
  if (changed(2, FirstIndent->text())) format.setTextIndent(v.first);
  if (changed(3, SpaceBefore->text())) format.setTopMargin(v.before);
  if (changed(4, SpaceAfter->text())) format.setBottomMargin(v.after);
  // A change to either the kind or the value rebuilds the line height through EditorOperations.
  // Only its height and type are copied into the result.
  if (changed(7, QString::number(LineSpacing->currentIndex())) || changed(5, LineValue->text())) {
    const QTextBlockFormat line =
        editor_->Operations().LineSpacingFormat(EditorOperations::LineSpacing(LineSpacing->currentIndex()), v.line);
    format.setLineHeight(line.lineHeight(), line.lineHeightType());
  }
  return format;
}

// ---------------------------------------------------------------------------------------------
// Background picture

TBackgroundDialog::TBackgroundDialog(QWidget* parent, const PaperPicture& current)
    : TCheckedDialog(parent), current_(current) {
  setObjectName(QStringLiteral("BackgroundDialog"));
  setWindowTitle(QStringLiteral("Фон"));
  auto* layout = new QVBoxLayout(this);
  NoPicture = new QRadioButton(QStringLiteral("&Без рисунка"), this);
  WithPicture = new QRadioButton(QStringLiteral("&Рисунок на бумаге всех страниц:"), this);
  layout->addWidget(NoPicture);
  layout->addWidget(WithPicture);
  auto* row = new QHBoxLayout;
  File = new QLineEdit(this);
  // An empty path means different things here: with an existing picture it keeps that picture, and
  // without one it is an error in Problem.
  File->setPlaceholderText(current.layout == PictureLayout::None ? QStringLiteral("файл рисунка")
                                                                 : QStringLiteral("прежний рисунок"));
  File->setMinimumWidth(280);
  auto* browse = new QPushButton(QStringLiteral("Об&зор..."), this);
  row->addWidget(File, 1);
  row->addWidget(browse);
  layout->addLayout(row);
  auto* form = new QFormLayout;
  Placement = new QComboBox(this);
  Placement->addItems({QStringLiteral("По центру"), QStringLiteral("Мозаикой"), QStringLiteral("Растянуть на лист")});
  form->addRow(QStringLiteral("&Расположение:"), Placement);
  layout->addLayout(form);
  AddOkCancel(this, layout);
  const bool has = current.layout != PictureLayout::None;
  (has ? WithPicture : NoPicture)->setChecked(true);
  // Layouts after None map to combo rows one below their enum value; Layout() adds the 1 back.
  // With no picture the combo starts at its first row.
  Placement->setCurrentIndex(has ? int(current.layout) - 1 : 0);
  // The file field and placement are usable only while the picture option is selected. The lambda
  // runs once now for the initial state.
  auto enable = [this] {
    File->setEnabled(WithPicture->isChecked());
    Placement->setEnabled(WithPicture->isChecked());
  };
  connect(WithPicture, &QRadioButton::toggled, this, enable);
  enable();
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Рисунок для фона"), QString(),
        QStringLiteral("Рисунки (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.svg);;Все файлы (*)"));
    // A cancelled file dialog returns an empty path and changes nothing. A chosen file also
    // selects the picture option.
    if (path.isEmpty()) return;
    File->setText(path);
    WithPicture->setChecked(true);
  });
}

QString TBackgroundDialog::Problem() const {
  if (!WithPicture->isChecked()) return {};
  const QString path = File->text().trimmed();
  // An empty path is accepted only when the document already has a picture, which is then kept.
  if (path.isEmpty())
    return current_.layout != PictureLayout::None ? QString() : QStringLiteral("Выберите файл рисунка для фона.");
  // The loaded image is cached under its path. accept, the caller's Problem() and Picture()
  // therefore read the file once. A failed read leaves read_ null, so the next call tries again.
  if (path == readFrom_ && !read_.isNull()) return {};
  readFrom_ = path;
  // ReadPaperPicture both fills read_ and returns the problem text, which is empty on success.
  return ReadPaperPicture(path, &read_);
}

QImage TBackgroundDialog::Picture() const {
  if (!WithPicture->isChecked()) return {};
  // An empty path returns the current picture, matching what Problem accepts.
  if (File->text().trimmed().isEmpty()) return current_.image;
  // This goes through Problem() so the file is loaded if it has not been yet. An unreadable file
  // yields a null image.
  return Problem().isEmpty() ? read_ : QImage();
}

PictureLayout TBackgroundDialog::Layout() const {
  // Combo rows 0–2 become the layouts after None.
  return WithPicture->isChecked() ? PictureLayout(Placement->currentIndex() + 1) : PictureLayout::None;
}

// ---------------------------------------------------------------------------------------------
// Document properties

TPropertiesDialog::TPropertiesDialog(QWidget* parent, const DocumentInfo& info) : TCheckedDialog(parent) {
  setObjectName(QStringLiteral("PropertiesDialog"));
  setWindowTitle(QStringLiteral("Свойства документа"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  Title = new QLineEdit(info.title, this);
  // Title and author are capped by the edit fields themselves. Comments have no such cap and are
  // checked in Problem instead.
  Title->setMaxLength(kMaxInfoLine);
  Author = new QLineEdit(info.author, this);
  Author->setMaxLength(kMaxInfoLine);
  Comments = new QPlainTextEdit(info.comments, this);
  // Tab moves focus to the next control instead of typing a tab character.
  Comments->setTabChangesFocus(true);
  form->addRow(QStringLiteral("&Название:"), Title);
  form->addRow(QStringLiteral("&Автор:"), Author);
  form->addRow(QStringLiteral("&Примечания:"), Comments);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("Свойства хранятся в файле документа и попадают в "
                                              "сведения о документе при экспорте в PDF, ODT и HTML."),
                               this));
  // Item 1 is the note label added just above, after the form at item 0.
  qobject_cast<QLabel*>(layout->itemAt(1)->widget())->setWordWrap(true);
  AddOkCancel(this, layout);
  resize(460, sizeHint().height());
}

DocumentInfo TPropertiesDialog::Info() const {
  // All three values are trimmed, so text made only of spaces becomes empty.
  return {Title->text().trimmed(), Author->text().trimmed(), Comments->toPlainText().trimmed()};
}

QString TPropertiesDialog::Problem() const {
  // The limit counts the untrimmed text, including leading and trailing whitespace.
  if (Comments->toPlainText().size() > kMaxInfoComments)
    return QStringLiteral("Примечания длиннее %1 знаков: сократите их.").arg(QLocale().toString(kMaxInfoComments));
  return {};
}

// ---------------------------------------------------------------------------------------------
// Bullets and numbering

namespace {

// One row of the list-style chooser: the caption shown, the Qt list style, and the number suffix.
// The suffix is empty for rows without numbers.
struct ListChoice {
  const char* caption;
  QTextListFormat::Style style;
  const char* suffix;
};

// Row 0 removes the list. Decimal appears twice and only its suffix tells the two rows apart,
// which is why the constructor matches on style and suffix together.
const ListChoice kListChoices[] = {
    {"Нет списка", QTextListFormat::ListStyleUndefined, ""},
    {"●  Маркеры-точки", QTextListFormat::ListDisc, ""},
    {"○  Маркеры-кружки", QTextListFormat::ListCircle, ""},
    {"■  Маркеры-квадраты", QTextListFormat::ListSquare, ""},
    {"1.  2.  3.", QTextListFormat::ListDecimal, "."},
    {"1)  2)  3)", QTextListFormat::ListDecimal, ")"},
    {"a)  b)  c)", QTextListFormat::ListLowerAlpha, ")"},
    {"A.  B.  C.", QTextListFormat::ListUpperAlpha, "."},
    {"i.  ii.  iii.", QTextListFormat::ListLowerRoman, "."},
    {"I.  II.  III.", QTextListFormat::ListUpperRoman, "."},
};

// Every style other than "no list" and the three bullet shapes counts as numbered, so it takes a
// suffix and a start number.
bool Numbered(QTextListFormat::Style style) {
  return style != QTextListFormat::ListStyleUndefined && style != QTextListFormat::ListDisc &&
         style != QTextListFormat::ListCircle && style != QTextListFormat::ListSquare;
}

}  // namespace

// Derives from QDialog, not TCheckedDialog. There is no Problem() check because the spin boxes
// already bound every value.
TBulletsDialog::TBulletsDialog(QWidget* parent, const QTextListFormat& current) : QDialog(parent) {
  setObjectName(QStringLiteral("BulletsDialog"));
  setWindowTitle(QStringLiteral("Маркеры и нумерация"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("&Вид списка:"), this));
  Styles = new QListWidget(this);
  for (const ListChoice& choice : kListChoices) Styles->addItem(QString::fromUtf8(choice.caption));
  // The list is tall enough to show every row without scrolling.
  Styles->setMinimumHeight(Styles->sizeHintForRow(0) * int(std::size(kListChoices)) + 6);
  qobject_cast<QLabel*>(layout->itemAt(0)->widget())->setBuddy(Styles);
  layout->addWidget(Styles);
  auto* form = new QFormLayout;
  Level = new QSpinBox(this);
  Level->setRange(1, 9);
  form->addRow(QStringLiteral("&Уровень:"), Level);
  Start = new QSpinBox(this);
  Start->setRange(kMinListStart, kMaxListStart);
  form->addRow(QStringLiteral("&Начать с:"), Start);
  Sample = new QLabel(this);
  Sample->setObjectName(QStringLiteral("ListSample"));
  form->addRow(QStringLiteral("Образец:"), Sample);
  layout->addLayout(form);
  AddOkCancel(this, layout);

  int row = 0;
  // An empty suffix is read as ".". The loop then takes the first row whose style matches and, for
  // numbered styles, whose suffix matches too. For example, decimal with ")" selects row 5. A
  // suffix no row has leaves row 0, as does no list at all.
  const QString suffix = current.numberSuffix().isEmpty() ? QStringLiteral(".") : current.numberSuffix();
  for (int i = 0; i < int(std::size(kListChoices)); ++i)
    if (kListChoices[i].style == current.style() &&
        (!Numbered(current.style()) || suffix == QString::fromUtf8(kListChoices[i].suffix))) {
      row = i;
      break;
    }
  Styles->setCurrentRow(row);
  // The level is clamped to 1–9, so an indent of 0 shows as level 1.
  Level->setValue(std::clamp(current.indent(), 1, 9));
  Start->setValue(ListStartOf(current));
  connect(Styles, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
  connect(Start, &QSpinBox::valueChanged, this, [this] { UpdateControls(); });
  // Called once so the enabled states and the sample match the initial row.
  UpdateControls();
}

void TBulletsDialog::UpdateControls() {
  // With no row selected, the controls follow row 0.
  const ListChoice& choice = kListChoices[std::max(0, Styles->currentRow())];
  Level->setEnabled(choice.style != QTextListFormat::ListStyleUndefined);
  Start->setEnabled(Numbered(choice.style));
  QStringList sample;
  if (Numbered(choice.style)) {
    // The sample shows three numbers counting up from the start value, each with the row's suffix,
    // then an ellipsis, all joined by two spaces. Bullet rows and "no list" leave the sample
    // empty.
    for (int number = Start->value(); number < Start->value() + 3; ++number)
      sample << ListNumberText(choice.style, number) + QString::fromUtf8(choice.suffix);
    sample << QStringLiteral("…");
  }
  Sample->setText(sample.join(QStringLiteral("  ")));
}

QTextListFormat TBulletsDialog::Choice() const {
  // The row is clamped to the table, so even a missing selection picks a valid row.
  const ListChoice& choice = kListChoices[std::clamp(Styles->currentRow(), 0, int(std::size(kListChoices)) - 1)];
  QTextListFormat format;
  format.setStyle(choice.style);
  // "No list" returns a format with only the undefined style set: no level, suffix or start.
  if (choice.style == QTextListFormat::ListStyleUndefined) return format;
  format.setIndent(Level->value());
  if (Numbered(choice.style)) {
    format.setNumberSuffix(QString::fromUtf8(choice.suffix));
    // Bullet styles get a level but no suffix or start number.
    SetListStart(&format, Start->value());
  }
  return format;
}

// The character case and paste special dialogs, and the runner of every command dialog.
#include "CommandDialogs.h"
#include "DialogAnswers.h"
#include "EditorOperations.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {


}  // namespace

// When DialogAnswers::commandDialog is set, it receives the dialog and its return value stands in
// for exec's, so no modal loop runs; otherwise exec blocks until the user closes the dialog.
int RunCommandDialog(QDialog* dialog) {
  const auto& answer = Answers().commandDialog;
  return answer ? answer(dialog) : dialog->exec();
}


// The pixmap is 28 by 14 pixels, filled with the colour or with black for an invalid one.
QIcon Swatch(const QColor& color) {
  QPixmap pixmap(28, 14);
  pixmap.fill(color.isValid() ? color : QColor(Qt::black));
  QPainter painter(&pixmap);
  painter.setPen(QColor(120, 120, 120));
  // The rectangle is shrunk by one pixel on the right and bottom so that the grey one-pixel frame
  // stays inside the pixmap.
  painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
  return QIcon(pixmap);
}

QDialogButtonBox* AddOkCancel(QDialog* dialog, QBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  // With these connections, OK makes exec, and so RunCommandDialog, return QDialog::Accepted, and
  // Cancel makes it return Rejected.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return buttons;
}

// ---------------------------------------------------------------------------------------------
// Character case

TCaseDialog::TCaseDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CaseDialog"));
  setWindowTitle(QStringLiteral("Регистр"));
  auto* layout = new QVBoxLayout(this);
  // A QButtonGroup is exclusive by default, so at most one case is checked; each button's id is
  // its TextCase value, which Choice turns back into the enum.
  choices_ = new QButtonGroup(this);
  const std::pair<EditorOperations::TextCase, const char*> items[] = {
      {EditorOperations::TextCase::Sentence, "Как в &предложениях"},
      {EditorOperations::TextCase::Lower, "все &строчные"},
      {EditorOperations::TextCase::Upper, "ВСЕ &ПРОПИСНЫЕ"},
      {EditorOperations::TextCase::TitleWords, "Начинать С &Прописных"},
      {EditorOperations::TextCase::Toggle, "иЗМЕНИТЬ &рЕГИСТР"},
  };
  for (const auto& [kind, caption] : items) {
    auto* button = new QRadioButton(QString::fromUtf8(caption), this);
    choices_->addButton(button, int(kind));
    layout->addWidget(button);
  }
  // Sentence case is checked at the start, so Choice has a checked button unless SetChoice is
  // given a kind with no button.
  SetChoice(EditorOperations::TextCase::Sentence);
  AddOkCancel(this, layout);
}

TGoToPageDialog::TGoToPageDialog(QWidget* parent, int pages, int current) : QDialog(parent) {
  setObjectName(QStringLiteral("GoToPageDialog"));
  setWindowTitle(QStringLiteral("Перейти"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  page_ = new QSpinBox(this);
  page_->setObjectName(QStringLiteral("page"));
  // The lower bound is kept at 1 and the upper at least 1, even for zero pages; setValue clamps
  // `current` into that range, so 0 with 10 pages shows 1.
  page_->setRange(1, std::max(1, pages));
  page_->setValue(current);
  form->addRow(QStringLiteral("Номер страницы (1–%1):").arg(pages), page_);
  layout->addLayout(form);
  AddOkCancel(this, layout);
}

// The spin box counts from 1 and callers count from 0: page 3 shown gives 2.
int TGoToPageDialog::Page() const { return page_->value() - 1; }

EditorOperations::TextCase TCaseDialog::Choice() const {
  // checkedId is -1 when no button is checked; max(0, …) turns that into the TextCase whose value
  // is 0.
  return EditorOperations::TextCase(std::max(0, choices_->checkedId()));
}

// Finds the radio button registered under kind's value in the constructor.
void TCaseDialog::SetChoice(EditorOperations::TextCase kind) { choices_->button(int(kind))->setChecked(true); }

// ---------------------------------------------------------------------------------------------
// Paste special

std::vector<PasteChoice> PasteChoices(const QMimeData* data) {
  std::vector<PasteChoice> choices;
  // No clipboard data gives an empty list: nothing to paste.
  if (!data) return choices;
  const std::pair<QString, const char*> forms[] = {
      {PagedEditor::FragmentMimeType(), "Документ Ровалеш (всё оформление)"},
      {QStringLiteral("text/html"), "Текст в формате HTML"},
  };
  // The order of these checks is the order of the list, and the dialog preselects its first entry.
  for (const auto& [type, caption] : forms)
    if (data->hasFormat(type)) choices.push_back({type, QString::fromUtf8(caption)});
  // A picture is offered as image/png whatever image form the clipboard holds; OnlyFormat rebuilds
  // it from imageData.
  if (data->hasImage()) choices.push_back({QStringLiteral("image/png"), QStringLiteral("Рисунок")});
  if (data->hasText())
    choices.push_back({QStringLiteral("text/plain"), QStringLiteral("Текст без форматирования")});
  return choices;
}

QMimeData* OnlyFormat(const QMimeData* data, const QString& mimeType) {
  auto* copy = new QMimeData;
  // Pictures and plain text go through Qt's image and text accessors; any other type is copied as
  // the raw bytes of that format. The new object has no parent, so the caller has to dispose of
  // it.
  if (mimeType == QLatin1String("image/png"))
    copy->setImageData(data->imageData());
  else if (mimeType == QLatin1String("text/plain"))
    copy->setText(data->text());
  else
    copy->setData(mimeType, data->data(mimeType));
  return copy;
}

TPasteSpecialDialog::TPasteSpecialDialog(QWidget* parent, std::vector<PasteChoice> choices)
    : QDialog(parent), choices_(std::move(choices)) {
  setObjectName(QStringLiteral("PasteSpecialDialog"));
  setWindowTitle(QStringLiteral("Специальная вставка"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("&Вставить как:"), this);
  layout->addWidget(label);
  list_ = new QListWidget(this);
  label->setBuddy(list_);
  // Captions are added in choices_ order, so list row i stands for choices_[i].
  for (const PasteChoice& choice : choices_) list_->addItem(choice.caption);
  // The best form is preselected; with no choices there is no current row and Choice returns an
  // empty string.
  list_->setCurrentRow(0);
  layout->addWidget(list_);
  // A double-click accepts at once, as OK does.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  AddOkCancel(this, layout);
  resize(340, 220);
}

QString TPasteSpecialDialog::Choice() const {
  const int row = list_->currentRow();
  // currentRow is -1 when nothing is selected; that, or any row past choices_, gives an empty MIME
  // type.
  return row >= 0 && row < int(choices_.size()) ? choices_[row].mimeType : QString();
}

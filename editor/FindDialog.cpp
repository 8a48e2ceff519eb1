// The find and replace dialog of the editor.
#include "FindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fdFind"));
  auto* layout = new QHBoxLayout(this);
  auto* fields = new QVBoxLayout;
  auto* form = new QFormLayout;
  findEdit = new QLineEdit(this);
  form->addRow(QStringLiteral("&Найти:"), findEdit);
  replaceRow_ = new QLabel(QStringLiteral("Заменить &на:"), this);
  replaceEdit = new QLineEdit(this);
  // replaceRow_ is kept as a QWidget so that Shape can hide it, so it is cast back here; the buddy
  // makes the "&на" mnemonic move the focus to replaceEdit.
  static_cast<QLabel*>(replaceRow_)->setBuddy(replaceEdit);
  form->addRow(replaceRow_, replaceEdit);
  fields->addLayout(form);

  auto* options = new QHBoxLayout;
  auto* checks = new QVBoxLayout;
  matchCase = new QCheckBox(QStringLiteral("С учётом &регистра"), this);
  wholeWord = new QCheckBox(QStringLiteral("Только слово &целиком"), this);
  checks->addWidget(matchCase);
  checks->addWidget(wholeWord);
  checks->addStretch();
  options->addLayout(checks);
  auto* direction = new QGroupBox(QStringLiteral("Направление"), this);
  auto* directionLayout = new QVBoxLayout(direction);
  up = new QRadioButton(QStringLiteral("&Вверх"), direction);
  down = new QRadioButton(QStringLiteral("В&низ"), direction);
  // Down is the starting direction, so Request() reports backward as false until Up is chosen.
  down->setChecked(true);
  directionLayout->addWidget(up);
  directionLayout->addWidget(down);
  options->addWidget(direction);
  fields->addLayout(options);
  layout->addLayout(fields, 1);

  auto* buttons = new QVBoxLayout;
  findNext = new QPushButton(QStringLiteral("Найти &далее"), this);
  // Being the default button, Find next runs when Enter is pressed in the fields.
  findNext->setDefault(true);
  replaceOne = new QPushButton(QStringLiteral("&Заменить"), this);
  replaceAll = new QPushButton(QStringLiteral("Заменить &все"), this);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  for (QPushButton* button : {findNext, replaceOne, replaceAll, cancel}) buttons->addWidget(button);
  buttons->addStretch();
  layout->addLayout(buttons);

  connect(findNext, &QPushButton::clicked, this, &TFindDialog::findNextClicked);
  connect(replaceOne, &QPushButton::clicked, this, &TFindDialog::replaceClicked);
  connect(replaceAll, &QPushButton::clicked, this, &TFindDialog::replaceAllClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The three action buttons are usable only while the find text is non-empty. It runs once right
  // away because textChanged does not fire for the initial empty text.
  auto enable = [this] {
    const bool any = !findEdit->text().isEmpty();
    findNext->setEnabled(any);
    replaceOne->setEnabled(any);
    replaceAll->setEnabled(any);
  };
  connect(findEdit, &QLineEdit::textChanged, this, enable);
  enable();
  // The dialog starts in the find shape, with the replacement row and buttons hidden.
  Shape(false);
}

// Shows or hides the replacement label, field and both replace buttons together, and records the
// shape for IsReplace. adjustSize then refits the window to the rows that remain visible.
void TFindDialog::Shape(bool replace) {
  replace_ = replace;
  setWindowTitle(replace ? QStringLiteral("Заменить") : QStringLiteral("Найти"));
  replaceRow_->setVisible(replace);
  replaceEdit->setVisible(replace);
  replaceOne->setVisible(replace);
  replaceAll->setVisible(replace);
  adjustSize();
}

void TFindDialog::OpenFind() {
  Shape(false);
  show();
  raise();
  activateWindow();
  findEdit->setFocus();
  // Selecting the current search text lets new typing replace it at once.
  findEdit->selectAll();
}

void TFindDialog::OpenReplace() {
  Shape(true);
  show();
  raise();
  activateWindow();
  findEdit->setFocus();
  findEdit->selectAll();
}

SearchRequest TFindDialog::Request() const {
  SearchRequest request;
  request.text = findEdit->text();
  request.matchCase = matchCase->isChecked();
  request.wholeWord = wholeWord->isChecked();
  // Up and Down share the group box, so exactly one is checked and Up alone decides the direction.
  request.backward = up->isChecked();
  return request;
}

void TFindDialog::SetSearchText(const QString& text) { findEdit->setText(text); }
QString TFindDialog::ReplaceText() const { return replaceEdit->text(); }
// Checking one radio button unchecks the other, since both are auto-exclusive children of the same
// group box.
void TFindDialog::SetBackward(bool backward) { (backward ? up : down)->setChecked(true); }

// The time field of the main window.
#include "TimeField.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>

TimeField::TimeField(QWidget* parent) : QTimeEdit(parent) {
  setCurrentSectionIndex(0);
  lineEdit()->installEventFilter(this);
}

QTime TimeField::ParseTime(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
  const QRegularExpressionMatch m = pattern.match(text);
  if (!m.hasMatch()) return {};
  const int seconds = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  return QTime(m.captured(1).toInt(), m.captured(2).toInt(), seconds);  // invalid when out of range
}

void TimeField::SelectSection(int index) {
  if (index < 0 || index >= sectionCount()) return;
  setCurrentSectionIndex(index);
  setSelectedSection(sectionAt(index));
}

bool TimeField::PasteTime() {
  const QTime time = ParseTime(QApplication::clipboard()->text());
  if (!time.isValid()) return false;
  setTime(time);
  SelectSection(0);
  return true;
}

void TimeField::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    if (!PasteTime()) QApplication::beep();
    return;
  }
  const bool plain = !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
  if (plain && event->key() == Qt::Key_Home && !(event->modifiers() & Qt::ShiftModifier)) {
    SelectSection(0);
    return;
  }
  if (plain && event->key() == Qt::Key_End && !(event->modifiers() & Qt::ShiftModifier)) {
    SelectSection(sectionCount() - 1);
    return;
  }
  // Two digits fill a part and move on to the next by themselves: the separator typed after
  // them must not move on once more.
  const QString typed = event->text();
  if (typed == QStringLiteral(":") && advanced_) {
    advanced_ = false;
    return;
  }
  const int before = currentSectionIndex();
  QTimeEdit::keyPressEvent(event);
  advanced_ = typed.size() == 1 && typed.at(0).isDigit() && currentSectionIndex() != before;
}

bool TimeField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
    // After the editor has put the cursor where the click fell (and made that part current).
    QTimer::singleShot(0, this, [this] { SelectSection(currentSectionIndex()); });
  }
  return QTimeEdit::eventFilter(watched, event);
}

// The time field: a QTimeEdit that takes a time the way people type it. A click selects the part
// (hours, minutes, seconds) under the pointer and Home and End select the first and the last part,
// so what is typed replaces the part instead of being squeezed in beside it; a whole time typed
// over the hours ("20:30:00") runs on from part to part; a pasted time ("20:30", "7:05:09")
// replaces the whole field.
#pragma once

#include <QTimeEdit>

class TimeField : public QTimeEdit {
  Q_OBJECT
 public:
  explicit TimeField(QWidget* parent = nullptr);

  // Reads "H:mm", "H:mm:ss" (hours may have two digits), spaces around allowed; invalid otherwise.
  static QTime ParseTime(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectSection(int index);
  // Takes the clipboard's text as the time; false when it is no time.
  bool PasteTime();

  bool advanced_ = false;  // the last key was a digit that filled its part and moved on
};

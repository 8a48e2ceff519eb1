// What the three tool windows share: the dialog that keeps its moment, the picture control that
// shows a QImage, and the frame of a fixed-size dialog centred on the main window.
#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QWidget>
#include <functional>

#include "work.h"

class QShowEvent;

// A picture control of fixed size: the owner paints on Canvas() and calls update(); the control
// shows the image as it stands, so what is tested and saved is exactly what is seen.
class CanvasImage : public QWidget {
  Q_OBJECT
 public:
  CanvasImage(QSize size, QWidget* parent = nullptr);

  QImage& Canvas() { return image_; }
  const QImage& Canvas() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

// A tool window opened modally for one moment: it keeps the moment its next show draws.
class MomentDialog : public QDialog {
 public:
  using QDialog::QDialog;

  void SetMoment(const TSlavDateTime& moment) { moment_ = moment; }
  const TSlavDateTime& Moment() const { return moment_; }
  // Shows the window modally for `moment`; returns when the user closes it.
  int ShowModal(const TSlavDateTime& moment) {
    SetMoment(moment);
    return exec();
  }

 private:
  TSlavDateTime moment_{};
};

// A dialog border with system menu and minimise box, a client area of fixed size and the small
// font the controls were laid out for.
void SetDialogFrame(QDialog* dialog, QSize client);

// What a tool window does each time it is shown by the program (not when the window manager
// restores it): it centres itself on the main window, on screen, and draws the current moment
// with `fill`, whose errors are reported like those of any other handler.
void OnToolWindowShown(QDialog* window, QShowEvent* event, const std::function<void()>& fill);

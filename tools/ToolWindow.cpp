// The picture control and the dialog frame of the tool windows.
#include "ToolWindow.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

#include "Guard.h"
#include "ToolPictures.h"
#include "WindowPlacement.h"

CanvasImage::CanvasImage(QSize size, QWidget* parent) : QWidget(parent), image_(NewPicture(size)) {
  setFixedSize(size);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void SetDialogFrame(QDialog* dialog, QSize client) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint);
  dialog->setFixedSize(client);
  // The controls were laid out for a small 11-pixel sans-serif; a larger desktop font would
  // push the legends past the window's edge.
  dialog->setFont(CanvasFont());
  dialog->setSizeGripEnabled(false);
}

void OnToolWindowShown(QDialog* window, QShowEvent* event, const std::function<void()>& fill) {
  if (event->spontaneous()) return;
  CentreWindow(window, window->parentWidget());
  Guard(window, fill);
}

// Showing the errors that reach the GUI boundary.
#include "Guard.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <utility>

namespace {
ErrorReporter& CurrentReporter() {
  static ErrorReporter reporter;
  return reporter;
}

QString ApplicationTitle() {
  const QString display = QGuiApplication::applicationDisplayName();
  return display.isEmpty() ? QCoreApplication::applicationName() : display;
}
}  // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
  return std::exchange(CurrentReporter(), std::move(reporter));
}

void ReportError(QWidget* parent, const QString& message) {
  if (const ErrorReporter& reporter = CurrentReporter()) {
    reporter(parent, ApplicationTitle(), message);
    return;
  }
  // A message for a window not shown yet (a file named on the command line that the editor could
  // not open) goes over the window the user sees, not into the corner of the screen.
  QWidget* owner = parent && parent->window()->isVisible() ? parent : QApplication::activeWindow();
  if (!owner) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto shown = std::find_if(windows.begin(), windows.end(), [](const QWidget* w) {
      return w->isVisible() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip);
    });
    if (shown != windows.end()) owner = *shown;
  }
  QMessageBox::warning(owner, ApplicationTitle(), message);
}

QString ErrorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

QString UnknownErrorText() { return QStringLiteral("Непредвиденная ошибка."); }

// The offscreen Qt application of rovalesh-cli.
#include "gui_app.h"

#include <QApplication>
#include <QLocale>
#include <memory>

#include "ProgramFiles.h"
#include "output.h"

namespace {
std::unique_ptr<QApplication>& OwnApplication() {
  static std::unique_ptr<QApplication> app;
  return app;
}

// Qt's own notes (a missing runtime folder, font fallbacks) are no business of a command-line
// user, whose standard error carries only our one-line messages.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "Qt: %s\n", qUtf8Printable(message));
}
}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  // The command line never opens a window: lay out and paint without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtMessages);
  static int argc = 1;
  static char name[] = "rovalesh-cli";
  static char* argv[] = {name, nullptr};
  OwnApplication() = std::make_unique<QApplication>(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  RegisterPrivateFonts();
}

void ReleaseGuiApplication() { OwnApplication().reset(); }

std::optional<int> StartDocumentCommand(std::string_view command, bool help, const std::string& error,
                                        const std::function<void(std::FILE*)>& printUsage, std::FILE* out,
                                        std::FILE* err) {
  if (help) {
    printUsage(out);
    return 0;
  }
  if (!error.empty()) return CliFail(err, command, error);
  EnsureGuiApplication();
  return std::nullopt;
}

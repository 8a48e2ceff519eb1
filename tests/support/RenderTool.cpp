/*
 * Bases are built before members, so OffscreenUnlessDisplay picks the platform before app starts;
 * the constructor then sets the locale and makes the output folder.
 */
#include "RenderTool.h"

#include <QLocale>

namespace render_tool_detail {
OffscreenUnlessDisplay::OffscreenUnlessDisplay() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}
}  // namespace render_tool_detail

RenderTool::RenderTool(int& argc, char** argv)
    : app(argc, argv), out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath()) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  QDir().mkpath(out.path());
}

// The start every render tool shares (a program that draws windows and documents into a folder for
// looking at them): the offscreen platform unless a display is asked for, the Russian locale the
// program runs with, and the output folder named by the first argument (the current folder without
// one), made when it is missing.
#pragma once

#include <QApplication>
#include <QDir>

namespace render_tool_detail {
// Chooses the platform before the application starts.
struct OffscreenUnlessDisplay {
  OffscreenUnlessDisplay();
};
}  // namespace render_tool_detail

class RenderTool : private render_tool_detail::OffscreenUnlessDisplay {
 public:
  RenderTool(int& argc, char** argv);

  QApplication app;
  const QDir out;
};

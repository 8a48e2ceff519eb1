// The program-wide door to the system clipboard.
#include "ClipboardHook.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <utility>

namespace {
// A function-local static: one writer for the whole program, built on first use and empty until
// SetClipboardWriter sets one.
ClipboardWriter& CurrentWriter() {
  static ClipboardWriter writer;
  return writer;
}
}  // namespace

void SetClipboardWriter(ClipboardWriter writer) { CurrentWriter() = std::move(writer); }

void WriteClipboard(QMimeData* data) {
  if (!data) return;
  // An empty writer tests false, and Qt's clipboard then takes the data.
  if (const ClipboardWriter& writer = CurrentWriter())
    writer(data);
  else
    QGuiApplication::clipboard()->setMimeData(data);
}

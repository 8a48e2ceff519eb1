// The RTF reader takes any bytes: it refuses them with a message or gives a document that lays
// out, and what we write of that document reads back with the same text.
#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "DocumentFormats.h"
#include "RtfFormat.h"
#include "SafeDocument.h"

namespace {

// Reads `bytes`, lays the document out, writes it and reads that back; aborts when our own
// output is refused or reads back with other text.
void Check(const QByteArray& bytes);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(*argc, *argv);  // lives as long as the process
  // The first layout loads the font database; that time is not the first input's.
  Check("{\\rtf1 warm-up\\par}");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  return 0;
}

namespace {

void Check(const QByteArray& bytes) {
  SafeTextDocument document;
  DocumentProperties properties;
  try {
    ReadRtf(bytes, &document, &properties);
  } catch (const DocumentError&) {
    return;
  }
  document.setPageSize(QSizeF(595, 842));
  (void)document.documentLayout()->documentSize();
  const QByteArray saved = WriteRtf(&document, properties);
  SafeTextDocument again;
  DocumentProperties againProperties;
  try {
    ReadRtf(saved, &again, &againProperties);
  } catch (const DocumentError& error) {
    std::fprintf(stderr, "what we wrote was refused: %s\n", error.what());
    std::abort();
  }
  if (again.toPlainText() != document.toPlainText()) {
    std::fprintf(stderr, "what we wrote read back with other text\n");
    std::abort();
  }
}

}  // namespace

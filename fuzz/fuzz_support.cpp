/*
 * Starts the offscreen Qt application and checks that a native save survives reading back: a
 * refusal by the writer ends the check quietly, while a refused read or a second save that differs
 * aborts the process.
 */
#include "fuzz_support.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "DocumentFormats.h"
#include "SafeDocument.h"

void StartFuzzApplication() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps references to argc and argv, so they are static and outlive it.
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  // Because the pointer is static, a second call does not create a second application.
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}

void LayOut(QTextDocument* document) {
  document->setPageSize(QSizeF(595, 842));
  (void)document->documentLayout()->documentSize();
}

void CheckSavedReadsBack(const QTextDocument* document, const DocumentProperties& properties) {
  QByteArray saved;
  try {
    saved = WriteNative(document, properties);
  } catch (const DocumentError&) {
    return;  // beyond a limit, and said so
  }
  SafeTextDocument again;
  DocumentProperties againProperties;
  try {
    ReadNative(saved, &again, &againProperties);
  } catch (const DocumentError& error) {
    std::fprintf(stderr, "a saved document was refused: %s\n", error.what());
    std::abort();
  }
  // Equal bytes from the two saves mean that reading loses nothing the writer keeps.
  if (WriteNative(&again, againProperties) != saved) {
    std::fprintf(stderr, "a saved document read back different\n");
    std::abort();
  }
}

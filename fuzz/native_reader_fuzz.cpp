// The native reader takes any bytes: it refuses them with a message or gives a document that
// lays out and, saved again, reads back equal.
#include <QByteArray>

#include "DocumentFormats.h"
#include "fuzz_support.h"
#include "SafeDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  SafeTextDocument document;
  DocumentProperties properties;
  try {
    ReadNative(bytes, &document, &properties);
  } catch (const DocumentError&) {
    return 0;
  }
  LayOut(&document);
  CheckSavedReadsBack(&document, properties);
  return 0;
}

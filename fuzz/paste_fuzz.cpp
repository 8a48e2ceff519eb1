// A paste from the clipboard: our own fragment format (bytes that start with the native magic)
// or HTML from another program (its lists keeping their start numbers). Either lands in a
// document that lays out and reads back equal.
#include <QByteArray>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include "DocumentFormats.h"
#include "fuzz_support.h"
#include "HtmlListStarts.h"
#include "SafeDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  SafeTextDocument destination;
  QTextCursor cursor(&destination);
  cursor.insertText(QStringLiteral("до вставки "));
  if (bytes.startsWith(NativeMagic())) {
    SafeTextDocument fragment;
    if (!ReadNativeFragment(bytes, &fragment, &destination)) return 0;
    cursor.insertFragment(QTextDocumentFragment(&fragment));
  } else {
    InsertHtmlKeepingListStarts(&cursor, QString::fromUtf8(bytes));
  }
  LayOut(&destination);
  CheckSavedReadsBack(&destination, DocumentProperties());
  return 0;
}

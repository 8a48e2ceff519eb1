// Plain text files: any bytes decode or are refused with a message; what decodes encodes again,
// and the Unicode form of it decodes back to the same text.
#include <QByteArray>
#include <cstdio>
#include <cstdlib>

#include "DocumentFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const DocumentFormat hint = data[0] & 1 ? DocumentFormat::TextAnsi : DocumentFormat::TextUnicode;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  DocumentFormat detected = hint;
  QString text;
  try {
    text = DecodeText(bytes, hint, &detected);
  } catch (const DocumentError&) {
    return 0;
  }
  bool lossy = false;
  (void)EncodeText(text, DocumentFormat::TextAnsi, &lossy);
  // Line ends are written as CR LF; the text itself must come back.
  QString lines = text;
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
  const QByteArray unicode = EncodeText(lines, DocumentFormat::TextUnicode, &lossy);
  QString back = DecodeText(unicode, DocumentFormat::TextUnicode, &detected);
  back.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (back != lines) {
    std::fprintf(stderr, "Unicode text did not read back\n");
    std::abort();
  }
  return 0;
}

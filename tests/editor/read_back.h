// Reading bytes the editor wrote, in the native format or RTF, into a document of their own.
#pragma once

#include <QByteArray>
#include <QTextDocument>

#include "DocumentFormats.h"
#include "RtfFormat.h"

inline void ReadBack(const QByteArray& bytes, DocumentFormat format, QTextDocument* target) {
  DocumentProperties properties;
  if (format == DocumentFormat::Native)
    ReadNative(bytes, target, &properties);
  else
    ReadRtf(bytes, target, &properties);
}

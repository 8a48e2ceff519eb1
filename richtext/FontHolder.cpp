#include "FontHolder.h"

#include <QtGui/private/qtextdocument_p.h>
#include <QtGui/private/qtextformat_p.h>

#include <QFontMetricsF>
#include <QTextDocument>
#include <QTextFormat>

void FontHolder::Hold(const QTextDocument* document, const QPaintDevice* device) {
  const QTextFormatCollection* formats = QTextDocumentPrivate::get(document)->formatCollection();
  if (device != device_) {
    fonts_.clear();
    formats_ = 0;
    device_ = device;
  }
  for (; formats_ < formats->numFormats(); ++formats_) {
    const QTextFormat format = formats->format(formats_);
    if (!format.isCharFormat()) continue;
    // The font as Qt's text engine makes it of the format: for the paint device, and two thirds
    // as large for raised and lowered text.
    const QTextCharFormat character = format.toCharFormat();
    QFont font = device_ ? QFont(character.font(), device_) : character.font();
    HoldFont(font);
    const QTextCharFormat::VerticalAlignment align = character.verticalAlignment();
    if (align != QTextCharFormat::AlignSuperScript && align != QTextCharFormat::AlignSubScript) continue;
    if (font.pointSize() != -1)
      font.setPointSize(font.pointSize() * 2 / 3);
    else
      font.setPixelSize(font.pixelSize() * 2 / 3);
    HoldFont(font);
  }
}

void FontHolder::HoldFont(const QFont& font) {
  const QString key = font.key();
  if (fonts_.contains(key)) return;
  QFontMetricsF(font, device_).height();  // loads the font's engines
  fonts_.insert(key, font);
}

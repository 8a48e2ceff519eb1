// Keeps alive the fonts a document's text uses, for as long as its layout lives.
//
// Qt 6.4 empties its font cache in the middle of laying out a line once the cache holds 256 font
// engines, and frees the engines that only the cache holds, the engine of the line's previous
// piece included, which the line then reads. A document of many fonts (sizes, styles, scripts and
// the fallback fonts of emoji) gets there. A QFont of each font the text uses, loaded for the
// layout's paint device, keeps that font's engines alive.
#pragma once

#include <QFont>
#include <QHash>
#include <QString>

class QPaintDevice;
class QTextDocument;

class FontHolder {
 public:
  // Holds the fonts of the character formats `document` gained since the last call (all of them
  // when `device`, the layout's paint device, changed). Cheap when there are no new formats.
  void Hold(const QTextDocument* document, const QPaintDevice* device);

 private:
  void HoldFont(const QFont& font);

  QHash<QString, QFont> fonts_;  // by key
  int formats_ = 0;              // formats looked at
  const QPaintDevice* device_ = nullptr;
};

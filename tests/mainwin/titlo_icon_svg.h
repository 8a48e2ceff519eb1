// The ribbon icon of the numeral window: a numeral letter under its titlo, cut from the outlines
// of the program's own numeral font, written as a small SVG.
#pragma once

#include <QString>

// The SVG text of the icon, made from the font file at `fontPath`; an empty string when the font
// cannot be loaded. The outlines are placed by their bounding boxes, so the side bearings of the
// font do not move them.
QString TitloIconSvg(const QString& fontPath);

// Unit `texts`: the section writers that append interpretations of CurrentMoment to a rich-text
// document, and the interpretation tables they read.
#pragma once

#include "RichDocument.h"
#include "TextTables.h"

// Appends the birth-time section of CurrentMoment: the quarter of the month, the day of the
// quarter, the hour and the part of the hour, each under its caption (eleven paragraphs).
void WriteBirthTime(RichDocument& document);

// Appends the heading "k name" and the essence of summer k = Krugolet of CurrentMoment, brought
// into 1..144 (two paragraphs).
void WriteSummerEssence(RichDocument& document);

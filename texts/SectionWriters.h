// The section writers that append the interpretations of a moment to a rich-text document, and
// the interpretation tables they read. Every writer is given the moment it interprets.
#pragma once

#include <functional>

#include "InterpretationTables.h"
#include "RichDocument.h"
#include "work.h"

// Appends the birth-time section of `moment`: the quarter of the month, the day of the
// quarter, the hour and the part of the hour, each under its caption (eleven paragraphs).
void WriteBirthTime(RichDocument& document, const TSlavDateTime& moment);

// Appends the heading "k name" and the essence of summer k = `krugolet` brought into 1..144 (two
// paragraphs).
void WriteSummerEssence(RichDocument& document, std::int32_t krugolet);
// The same for the summer of `moment` (its Krugolet).
void WriteSummerEssence(RichDocument& document, const TSlavDateTime& moment);

// Where the sections below send their heading so that the window showing them can take it as its
// caption (the main window points it at the information window). This unit knows no window; with
// no sink set, or an empty one, the heading is only written into the document.
using SectionCaptionSink = std::function<void(const QString& heading)>;
void SetSectionCaptionSink(SectionCaptionSink sink);

// Each of these five sends its heading to the caption sink, then appends the heading (text style
// 2, paragraph style 1) and its body paragraphs (text style 0, paragraph style 0).
//
// "Эмоциональная основа. Цифра N значит.." with N = CifraZhizni as stored; the entry of CifraZhizni
// brought into 1..9.
void WriteEmotionalBasis(RichDocument& document, const TSlavDateTime& moment);
// "Духовная основа. Цифра N значит.." with N = OberegZhizni; the entry of OberegZhizni in 1..9.
void WriteSpiritualBasis(RichDocument& document, const TSlavDateTime& moment);
// "<hall name>. Свойства зала." and the paragraphs of the hall of the moment (FindChertog). A
// moment with no hall throws std::out_of_range before anything is written.
void WriteHallProperties(RichDocument& document, const TSlavDateTime& moment);
// "Бог-покровитель дня недели <patron>" and the paragraphs of DenNedeli; a day outside 1..9
// throws std::out_of_range before anything is written.
void WriteWeekdayPatron(RichDocument& document, const TSlavDateTime& moment);
// "Свойства чертога.<chertog name>", the shared paragraphs of the chertog's pair, one empty
// paragraph and the chertog's own paragraph; a moment with no chertog throws std::out_of_range.
void WriteChertogProperties(RichDocument& document, const TSlavDateTime& moment);

// Appends the line of the Slavic hour (SlavChas brought into 1..16) in text style 0 to the end of
// the document's last paragraph, then one empty paragraph. The caption sink is not called.
void WriteHourName(RichDocument& document, const TSlavDateTime& moment);

// The seventeen labelled lines of the result panel, shared by the main window and the command line.
#pragma once

#include <string>

#include "work.h"

// Text styles of the panel's values, numbered as in the program's standard style sheet (the core
// knows no Qt; the main window checks the numbers against the sheet's names).
constexpr int kPanelValueStyle = 1;  // the heading look
constexpr int kPanelLinkStyle = 4;   // the first hyperlink look

struct PanelLine {
    std::string label;  // ends with ": "
    std::string value;
    int valueStyle = kPanelValueStyle;  // kPanelLinkStyle for a value that is a hyperlink
    int jump = -1;       // hyperlink number of the value, -1 when it is not a link
};

constexpr int PanelLineCount = 17;

// Line `index` (1..17) of the panel for a moment, its chertog and hall value, and the reference
// day. Throws the table's range error for a position outside a table, so a caller writing line by
// line keeps the lines before the failing one.
PanelLine ResultPanelLine(int index, const TSlavDateTime& m, std::int32_t chertog, long double hall,
                          const TSlavDateTime& today);

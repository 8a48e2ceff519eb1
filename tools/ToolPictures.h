// The pictures of the life activity chart and of the biorhythms, painted with QPainter on a
// QImage so that a window can show them and the command line can save them. No widgets here.
#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QSize>

class QPainter;

#include "NumerologyMath.h"
#include "work.h"

// The size of each picture as its window shows it.
inline constexpr QSize LifeActivityPictureSize{512, 329};
inline constexpr QSize BiorhythmPictureSize{512, 384};

// Pen colour of each curve: red, blue, fuchsia, teal.
QColor ActivityCurveColor(ActivityCurve curve);
// Pen colour of each rhythm: red, blue, green, purple, maroon.
QColor BiorhythmColor(Biorhythm rhythm);
// The colour of the 16-year grid and the level lines: the grey Windows gives its
// application-workspace system colour, so the secondary grid recedes behind the 12-year one.
QColor AppWorkspaceColor();
// The font the pictures write their year and day labels in (a small sans-serif, 11 pixels).
QFont CanvasFont();

// A white RGB image of the given size, ready to be drawn on.
QImage NewPicture(QSize size);

// Repaints the whole life activity chart of `birth` (Gregorian and Slavic date of birth): frame,
// the 12-year and 16-year grids with their year labels, the level lines and the four curves.
void DrawLifeActivity(QImage& image, const TSlavDateTime& birth);
// The same on any painter (an SVG, a picture at print resolution), in a picture of `size`.
void DrawLifeActivity(QPainter& painter, QSize size, const TSlavDateTime& birth);

// Repaints the whole biorhythm picture of a person born on `birth`'s Gregorian date, centred on
// `target`: frame, axes, 17 day labels and the five curves; `exact` selects the fractional
// periods of the first three rhythms. An invalid target date throws std::invalid_argument.
void DrawBiorhythms(QImage& image, const TSlavDateTime& birth, QDate target, bool exact);
void DrawBiorhythms(QPainter& painter, QSize size, const TSlavDateTime& birth, QDate target, bool exact);

// Where the program's top-level windows open: centred on the window that opens them (or on the
// desktop), then moved, if need be, so that they lie wholly on the available area of the screen,
// clear of panels and edges. Every window of the program places itself through this one helper.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// `frame` centred on `over`, then shifted into `available`. A frame wider or taller than the area
// keeps its left or top edge on the area's, so the title bar and the first labels stay reachable.
QRect PlaceFrame(const QRect& frame, const QRect& over, const QRect& available);

// Centres the top-level `window` (its frame, title bar included) on the window of `owner`, or on
// the desktop when `owner` is null, and keeps it on the available area of the owner's screen.
void CentreWindow(QWidget* window, const QWidget* owner);

// The date and time the program treats as now. Start-up and the biorhythms window read it; tests
// set it so that they can be run on any day of the year (month ends, 29 February, the last day of
// a year).
#pragma once

#include <QDateTime>
#include <functional>

using NowSource = std::function<QDateTime()>;

// The current local date and time, or what the source set by SetNowSource returns.
QDateTime ProgramNow();
// Replaces the clock; an empty function restores the system clock.
void SetNowSource(NowSource source);

// When the running process started (the system's record of it where there is one).
QDateTime ProcessStartTime();

// A moment of summer 7533 given only by the Slavic fields the writers read.
#pragma once

#include "work.h"

inline TSlavDateTime SummerMoment(int month, int day, int hour, int part, int krugolet) {
  TSlavDateTime m;
  m.SlavYear = 7533;
  m.SlavMes = month;
  m.SlavDen = day;
  m.SlavChas = hour;
  m.Chast = part;
  m.Krugolet = krugolet;
  return m;
}

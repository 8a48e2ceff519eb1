// The program's clock and the start time of the process.
#include "Clock.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
NowSource& Source() {
  static NowSource source;
  return source;
}
}  // namespace

QDateTime ProgramNow() {
  const NowSource& source = Source();
  return source ? source() : QDateTime::currentDateTime();
}

void SetNowSource(NowSource source) { Source() = std::move(source); }

QDateTime ProcessStartTime() {
  static const QDateTime start = [] {
    // On Linux the process's folder in /proc is made when the process starts.
    const QFileInfo proc(QStringLiteral("/proc/%1").arg(QCoreApplication::applicationPid()));
    const QDateTime made = proc.exists() ? proc.lastModified() : QDateTime();
    return made.isValid() ? made : QDateTime::currentDateTime();
  }();
  return start;
}

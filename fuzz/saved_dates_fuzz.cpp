// The saved dates file: any bytes give a list of lines, and every line either reads as a moment
// or is refused with a message.
#include <QByteArray>
#include <stdexcept>

#include "SavedDates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (const QString& line : DecodeSavedDates(bytes)) {
    bool winter = false;
    try {
      const EntryMoment moment = ParseEntryString(line, &winter);
      (void)MakeEntryString(moment.date, moment.time, moment.winter, line.section(u'|', 1));
    } catch (const std::runtime_error&) {
    }
  }
  return 0;
}

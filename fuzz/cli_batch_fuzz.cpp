// The batch lines of rovalesh-cli: the first byte picks moment or titlo, the rest is standard
// input. Every line gives a JSON answer or an error line; nothing else may happen.
#include <cstdio>
#include <string_view>
#include <vector>

#include "commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::FILE* in = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
  std::FILE* sink = std::fopen("/dev/null", "w");
  if (!in || !sink) return 0;
  if (data[0] & 1) {
    const std::vector<std::string_view> args = {"--batch"};
    RunTitloCommand(args, in, sink, sink);
  } else {
    const std::vector<std::string_view> args = {"--batch", "--today", "2026-02-28"};
    RunMomentCommand(args, in, sink, sink);
  }
  std::fclose(in);
  std::fclose(sink);
  return 0;
}

// How the sub-commands report errors and write what they make: a one-line Russian message with
// status 2 for bad arguments and 1 for a file that cannot be read or written; files are written
// atomically (the old file stays as it was on failure), standard output with every write checked.
#pragma once

#include <QByteArray>
#include <cstdio>
#include <string>
#include <string_view>

inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitFileError = 1;

// A message as it follows "rovalesh-cli COMMAND: ": its first letter in lower case unless it
// begins an abbreviation.
std::string Lowered(const std::string& message);
// "rovalesh-cli COMMAND: MESSAGE" on `err`; returns kExitBadArguments.
int CliFail(std::FILE* err, std::string_view command, const std::string& message);
// The same message; returns kExitFileError.
int CliFileError(std::FILE* err, std::string_view command, const std::string& message);

// "не удалось записать в стандартный вывод: на диске нет свободного места" for error number `error`.
std::string StdoutErrorText(int error);

// Writes `bytes` to the file `target`, or to `out` when target is "-". Returns "" or the Russian
// message of the failure.
std::string WriteOutput(const std::string& target, const QByteArray& bytes, std::FILE* out);

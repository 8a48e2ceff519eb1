// The sub-commands of rovalesh-cli. Each takes the arguments after its own name and returns the
// process exit status: 0 success, 1 a file could not be read or written (or some batch lines
// failed), 2 bad arguments.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

int RunMomentCommand(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err);
int RunTitloCommand(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err);
int RunReportCommand(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err);
int RunPictureCommand(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err);
int RunConvertCommand(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err);

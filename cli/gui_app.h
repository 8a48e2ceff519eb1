// The Qt application the document and picture commands need: widgets lay the documents out and
// fonts measure the text, but no display is used (the offscreen platform).
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Creates the application once (nothing when one exists already, as in the tests), sets the
// Russian locale and registers the program's private fonts.
void EnsureGuiApplication();
// Ends the application EnsureGuiApplication made (before the program's static objects go).
void ReleaseGuiApplication();

// What a document command does with its parsed arguments before its work: on --help prints the
// usage on `out` (status 0), on a bad argument the message on `err` (status 2). Otherwise starts
// the application and returns nullopt: the command goes on.
std::optional<int> StartDocumentCommand(std::string_view command, bool help, const std::string& error,
                                        const std::function<void(std::FILE*)>& printUsage, std::FILE* out,
                                        std::FILE* err);

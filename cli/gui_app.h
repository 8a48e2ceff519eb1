// The Qt application the document and picture commands need: widgets lay the documents out and
// fonts measure the text, but no display is used (the offscreen platform).
#pragma once

// Creates the application once (nothing when one exists already, as in the tests), sets the
// Russian locale and registers the program's private fonts.
void EnsureGuiApplication();
// Ends the application EnsureGuiApplication made (before the program's static objects go).
void ReleaseGuiApplication();

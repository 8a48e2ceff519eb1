// What the program sets up before its first window: locale, names, Qt's Russian texts, the
// private fonts and the clipboard. The tests of the windows start from the same set-up.
#pragma once

// Call once, after the QApplication exists.
void SetUpApplication();

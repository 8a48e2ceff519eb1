// One door through which every copy of the program reaches the system clipboard, so that the
// program can add its own forms (locale tag, 8-bit text) to everything it copies.
#pragma once

#include <functional>

class QMimeData;

// Receives the data to put on the clipboard and takes ownership of it.
using ClipboardWriter = std::function<void(QMimeData*)>;

// Replaces the program-wide writer; an empty function restores the plain Qt clipboard.
void SetClipboardWriter(ClipboardWriter writer);
// Puts `data` on the clipboard through the current writer (takes ownership; null is ignored).
void WriteClipboard(QMimeData* data);

// What the document fuzz targets share: a display-less Qt application and the check that a
// document, once saved, reads back equal.
#pragma once

#include <QByteArray>

class QTextDocument;
struct DocumentProperties;

// Starts the one QGuiApplication of the process on the offscreen platform.
void StartFuzzApplication();

// Lays `document` out on A4 pages, as the editor would before showing it.
void LayOut(QTextDocument* document);

// Saves `document`, reads the bytes back and saves again; aborts when reading fails or the two
// saves differ. A document beyond the size limits may be refused by the writer with a message.
void CheckSavedReadsBack(const QTextDocument* document, const DocumentProperties& properties);

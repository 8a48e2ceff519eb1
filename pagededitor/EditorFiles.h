// Loading a file into a paged editor and saving the editor's document, in the formats of
// DocumentFormats.h.
#pragma once

#include "DocumentFormats.h"

class PagedEditor;

DocumentProperties PropertiesOf(const PagedEditor& editor);
// Loads `path` into `editor` (whose previous contents are replaced). Native files are recognised
// by their first bytes whatever the hint; other files are read as text. Returns the format read.
DocumentFormat LoadIntoEditor(PagedEditor* editor, const QString& path, DocumentFormat hint);
// The editor's document in `format`, as a save or an export writes it; `title` names the HTML
// page and the PDF. `lossy` (may be null) as for SaveFromEditor.
QByteArray EncodeFromEditor(PagedEditor* editor, DocumentFormat format, const QString& title,
                            bool* lossy = nullptr);
// Inserts the file at `path` at the editor's caret: our native document, RTF, HTML or text,
// recognised by the first bytes (HTML also by the name), read by the same readers as Open.
// Returns the format read; throws DocumentError for a file that cannot be read.
DocumentFormat InsertFileIntoEditor(PagedEditor* editor, const QString& path);
// Writes the editor's document to `path` in `format`. `lossy` (may be null) tells whether the
// format could not hold every character (Windows-1251 text).
void SaveFromEditor(PagedEditor* editor, const QString& path, DocumentFormat format,
                    bool* lossy = nullptr);

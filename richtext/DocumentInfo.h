// The document's own description: title, author and comments. The title is the document's title
// meta information; author and comments are kept on its root frame, so the native format keeps
// all three and a change of them is an undo step of the document.
#pragma once

#include <QString>
#include <QTextFormat>

class QTextDocument;
class QTextFrameFormat;

struct DocumentInfo {
  QString title;
  QString author;
  QString comments;
  bool operator==(const DocumentInfo&) const = default;
};

// Longest texts the properties take (a file may hold anything).
inline constexpr int kMaxInfoLine = 1000;
inline constexpr int kMaxInfoComments = 20000;

inline constexpr int DocAuthor = QTextFormat::UserProperty + 0x150;    // QString
inline constexpr int DocComments = QTextFormat::UserProperty + 0x151;  // QString

DocumentInfo DocumentInfoOf(const QTextDocument* document);
// Puts the author and comments of `info` on `root` (the root frame's format); empty ones go.
void SetAuthorAndComments(QTextFrameFormat* root, const DocumentInfo& info);
// The title to write into an export: the document's own, else `fallback` (the file's name).
QString ExportTitle(const DocumentInfo& info, const QString& fallback);

// The document's title, author and comments.
#include "DocumentInfo.h"

#include <QTextDocument>
#include <QTextFrame>

DocumentInfo DocumentInfoOf(const QTextDocument* document) {
  DocumentInfo info;
  // Each text is cut to its limit because a file may hold anything. The title comes from the meta
  // information; author and comments come from the root frame's format.
  info.title = document->metaInformation(QTextDocument::DocumentTitle).left(kMaxInfoLine);
  const QTextFrameFormat root = document->rootFrame()->frameFormat();
  info.author = root.stringProperty(DocAuthor).left(kMaxInfoLine);
  info.comments = root.stringProperty(DocComments).left(kMaxInfoComments);
  return info;
}

void SetAuthorAndComments(QTextFrameFormat* root, const DocumentInfo& info) {
  // An empty text clears the property instead of storing "", so an absent author and an empty one
  // read alike.
  for (const auto& [property, text] : {std::pair{DocAuthor, info.author}, std::pair{DocComments, info.comments}}) {
    if (text.isEmpty())
      root->clearProperty(property);
    else
      root->setProperty(property, text);
  }
}

QString ExportTitle(const DocumentInfo& info, const QString& fallback) {
  // A title of only spaces counts as none. For example, "  " gives `fallback`, while " Notes "
  // gives "Notes".
  return info.title.trimmed().isEmpty() ? fallback : info.title.trimmed();
}

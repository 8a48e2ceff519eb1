// Numbered text and paragraph styles of a rich-text view: what a style number in a document means.
#pragma once

#include <QColor>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <vector>

// The look of one numbered text style. Documents keep only the number on their runs, so a view
// can change the look later and re-apply it (RichDocument::ApplyStyleSheet).
struct TextStyle {
  QString name;
  QString fontFamily = QStringLiteral("Arial");
  double pointSize = 10;
  QColor color = Qt::black;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool hyperlink = false;  // runs in this style become numbered hyperlinks (jumps)

  // Character format with this look (no style number, no anchor).
  QTextCharFormat CharFormat() const;
};

// The look of one numbered paragraph style. Spacing and indent are in pixels.
struct ParaStyle {
  QString name;
  Qt::Alignment alignment = Qt::AlignLeft;
  int spaceBefore = 0;
  int spaceAfter = 0;
  int leftIndent = 0;
  int firstIndent = 0;

  // Block format with this look (no style number).
  QTextBlockFormat BlockFormat() const;
};

// The numbers of the standard styles (StyleSheet::Standard()), as the writers of documents name them.
struct TextStyleNo {
  static constexpr int Normal = 0;
  static constexpr int Heading = 1;
  static constexpr int Subheading = 2;
  static constexpr int Keywords = 3;
  static constexpr int Jump1 = 4;  // hyperlink
  static constexpr int Jump2 = 5;  // hyperlink
};
struct ParaStyleNo {
  static constexpr int Normal = 0;
  static constexpr int Centred = 1;
};

// Numbered text styles and paragraph styles. Numbers are indices into the two lists.
class StyleSheet {
 public:
  StyleSheet() = default;

  // The six text styles and two paragraph styles every view of the program uses, by name:
  // 0 "Normal text", 1 "Heading", 2 "Subheading", 3 "Keywords", 4 "Jump 1", 5 "Jump 2" (4 and 5
  // are hyperlinks); 0 "Paragraph Style", 1 "Centered". The looks are those of a fresh rich-text
  // editor (Arial 10; heading bold blue, subheading bold navy, keywords italic maroon, jumps
  // underlined green; left and centred paragraphs); a view then changes only what differs.
  static StyleSheet Standard();

  std::vector<TextStyle> textStyles;
  std::vector<ParaStyle> paraStyles;

  // Style by number; a number outside the list throws std::out_of_range.
  TextStyle& Text(int number);
  const TextStyle& Text(int number) const;
  ParaStyle& Para(int number);
  const ParaStyle& Para(int number) const;

  // Number of the first style with this name, or -1.
  int FindText(const QString& name) const;
  int FindPara(const QString& name) const;
};

// Looks of the numbered styles and the standard style sheet of the program's views.
#include "RichStyles.h"

#include <QFont>
#include <stdexcept>
#include <string>

// Builds the look only. Bold maps to the Bold or Normal font weight, and the style number and
// anchor are added by the callers.
QTextCharFormat TextStyle::CharFormat() const {
  QTextCharFormat format;
  // setFontFamilies rather than setFontFamily: Qt 6 resolves the family list first.
  format.setFontFamilies({fontFamily});
  format.setFontPointSize(pointSize);
  format.setForeground(color);
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(italic);
  format.setFontUnderline(underline);
  return format;
}

// The integer pixel values go straight into the margins, and firstIndent becomes the indent of the
// first line.
QTextBlockFormat ParaStyle::BlockFormat() const {
  QTextBlockFormat format;
  format.setAlignment(alignment);
  format.setTopMargin(spaceBefore);
  format.setBottomMargin(spaceAfter);
  format.setLeftMargin(leftIndent);
  format.setTextIndent(firstIndent);
  return format;
}

// The order of the text() and push_back calls gives the style numbers, which must match
// TextStyleNo and ParaStyleNo.
StyleSheet StyleSheet::Standard() {
  const QColor blue(0, 0, 255), navy(0, 0, 128), maroon(128, 0, 0), green(0, 128, 0);
  StyleSheet sheet;
  // The returned reference is valid only until the next call, because push_back may reallocate.
  // Each style is therefore finished before the next one is added.
  auto text = [&](const char* name) -> TextStyle& {
    sheet.textStyles.push_back(TextStyle{});
    sheet.textStyles.back().name = QString::fromUtf8(name);
    return sheet.textStyles.back();
  };
  text("Normal text");
  TextStyle& heading = text("Heading");
  heading.bold = true;
  heading.color = blue;
  TextStyle& subheading = text("Subheading");
  subheading.bold = true;
  subheading.color = navy;
  TextStyle& keywords = text("Keywords");
  keywords.italic = true;
  keywords.color = maroon;
  for (const char* name : {"Jump 1", "Jump 2"}) {
    TextStyle& jump = text(name);
    jump.underline = true;
    jump.color = green;
    jump.hyperlink = true;
  }
  // Paragraph style 0 keeps the defaults: left alignment with no spacing and no indent.
  sheet.paraStyles.push_back(ParaStyle{QStringLiteral("Paragraph Style")});
  ParaStyle centered{QStringLiteral("Centered")};
  centered.alignment = Qt::AlignHCenter;
  sheet.paraStyles.push_back(centered);
  return sheet;
}

namespace {
template <class Vec>
auto& At(Vec& styles, int number, const char* kind) {
  if (number < 0 || number >= static_cast<int>(styles.size()))
    throw std::out_of_range(std::string("no ") + kind + " style number " + std::to_string(number));
  return styles[static_cast<size_t>(number)];
}

template <class Vec>
int Find(const Vec& styles, const QString& name) {
  for (size_t i = 0; i < styles.size(); ++i)
    if (styles[i].name == name) return static_cast<int>(i);
  return -1;
}
}  // namespace

TextStyle& StyleSheet::Text(int number) { return At(textStyles, number, "text"); }
const TextStyle& StyleSheet::Text(int number) const { return At(textStyles, number, "text"); }
ParaStyle& StyleSheet::Para(int number) { return At(paraStyles, number, "paragraph"); }
const ParaStyle& StyleSheet::Para(int number) const { return At(paraStyles, number, "paragraph"); }
int StyleSheet::FindText(const QString& name) const { return Find(textStyles, name); }
int StyleSheet::FindPara(const QString& name) const { return Find(paraStyles, name); }

// Export to HTML: one plain page of HTML with its pictures inside. The page margins go into an
// @page rule (and, on screen, into the width and margins of the body), tables keep their borders
// and padding, a paragraph is one <p>, and only web and mail addresses stay links.
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <map>

#include "DocumentFormats.h"
#include "ListMarkers.h"
#include "PaperPicture.h"
#include "ParagraphBorders.h"
#include "RichFormats.h"
#include "SafeDocument.h"
#include "TablePagination.h"

namespace {

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

QString Mm(double mm) { return QString::number(mm, 'f', 1) + QStringLiteral("mm"); }
QString Px(double px) { return QString::number(px, 'g', 4) + QStringLiteral("px"); }
QString Pt(double pt) { return QString::number(pt, 'g', 4) + QStringLiteral("pt"); }
QString ColorText(const QColor& color) { return color.name(QColor::HexRgb); }

QString BorderCss(double width, QTextFrameFormat::BorderStyle style, const QColor& color) {
  if (width <= 0 || style == QTextFrameFormat::BorderStyle_None) return QStringLiteral("none");
  return QStringLiteral("%1 solid %2").arg(Px(width), ColorText(color.isValid() ? color : QColor(Qt::black)));
}

QStringList BordersCss(const ParagraphBorders& borders) {
  QStringList css;
  const QString line = QStringLiteral("%1 solid %2").arg(Pt(borders.width), ColorText(borders.color));
  for (const auto& [side, name] : {std::pair{kBorderTop, "top"}, std::pair{kBorderRight, "right"},
                                   std::pair{kBorderBottom, "bottom"}, std::pair{kBorderLeft, "left"}})
    if (borders.sides & side) css << QStringLiteral("border-%1: %2").arg(QLatin1String(name), line);
  css << QStringLiteral("padding: ") + Pt(borders.padding);
  return css;
}

class HtmlWriter {
 public:
  HtmlWriter(const QTextDocument* document, const DocumentProperties& properties)
      : document_(document), properties_(properties) {}

  QString Write(const QString& title) {
    QString body;
    WriteFrame(document_->rootFrame(), &body);
    const DocumentInfo& info = properties_.info;
    QString meta;
    if (!info.author.isEmpty())
      meta += QStringLiteral("<meta name=\"author\" content=\"%1\" />\n").arg(Escaped(info.author));
    if (!info.comments.isEmpty())
      meta += QStringLiteral("<meta name=\"description\" content=\"%1\" />\n").arg(Escaped(info.comments));
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\" />\n"
                          "<title>%1</title>\n%2<style>\n%3</style>\n</head>\n<body%4>\n%5</body>\n</html>\n")
        .arg(Escaped(ExportTitle(info, title)), meta, PageCss(), PaperPictureAttribute(), body);
  }

 private:
  // The paper and its margins: printing uses @page; a browser window shows the text column of
  // the page's width, with the page's margins around it.
  QString PageCss() const {
    const PageSetup& page = properties_.page;
    const QSizeF paper = page.PaperMm();
    const QMarginsF& m = page.margins;
    const QFont font = document_->defaultFont();
    return QStringLiteral(
               "@page { size: %1 %2; margin: %3 %4 %5 %6; }\n"
               "body { background-color: %7; }\n%11"
               "body { margin: 0; font-family: \"%8\"; font-size: %9; }\n"
               "@media screen { body { width: %10; margin: %3 auto %5 auto; } }\n"
               "p { margin: 0; white-space: pre-wrap; }\n"
               "table { border-collapse: collapse; }\n"
               "td { vertical-align: top; }\n"
               "tr.whole { page-break-inside: avoid; break-inside: avoid; }\n"
               "thead { display: table-header-group; }\n")
        .arg(Mm(paper.width()), Mm(paper.height()), Mm(m.top()), Mm(m.right()), Mm(m.bottom()),
             Mm(m.left()), ColorText(properties_.paperColor), font.family(),
             Pt(font.pointSizeF() > 0 ? font.pointSizeF() : 10))
        .arg(Mm(paper.width() - m.left() - m.right()), PaperPictureCss());
  }

  // The paper picture behind the page, inside the file as a data URL. It is the body's background
  // (which a browser spreads over the whole window, and which other readers also know as the
  // body's attribute); the style places it: tiled from the corner, centred or stretched.
  QString PaperPictureAttribute() const {
    const PaperPicture picture = PaperPictureOf(document_);
    if (picture.layout == PictureLayout::None) return {};
    return QStringLiteral(" background=\"data:image/png;base64,%1\"")
        .arg(QString::fromLatin1(PaperPicturePng(picture.image).toBase64()));
  }
  QString PaperPictureCss() const {
    switch (PaperPictureOf(document_).layout) {
      case PictureLayout::Tiled: return QStringLiteral("body { background-repeat: repeat; }\n");
      case PictureLayout::Centred:
        return QStringLiteral("body { background-repeat: no-repeat; background-position: center; "
                              "background-attachment: fixed; }\n");
      case PictureLayout::Stretched:
        return QStringLiteral("body { background-repeat: no-repeat; background-size: 100% 100%; "
                              "background-attachment: fixed; }\n");
      case PictureLayout::None: break;
    }
    return {};
  }

  void WriteFrame(QTextFrame* frame, QString* out) {
    const QTextList* openList = nullptr;
    auto closeList = [&] {
      if (!openList) return;
      *out += IsNumberedStyle(openList->format().style()) ? QStringLiteral("</ol>\n") : QStringLiteral("</ul>\n");
      openList = nullptr;
    };
    bool afterTable = false;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
      if (QTextFrame* child = it.currentFrame()) {
        closeList();
        if (auto* table = qobject_cast<QTextTable*>(child))
          WriteTable(table, out);
        else
          WriteBox(child, out);
        afterTable = true;
        continue;
      }
      const QTextBlock block = it.currentBlock();
      // The empty block Qt keeps after a table, and the one a table stands after, take no room
      // on the page: none here either. (Other word processors give them a line, and
      // LibreOffice moves a report's table to the second page behind one.)
      auto next = it;
      ++next;
      const bool beforeTable = !next.atEnd() && qobject_cast<QTextTable*>(next.currentFrame());
      const bool hidden = (afterTable || beforeTable) && block.length() == 1 && !block.textList() &&
                          !next.atEnd();
      afterTable = false;
      if (hidden) continue;
      QTextList* list = block.textList();
      if (list != openList) {
        closeList();
        if (list) {
          *out += ListTag(list->format(), ListItemNumber(block));
          openList = list;
        }
      }
      WriteBlock(block, list ? QStringLiteral("li") : QStringLiteral("p"), out);
    }
    closeList();
  }

  // <ul>, or <ol> with the kind of numbers and the number of its first item `first` unless it is
  // 1 (a list interrupted by another goes on counting). Readers indent a list by one step; a
  // nested one gets the steps beyond.
  QString ListTag(const QTextListFormat& format, int first) const {
    QString tag = IsNumberedStyle(format.style()) ? QStringLiteral("<ol") : QStringLiteral("<ul");
    switch (format.style()) {
      case QTextListFormat::ListLowerAlpha: tag += QStringLiteral(" type=\"a\""); break;
      case QTextListFormat::ListUpperAlpha: tag += QStringLiteral(" type=\"A\""); break;
      case QTextListFormat::ListLowerRoman: tag += QStringLiteral(" type=\"i\""); break;
      case QTextListFormat::ListUpperRoman: tag += QStringLiteral(" type=\"I\""); break;
      default: break;
    }
    if (IsNumberedStyle(format.style()) && first != 1) tag += QStringLiteral(" start=\"%1\"").arg(first);
    if (format.indent() > 1)
      tag += QStringLiteral(" style=\"margin-left: %1\"").arg(Px((format.indent() - 1) * document_->indentWidth()));
    return tag + QStringLiteral(">\n");
  }

  void WriteBlock(const QTextBlock& block, const QString& tag, QString* out) {
    const QTextBlockFormat f = block.blockFormat();
    QStringList css;
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter) css << QStringLiteral("text-align: center");
    else if (align & Qt::AlignRight) css << QStringLiteral("text-align: right");
    else if (align & Qt::AlignJustify) css << QStringLiteral("text-align: justify");
    const ParagraphBorders borders = BordersOf(f);
    const double dpi = LayoutDpi(document_);
    // The gaps are always written: readers give a paragraph without them a gap of their own
    // (LibreOffice does between the lines of a table cell, and a report takes twice the pages).
    css << QStringLiteral("margin-top: ") + Px(std::max(0.0, SpaceBefore(f)));
    css << QStringLiteral("margin-bottom: ") + Px(std::max(0.0, SpaceAfter(f)));
    // A plain line is as high as its tallest font, and that is written out too: readers differ
    // on it (LibreOffice makes a paragraph's lines 115 % high, and a long report takes a fifth
    // more pages). They take a length as the least height of a line.
    const bool proportional = f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() > 0;
    if (proportional && f.lineHeight() != 100)
      css << QStringLiteral("line-height: %1%").arg(QString::number(f.lineHeight(), 'g', 4));
    else if (f.lineHeightType() == QTextBlockFormat::FixedHeight && f.lineHeight() > 0)
      css << QStringLiteral("line-height: ") + Px(f.lineHeight());
    else if (f.lineHeightType() == QTextBlockFormat::MinimumHeight && f.lineHeight() > 0)
      css << QStringLiteral("line-height: ") + Pt(std::max(LineHeightPt(block), f.lineHeight() * 72 / dpi));
    else if (f.lineHeightType() == QTextBlockFormat::SingleHeight || proportional)
      css << QStringLiteral("line-height: ") + Pt(LineHeightPt(block));
    // A box lies outside the text: its margins are the text's, less the box's reach.
    const double left = f.leftMargin() + f.indent() * document_->indentWidth() - BorderReach(borders, kBorderLeft, dpi);
    const double right = f.rightMargin() - BorderReach(borders, kBorderRight, dpi);
    if (left != 0) css << QStringLiteral("margin-left: ") + Px(left);
    if (right != 0) css << QStringLiteral("margin-right: ") + Px(right);
    if (borders.sides) css << BordersCss(borders);
    if (f.textIndent() != 0) css << QStringLiteral("text-indent: ") + Px(f.textIndent());
    if (f.background().style() != Qt::NoBrush)
      css << QStringLiteral("background: ") + ColorText(f.background().color());
    if (f.nonBreakableLines()) css << QStringLiteral("white-space: pre");
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) css << QStringLiteral("break-before: page");
    if (f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) && !borders.sides)
      css << QStringLiteral("border-bottom: 1px solid #808080");
    *out += QLatin1Char('<') + tag;
    if (!css.isEmpty()) *out += QStringLiteral(" style=\"%1\"").arg(Escaped(css.join(QStringLiteral("; "))));
    *out += QLatin1Char('>');
    QString runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) WriteFragment(it.fragment(), &runs);
    // An empty paragraph takes one line, as it does on the page (a <br> would give two lines in
    // some readers).
    *out += runs.isEmpty() ? QStringLiteral("&#160;") : runs;
    *out += QStringLiteral("</%1>\n").arg(tag);
  }

  // The height in points of a plain line of `block`: the ascent and descent of its tallest font.
  double LineHeightPt(const QTextBlock& block) const {
    // Metrics at 72 dots per inch are in points; a large size keeps them exact.
    static const QImage pointDevice = [] {
      QImage image(1, 1, QImage::Format_RGB32);
      image.setDotsPerMeterX(2835);
      image.setDotsPerMeterY(2835);
      return image;
    }();
    const QFont base = document_->defaultFont();
    double height = 0;
    auto take = [&](const QTextCharFormat& format) {
      QFont font = format.font().resolve(base);
      const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
      font.setPointSizeF(100);
      height = std::max(height, QFontMetricsF(font, &pointDevice).height() / 100 * size);
    };
    take(block.charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (!it.fragment().charFormat().isImageFormat()) take(it.fragment().charFormat());
    return std::round(height * 100) / 100;
  }

  static QString CharCss(const QTextCharFormat& f) {
    QStringList css;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) css << QStringLiteral("font-family: \"%1\"").arg(families.first());
    if (f.fontPointSize() > 0) css << QStringLiteral("font-size: ") + Pt(f.fontPointSize());
    if (f.fontWeight() >= QFont::DemiBold) css << QStringLiteral("font-weight: bold");
    if (f.fontItalic()) css << QStringLiteral("font-style: italic");
    QStringList lines;
    if (f.fontUnderline()) lines << QStringLiteral("underline");
    if (f.fontStrikeOut()) lines << QStringLiteral("line-through");
    if (f.fontOverline()) lines << QStringLiteral("overline");
    if (!lines.isEmpty()) css << QStringLiteral("text-decoration: ") + lines.join(u' ');
    switch (f.fontCapitalization()) {
      case QFont::AllUppercase: css << QStringLiteral("text-transform: uppercase"); break;
      case QFont::AllLowercase: css << QStringLiteral("text-transform: lowercase"); break;
      case QFont::Capitalize: css << QStringLiteral("text-transform: capitalize"); break;
      case QFont::SmallCaps: css << QStringLiteral("font-variant: small-caps"); break;
      case QFont::MixedCase: break;
    }
    if (const double spacing = LetterSpacingPt(f); spacing != 0)
      css << QStringLiteral("letter-spacing: ") + Pt(spacing);
    if (f.fontStretch() > 0 && f.fontStretch() != 100)
      css << QStringLiteral("font-stretch: %1%").arg(f.fontStretch());
    if (f.foreground().style() != Qt::NoBrush) css << QStringLiteral("color: ") + ColorText(f.foreground().color());
    if (f.background().style() != Qt::NoBrush)
      css << QStringLiteral("background: ") + ColorText(f.background().color());
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) css << QStringLiteral("vertical-align: super");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) css << QStringLiteral("vertical-align: sub");
    return css.join(QStringLiteral("; "));
  }

  void WriteFragment(const QTextFragment& fragment, QString* out) {
    const QTextCharFormat f = fragment.charFormat();
    if (f.isImageFormat()) {
      WriteImage(f.toImageFormat(), out);
      return;
    }
    QString text = Escaped(fragment.text());
    text.replace(QChar::LineSeparator, QStringLiteral("<br />"));
    text.remove(QChar::ObjectReplacementCharacter);
    const QString css = CharCss(f);
    QString run = css.isEmpty() ? text : QStringLiteral("<span style=\"%1\">%2</span>").arg(Escaped(css), text);
    // Only web and mail addresses stay links; report jumps and any other scheme become text.
    if (const std::optional<QString> target = f.isAnchor() ? WrittenLinkTarget(f.anchorHref()) : std::nullopt)
      run = QStringLiteral("<a href=\"%1\">%2</a>").arg(Escaped(*target), run);
    *out += run;
  }

  void WriteImage(const QTextImageFormat& image, QString* out) {
    const QString name = image.name();
    if (!dataUrls_.count(name)) {
      const QImage picture = DocumentImage(document_, name);
      QString url;
      if (!picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(picture);
        url = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
      }
      dataUrls_[name] = url;
    }
    if (dataUrls_[name].isEmpty()) return;
    *out += QStringLiteral("<img src=\"%1\" alt=\"\"").arg(dataUrls_[name]);
    if (image.width() > 0) *out += QStringLiteral(" width=\"%1\"").arg(qRound(image.width()));
    if (image.height() > 0) *out += QStringLiteral(" height=\"%1\"").arg(qRound(image.height()));
    *out += QStringLiteral(" />");
  }

  // A frame that is no table: its contents inside a box with the frame's border.
  void WriteBox(QTextFrame* frame, QString* out) {
    const QTextFrameFormat f = frame->frameFormat();
    *out += QStringLiteral("<div style=\"border: %1; padding: %2\">\n")
                .arg(BorderCss(f.border(), f.borderStyle(), f.borderBrush().color()), Px(f.padding()));
    WriteFrame(frame, out);
    *out += QStringLiteral("</div>\n");
  }

  QString CellCss(QTextTable* table, const QTextTableCell& cell) const {
    const QTextTableFormat tf = table->format();
    const QTextCharFormat f = cell.format();
    QStringList css;
    auto edge = [&](int width, int style, int brush, const char* side) {
      const QString border =
          f.hasProperty(width)
              ? BorderCss(f.doubleProperty(width), QTextFrameFormat::BorderStyle(f.intProperty(style)),
                          f.brushProperty(brush).color())
              : BorderCss(tf.border(), tf.borderStyle(), tf.borderBrush().color());
      css << QStringLiteral("border-%1: %2").arg(QLatin1String(side), border);
    };
    edge(QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellTopBorderBrush, "top");
    edge(QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellRightBorderBrush, "right");
    edge(QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellBottomBorderBrush, "bottom");
    edge(QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellLeftBorderBrush, "left");
    auto padding = [&](int property) {
      double px = f.hasProperty(property) ? f.doubleProperty(property) : tf.cellPadding();
      if (property == QTextFormat::TableCellBottomPadding) px -= PageFillOf(f);  // page layout only
      return Px(std::max(0.0, px));
    };
    css << QStringLiteral("padding: %1 %2 %3 %4")
               .arg(padding(QTextFormat::TableCellTopPadding), padding(QTextFormat::TableCellRightPadding),
                    padding(QTextFormat::TableCellBottomPadding), padding(QTextFormat::TableCellLeftPadding));
    QBrush background = tf.background();
    if (f.hasProperty(QTextFormat::BackgroundBrush)) background = f.background();
    if (background.style() != Qt::NoBrush) css << QStringLiteral("background: ") + ColorText(background.color());
    if (f.verticalAlignment() == QTextCharFormat::AlignMiddle) css << QStringLiteral("vertical-align: middle");
    if (f.verticalAlignment() == QTextCharFormat::AlignBottom) css << QStringLiteral("vertical-align: bottom");
    return css.join(QStringLiteral("; "));
  }

  // Column widths in percent of the table, from the widths the layout gave the columns.
  std::vector<double> ColumnPercents(QTextTable* table) const {
    QAbstractTextDocumentLayout* layout = document_->documentLayout();
    std::vector<double> left(static_cast<size_t>(table->columns()), -1);
    for (int c = 0; c < table->columns(); ++c)
      for (int r = 0; r < table->rows() && left[static_cast<size_t>(c)] < 0; ++r) {
        const QTextTableCell cell = table->cellAt(r, c);
        if (cell.column() == c && cell.columnSpan() == 1)
          left[static_cast<size_t>(c)] = layout->blockBoundingRect(cell.firstCursorPosition().block()).left();
      }
    const QRectF frame = layout->frameBoundingRect(table);
    std::vector<double> percents;
    for (size_t c = 0; c < left.size(); ++c) {
      const double next = c + 1 < left.size() ? left[c + 1] : frame.right();
      if (left[c] < 0 || next < 0 || frame.width() <= 0) return {};
      percents.push_back(std::max(0.0, (next - left[c]) * 100 / frame.width()));
    }
    return percents;
  }

  QString TableWidth(QTextTable* table) const {
    const QTextLength width = table->format().width();
    if (width.type() == QTextLength::PercentageLength) return QString::number(width.rawValue()) + u'%';
    const QRectF frame = document_->documentLayout()->frameBoundingRect(table);
    const PageSetup& page = properties_.page;
    const double textMm = page.PaperMm().width() - page.margins.left() - page.margins.right();
    const double frameMm = LayoutToMm(frame.width(), LayoutDpi(document_));
    if (frameMm <= 0 || textMm <= 0) return QStringLiteral("auto");
    // Never wider than the text column of the page.
    return QString::number(std::min(100.0, frameMm * 100 / textMm), 'f', 1) + u'%';
  }

  void WriteTable(QTextTable* table, QString* out) {
    const QTextTableFormat tf = table->format();
    // Widths also as attributes: LibreOffice's HTML import reads those and ignores the styles.
    const QString width = TableWidth(table);
    *out += width == QStringLiteral("auto")
                ? QStringLiteral("<table>\n")
                : QStringLiteral("<table style=\"width: %1\" width=\"%1\">\n").arg(width);
    const std::vector<double> percents = ColumnPercents(table);
    if (!percents.empty()) {
      *out += QStringLiteral("<colgroup>");
      for (double p : percents)
        *out += QStringLiteral("<col style=\"width: %1%\" width=\"%1%\" />").arg(QString::number(p, 'f', 2));
      *out += QStringLiteral("</colgroup>\n");
    }
    const int headers = std::min(tf.headerRowCount(), table->rows());
    const QString rowTag = tf.boolProperty(RichProperty::KeepRowsWhole) ? QStringLiteral("<tr class=\"whole\">")
                                                                        : QStringLiteral("<tr>");
    for (int r = 0; r < table->rows(); ++r) {
      if (headers > 0 && r == 0) *out += QStringLiteral("<thead>\n");
      if (r == headers) *out += QStringLiteral("<tbody>\n");
      *out += rowTag;
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        if (cell.row() != r || cell.column() != c) continue;
        *out += QStringLiteral("<td style=\"%1\"").arg(Escaped(CellCss(table, cell)));
        if (cell.columnSpan() > 1) *out += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan());
        if (cell.rowSpan() > 1) *out += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan());
        *out += QStringLiteral(">\n");
        WriteCell(cell, out);
        *out += QStringLiteral("</td>");
      }
      *out += QStringLiteral("</tr>\n");
      if (headers > 0 && r == headers - 1) *out += QStringLiteral("</thead>\n");
    }
    if (headers < table->rows()) *out += QStringLiteral("</tbody>\n");
    *out += QStringLiteral("</table>\n");
  }

  void WriteCell(const QTextTableCell& cell, QString* out) {
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
      if (QTextFrame* child = it.currentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
          WriteTable(table, out);
        else
          WriteBox(child, out);
      } else {
        WriteBlock(it.currentBlock(), QStringLiteral("p"), out);
      }
    }
  }

  const QTextDocument* document_;
  const DocumentProperties& properties_;
  std::map<QString, QString> dataUrls_;
};

}  // namespace

QByteArray WriteHtml(const QTextDocument* document, const DocumentProperties& properties, const QString& title) {
  HtmlWriter writer(document, properties);
  return writer.Write(title).toUtf8();
}

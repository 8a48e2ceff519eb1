// Outlines of the numeral font turned into the numeral window's icon.
#include "titlo_icon_svg.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainterPath>
#include <QStringList>
#include <QTransform>
#include <algorithm>

namespace {
constexpr double kSide = 32;  // the icon's view box

// In the numeral font "А" is drawn as the numeral letter а (one); U+0483 is the combining titlo.
constexpr char16_t kLetter = u'А';
constexpr char16_t kTitlo = u'\u0483';

QString Number(double v) {
    QString text = QString::number(v, 'f', 2);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString PathData(const QPainterPath& path) {
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString point = Number(e.x) + u' ' + Number(e.y);
        if (e.type == QPainterPath::MoveToElement) {
            if (!parts.isEmpty()) parts.append(QStringLiteral("Z"));
            parts.append(u'M' + point);
        } else if (e.type == QPainterPath::LineToElement) {
            parts.append(u'L' + point);
        } else if (e.type == QPainterPath::CurveToElement) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            parts.append(u'C' + point + u' ' + Number(c2.x) + u' ' + Number(c2.y) + u' ' + Number(end.x) + u' ' +
                         Number(end.y));
            i += 2;
        }
    }
    if (!parts.isEmpty()) parts.append(QStringLiteral("Z"));
    return parts.join(u' ');
}

QPainterPath Outline(const QFont& font, char16_t ch) {
    QPainterPath path;
    path.addText(0, 0, font, QString(QChar(ch)));
    return path;
}
}  // namespace

QString TitloIconSvg(const QString& fontPath) {
    const int id = QFontDatabase::addApplicationFont(fontPath);
    if (id < 0) return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return {};
    QFont font(families.front());
    font.setPixelSize(1000);
    QPainterPath letter = Outline(font, kLetter);
    QPainterPath titlo = Outline(font, kTitlo);
    if (letter.isEmpty() || titlo.isEmpty()) return {};

    // The titlo sits centred over the letter, a little above it, as it is written over numerals;
    // at icon size it is drawn nearly as wide as the letter, or it would shrink to a speck.
    const QRectF l = letter.boundingRect();
    const double widen = 0.9 * l.width() / titlo.boundingRect().width();
    titlo = QTransform::fromScale(widen, widen).map(titlo);
    const QRectF t = titlo.boundingRect();
    const double gap = l.height() * 0.12;
    titlo.translate(l.center().x() - t.center().x(), l.top() - gap - t.bottom());
    const QRectF all = l.united(titlo.boundingRect());
    const double margin = 2;
    const double scale = (kSide - 2 * margin) / std::max(all.width(), all.height());
    QTransform place;
    place.translate(kSide / 2, kSide / 2);
    place.scale(scale, scale);
    place.translate(-all.center().x(), -all.center().y());
    letter = place.map(letter);
    titlo = place.map(titlo);

    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
               "<!-- The numeral letter а (one) under its titlo, from the outlines of slav49.ttf;\n"
               "     made by make_titlo_icon. -->\n"
               "<path fill=\"#232629\" d=\"%1\"/>\n"
               "<path fill=\"#da4453\" d=\"%2\"/>\n"
               "</svg>\n")
        .arg(PathData(letter), PathData(titlo));
}

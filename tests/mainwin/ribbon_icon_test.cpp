// The numeral window's ribbon icon is a numeral letter under its titlo, drawn from the program's
// own numeral font.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>

#include "PlatformIcons.h"
#include "titlo_icon_svg.h"

namespace {

QImage Render(const QByteArray& svg, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

TEST(RibbonIcons, TitloIconIsANumeralLetterOfTheProgramsFont) {
    QFile shown(AppIconPath(QStringLiteral("titlo")));
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    const QString fromFont = TitloIconSvg(QStringLiteral(ROVALESH_SOURCE_DIR "/resources/fonts/slav49.ttf"));
    ASSERT_FALSE(fromFont.isEmpty());

    // The same picture as the font gives today (a small tolerance for rounding).
    const QImage icon = Render(shown.readAll(), 64);
    const QImage expected = Render(fromFont.toUtf8(), 64);
    int differing = 0, letterInk = 0, titloInk = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QColor a = icon.pixelColor(x, y), b = expected.pixelColor(x, y);
            if (std::abs(a.alpha() - b.alpha()) > 24) ++differing;
            if (a.alpha() > 128 && a.red() < 80) ++letterInk;
            if (a.alpha() > 128 && a.red() > 180 && a.green() < 120) ++titloInk;
        }
    }
    EXPECT_LE(differing, 40);
    // A dark letter and a red titlo, both of a visible size.
    EXPECT_GT(letterInk, 200);
    EXPECT_GT(titloInk, 20);
}

}  // namespace

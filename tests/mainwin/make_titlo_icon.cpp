// Not a test: writes the numeral window's ribbon icon from the numeral font.
//   make_titlo_icon resources/fonts/slav49.ttf resources/icons/titlo.svg
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "titlo_icon_svg.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_titlo_icon FONT.ttf OUT.svg\n");
        return 2;
    }
    const QString svg = TitloIconSvg(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (svg.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(svg.toUtf8()) < 0) {
        std::fprintf(stderr, "make_titlo_icon: cannot make the icon\n");
        return 1;
    }
    return 0;
}

// The pictures rovalesh-cli draws: the life activity chart, the biorhythms, a numeral with its
// titlo and the priest's square of the moment, each drawn by its window's own code, as PNG (at
// any scale, for print) or as SVG.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <optional>
#include <string_view>

#include "work.h"

class QPainter;

enum class PictureKind { Life, Bio, Titlo, Square };
std::optional<PictureKind> PictureKindOf(std::string_view name);

struct PictureRequest {
    PictureKind kind = PictureKind::Life;
    QDate target;             // bio: the day the curves are centred on
    std::int64_t number = 1;  // titlo: 1..TitloMaxNumber
    TSlavDateTime moment{};   // life, bio, square: the moment drawn
};

// The picture of the request in pixels at scale 1.
QSize PictureSize(const PictureRequest& request);
// Draws it on `painter` in those pixel coordinates over a white ground.
void PaintPicture(QPainter& painter, const PictureRequest& request);

// The picture as an image `scale` times its window's size (1 gives the window's pixels).
QImage RenderPicture(const PictureRequest& request, double scale);
QByteArray EncodePng(const QImage& image);
QByteArray RenderSvg(const PictureRequest& request, const QString& title);

// Drawing the windows' pictures without the windows.
#include "pictures.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextDocument>
#include <stdexcept>

#include "PriestSquare.h"
#include "RichView.h"
#include "ToolPictures.h"
#include "TitloPicture.h"

namespace {
// The priest's square view is this wide in its window; the picture shows all of its document.
constexpr int kSquareViewWidth = 369;

// The square's document laid out in a view of the window's width.
struct SquareDocument {
    // Owns the laid-out document; Size and PaintPicture read it through view.document().
    RichView view;
    // Sets styles, clears, writes the square and formats, in that order. It then sets the text
    // width to the viewport so lines wrap as in the window and Size gives the wrapped height.
    explicit SquareDocument(const TSlavDateTime& moment) {
        view.resize(kSquareViewWidth, 305);
        SetKvadratStyles(view.Styles());
        view.Clear();
        WriteKvadrat(view.Doc(), moment);
        view.Format();
        view.document()->setTextWidth(view.viewport()->width());
    }
    QSize Size() const { return view.document()->size().toSize(); }
};

QString TitloLetters(const TitloNumeral& numeral) { return QString::fromStdU16String(numeral.letters); }
}  // namespace

// Exact, case-sensitive match against four names; anything else, even "Life", gives nullopt.
std::optional<PictureKind> PictureKindOf(std::string_view name) {
    constexpr std::pair<std::string_view, PictureKind> kNames[] = {
        {"life", PictureKind::Life}, {"bio", PictureKind::Bio}, {"titlo", PictureKind::Titlo},
        {"square", PictureKind::Square}};
    for (const auto& [n, k] : kNames)
        if (n == name) return k;
    return std::nullopt;
}

// Square has no fixed size: its document is built and laid out just to measure it, and
// PaintPicture builds it again.
QSize PictureSize(const PictureRequest& request) {
    switch (request.kind) {
        case PictureKind::Life: return LifeActivityPictureSize;
        case PictureKind::Bio: return BiorhythmPictureSize;
        case PictureKind::Titlo: return TitloCanvas().Image().size();
        case PictureKind::Square: return SquareDocument(request.moment).Size();
    }
    // Reached only for a value outside the enum's four cases.
    throw std::invalid_argument("неизвестный рисунок");
}

void PaintPicture(QPainter& painter, const PictureRequest& request) {
    switch (request.kind) {
        case PictureKind::Life: DrawLifeActivity(painter, LifeActivityPictureSize, request.moment); return;
        case PictureKind::Bio:
            // The window draws with "Точный алгоритм" switched on until the user turns it off.
            DrawBiorhythms(painter, BiorhythmPictureSize, request.moment, request.target, true);
            return;
        case PictureKind::Titlo: {
            const TitloNumeral numeral = CollectTitlo(request.number);
            TitloCanvas canvas;
            canvas.SetMirror(&painter);
            DrawTitlo(canvas, TitloLetters(numeral), numeral.marks);
            return;
        }
        case PictureKind::Square: {
            SquareDocument square(request.moment);
            // Only the document's own area is whitened here; RenderPicture and RenderSvg whiten
            // the full canvas before calling.
            painter.fillRect(QRect(QPoint(0, 0), square.Size()), Qt::white);
            square.view.document()->drawContents(&painter);
            return;
        }
    }
    throw std::invalid_argument("неизвестный рисунок");
}

// The painter is scaled so PaintPicture keeps drawing in scale-1 coordinates; a 369 by 500 picture
// at scale 1.5 becomes 554 by 750 pixels, qRound taking 553.5 up.
QImage RenderPicture(const PictureRequest& request, double scale) {
    const QSize size = PictureSize(request);
    // RGB32 has no alpha, and a new QImage's pixels are uninitialised, hence the white fill.
    QImage image(QSize(qRound(size.width() * scale), qRound(size.height() * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    PaintPicture(painter, request);
    return image;
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encode throws; the picture command reports it with exit status 2.
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("рисунок не удалось записать в PNG");
    return bytes;
}

QByteArray RenderSvg(const PictureRequest& request, const QString& title) {
    const QSize size = PictureSize(request);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // A view box equal to the size keeps one SVG unit per pixel of the scale-1 picture.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    svg.setResolution(96);
    {
        QPainter painter(&svg);
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        PaintPicture(painter, request);
    }
    return bytes;
}

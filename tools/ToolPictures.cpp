// The life activity chart and the biorhythm picture, painted on a QImage.
#include "ToolPictures.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QStringList>
#include <stdexcept>

namespace {

// Writes `text` with its top-left corner at (x, y) in black on an opaque white ground, the way a
// canvas writes its labels; the pen in use for lines is left as it was.
void TextOut(QPainter& painter, int x, int y, const QString& text) {
    const QPen linePen = painter.pen();
    painter.setPen(Qt::black);
    painter.drawText(QRect(x, y, 1000, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.setPen(linePen);
}

// Sets up a painter for a canvas: aliased lines, the canvas font, opaque white text ground.
void PrepareCanvas(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(CanvasFont());
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
}

// A black 1-pixel frame round the whole picture, filled white: this erases the previous drawing.
void DrawFrame(QPainter& painter, int width, int height) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.setBrush(Qt::NoBrush);
}

void RequireCanvas(const QImage& image) {
    if (image.isNull()) throw std::invalid_argument("Нет холста для рисунка");
}

}  // namespace

QColor ActivityCurveColor(ActivityCurve curve) {
    switch (curve) {
        case ActivityCurve::Life: return QColor(255, 0, 0);
        case ActivityCurve::Energy: return QColor(0, 0, 255);
        case ActivityCurve::Soul: return QColor(255, 0, 255);
        case ActivityCurve::Spirit: return QColor(0, 128, 128);
    }
    throw std::out_of_range("Неизвестная кривая активности");
}

QColor BiorhythmColor(Biorhythm rhythm) {
    switch (rhythm) {
        case Biorhythm::Physical: return QColor(255, 0, 0);
        case Biorhythm::Emotional: return QColor(0, 0, 255);
        case Biorhythm::Intellectual: return QColor(0, 128, 0);
        case Biorhythm::Psychokinetic: return QColor(128, 0, 128);
        case Biorhythm::Astramental: return QColor(128, 0, 0);
    }
    throw std::out_of_range("Неизвестный биоритм");
}

QColor AppWorkspaceColor() { return QColor(171, 171, 171); }

QFont CanvasFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QImage NewPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void DrawLifeActivity(QImage& image, const TSlavDateTime& birth) {
    RequireCanvas(image);
    QPainter painter(&image);
    DrawLifeActivity(painter, image.size(), birth);
}

void DrawLifeActivity(QPainter& painter, QSize size, const TSlavDateTime& birth) {
    const int W = size.width();
    const int H = size.height();
    const int baseline = H - 20;
    PrepareCanvas(painter);
    DrawFrame(painter, W, H);

    for (int i = 0; i <= 10; ++i) {
        const int x = ActivityColumn(i, 12, W);
        TextOut(painter, x, H - 32, QString::number(CheckedAdd(birth.Year, 12 * i)));
        painter.drawLine(x, 0, x, baseline);
    }

    painter.setPen(QPen(AppWorkspaceColor(), 1));
    for (int i = 0; i <= 8; ++i) {
        const int x = ActivityColumn(i, 16, W);
        // The birth year is already written under the 12-year grid.
        if (i > 0) TextOut(painter, x, H - 19, QString::number(CheckedAdd(birth.Year, 16 * i)));
        painter.drawLine(x, 0, x, baseline);
    }
    for (int level = 0; level <= 10; ++level) {
        const int y = ActivityRow(level, H);
        painter.drawLine(0, y, W, y);
    }

    for (ActivityCurve curve : ActivityCurves) {
        painter.setPen(QPen(ActivityCurveColor(curve), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const std::int32_t step = ActivityStepYears(curve);
        QPolygon line;
        line << QPoint(0, baseline);
        const std::vector<std::int32_t> levels = ActivityLevels(ActivityNumber(birth, curve));
        for (int i = 1; i <= static_cast<int>(levels.size()); ++i)
            line << QPoint(ActivityColumn(i, step, W), ActivityRow(levels[static_cast<std::size_t>(i - 1)], H));
        painter.drawPolyline(line);
    }
    // The curves all set out from the lower left corner, across the birth year: written again on
    // top, clear of the frame, it reads whole ("1985", not "985").
    TextOut(painter, 2, H - 32, QString::number(birth.Year));
}

void DrawBiorhythms(QImage& image, const TSlavDateTime& birth, QDate target, bool exact) {
    RequireCanvas(image);
    if (!target.isValid()) throw std::invalid_argument("Неверная дата для биоритмов");
    QPainter painter(&image);
    DrawBiorhythms(painter, image.size(), birth, target, exact);
}

void DrawBiorhythms(QPainter& painter, QSize size, const TSlavDateTime& birth, QDate target, bool exact) {
    if (!target.isValid()) throw std::invalid_argument("Неверная дата для биоритмов");
    const int W = size.width();
    const int H = size.height();
    PrepareCanvas(painter);
    DrawFrame(painter, W, H);

    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(W / 2, 0, W / 2, H);
    painter.drawLine(0, H / 2, W, H / 2);
    painter.setPen(QPen(Qt::black, 1));

    // One calendar day per sixteenth of the width, the target day just right of the axis.
    for (int i = 0; i <= 16; ++i)
        TextOut(painter, i * W / 16 + 3, H / 2 + 6, QString::number(target.addDays(i - 8).day()));

    const std::int32_t n = BiorhythmDayCount(birth, target.year(), target.month(), target.day());
    for (Biorhythm rhythm : Biorhythms) {
        painter.setPen(QPen(BiorhythmColor(rhythm), 1));
        const long double period = BiorhythmPeriod(rhythm, exact);
        // Column 1 is skipped: the first segment runs from column 0 straight to column 2.
        QPolygon line;
        line << QPoint(0, BiorhythmRow(0, n, period, W, H));
        for (int x = 2; x <= W; ++x) line << QPoint(x, BiorhythmRow(x, n, period, W, H));
        painter.drawPolyline(line);
    }
}

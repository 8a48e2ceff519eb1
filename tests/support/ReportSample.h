// A document shaped like the program's reports (titles, keyword runs, long paragraphs, links, a
// report table with a coloured cell, a picture), written through the document API, for tests,
// benchmarks and the look-at-it renderings.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include "RichDocument.h"

// A small picture of clearly distinct colours (pixel probes can find it).
inline QImage SamplePicture() {
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(QColor(250, 240, 200));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(200, 30, 30));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(10, 10, 60, 60));
  painter.setBrush(QColor(30, 90, 200));
  painter.drawRect(QRectF(70, 30, 40, 40));
  return image;
}

// Writes `sections` titled sections of prose with a table after every second one.
inline void WriteSampleReport(RichDocument& doc, int sections) {
  doc.AddNL(QStringLiteral("Дата рождения: 1 января 2000 года, 12:00:00"), 1, 1);
  doc.AddNL(QStringLiteral("Лето 7528 от С.М.З.Х., месяц Рамхатъ, день 10"), 2, 1);
  doc.AddNL(QString(), 0, 0);
  static const QString prose[] = {
      QStringLiteral("Рождённый в этот час наделён спокойной силой и умением доводить начатое "
                     "до конца. Ему легко даются ремёсла, требующие терпения и точной руки, а "
                     "в делах общих он становится опорой для тех, кто рядом."),
      QStringLiteral("Летом его стихия — земля: он чувствует время сева и время жатвы, не "
                     "торопит событий и не упускает своего срока. Близкие ценят в нём "
                     "верность слову и тихую, но неуступчивую доброту."),
      QStringLiteral("Покровитель дня учит не растрачивать силы на пустые споры. Решения, "
                     "принятые на рассвете, оказываются для него самыми удачными, а долгие "
                     "дороги приносят встречи, которые меняют судьбу к лучшему."),
  };
  for (int s = 0; s < sections; ++s) {
    doc.AddNL(QStringLiteral("Раздел %1. Толкование чертога и зала").arg(s + 1), 1, 0);
    doc.AddNL(QStringLiteral("Ключевые слова: "), 0, 0);
    doc.Add(QStringLiteral("терпение, верность, труд"), 3);
    for (const QString& text : prose) doc.AddNL(text, 0, 0);
    doc.AddNL(QStringLiteral("Подробнее: "), 0, 0);
    doc.Add(QStringLiteral("о чертоге Вепря"), 4);
    doc.Add(QStringLiteral(" и "), 0);
    doc.Add(QStringLiteral("о зале Рыси"), 5);
    if (s % 2 == 1) {
      RichTable table = doc.AddTable(4, 3);
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
          RichDocument cell = table.Cell(r, c);
          cell.Clear();
          cell.AddNL(r == 0 ? QStringLiteral("Столбец %1").arg(c + 1)
                            : QStringLiteral("Лето %1").arg(7520 + r * 3 + c),
                     r == 0 ? 1 : 0, 1);
          if (r == 2 && c == 1) cell.AddNL(QStringLiteral("второй абзац ячейки"), 3, 1);
        }
      table.SetCellColor(1, 1, QColor(255, 255, 180));
    }
  }
  doc.AddPicture(SamplePicture(), 1);
  doc.AddNL(QStringLiteral("Конец отчёта."), 2, 1);
}

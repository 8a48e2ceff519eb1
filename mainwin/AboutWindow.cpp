// The window "О программе".
#include "AboutWindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "PlatformIcons.h"

QDialog* MakeAboutWindow(QWidget* parent) {
  auto* window = new QDialog(parent);
  window->setObjectName(QStringLiteral("AboutWindow"));
  window->setWindowTitle(QStringLiteral("О программе"));
  auto* picture = new QLabel(window);
  // The program's icon at 64×64, kept at the top of its column next to the text.
  picture->setPixmap(AppIcon(QStringLiteral("rovalesh")).pixmap(64, 64));
  picture->setAlignment(Qt::AlignTop);
  auto* text = new QLabel(window);
  text->setObjectName(QStringLiteral("AboutText"));
  text->setTextFormat(Qt::RichText);
  text->setWordWrap(true);
  text->setFixedWidth(400);  // a known width, so the wrapped text gets its full height
  // %1 receives the version string from the ROVALESH_VERSION macro. The rest is rich text: a
  // heading, the description with the accepted date range, and a two-column table of the main
  // window's keys.
  text->setText(
      QStringLiteral("<p><b style='font-size:14pt'>Ровалеш</b><br>версия %1</p>"
                     "<p>Калькулятор славянского календаря «Коляды дар» и его нумерологии: по григорианским "
                     "дате и времени события программа находит славянскую дату и время, место лета в круголете, "
                     "чертог и зал, числа имени и жизни, строит жреческий квадрат, график жизненной активности "
                     "и биоритмы, печатает отчёты и справки. Даты принимаются с 1 марта 1900 по 28 февраля "
                     "2100 года.</p>"
                     "<p><b>Клавиши главного окна</b></p>"
                     "<table cellspacing='0' cellpadding='1'>"
                     "<tr><td>Ctrl+T&nbsp;&nbsp;</td><td>сейчас: текущие дата и время</td></tr>"
                     "<tr><td>Ctrl+P</td><td>отчёт о дате (печать)</td></tr>"
                     "<tr><td>Ctrl+C</td><td>копировать результат</td></tr>"
                     "<tr><td>Ctrl+E</td><td>текстовый редактор</td></tr>"
                     "<tr><td>Alt+Б, Alt+Г, Alt+Ж</td><td>биоритмы, график ЖА, жреческий квадрат</td></tr>"
                     "<tr><td>Tab</td><td>к следующему полю или кнопке; Пробел или Enter нажимает кнопку</td></tr>"
                     "<tr><td>← →</td><td>на ленте: другая вкладка</td></tr>"
                     "<tr><td>F1</td><td>это окно</td></tr>"
                     "</table>")
          .arg(QStringLiteral(ROVALESH_VERSION)));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
  // The Close button has the reject role, so pressing it rejects the dialog, the same way Escape
  // does.
  QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addWidget(picture);
  // Stretch 1 gives any extra width to the text and not to the icon.
  row->addWidget(text, 1);
  auto* column = new QVBoxLayout(window);
  column->addLayout(row);
  column->addWidget(buttons);
  // SetFixedSize fixes the window at its layout's size hint and rules out resizing. Because the
  // text width is fixed, the height follows from the wrapped text.
  column->setSizeConstraint(QLayout::SetFixedSize);
  return window;
}

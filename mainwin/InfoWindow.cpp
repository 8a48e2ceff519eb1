// The information window and its style sheet.
#include "InfoWindow.h"

#include <QPushButton>
#include <QShowEvent>

#include "RichView.h"
#include "WindowPlacement.h"

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("О..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The fixed size matches the view at (8,8) 457×265 and the OK button below it at y 280.
    setFixedSize(479, 311);
    setAutoFillBackground(true);
    QPalette sky = palette();
    sky.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));  // clSkyBlue
    setPalette(sky);

    RichView1 = new RichView(this);
    RichView1->setGeometry(8, 8, 457, 265);
    StyleSheet& s = RichView1->Styles();
    // Text styles 1 to 5 are set here; 4 and 5 look the same, underlined and green. Paragraph
    // style 0 is justified and style 1 is centred.
    s.Text(1).bold = true;
    s.Text(1).color = Qt::black;
    s.Text(2).pointSize = 12;
    s.Text(2).bold = true;
    s.Text(2).color = QColor(0, 0, 128);  // navy
    s.Text(3).italic = true;
    s.Text(3).color = QColor(128, 0, 0);  // maroon
    for (int jump : {4, 5}) {
        s.Text(jump).underline = true;
        s.Text(jump).color = QColor(0, 128, 0);  // green
    }
    s.Para(0).alignment = Qt::AlignJustify;
    s.Para(1).alignment = Qt::AlignHCenter;

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setGeometry(216, 280, 75, 25);
    // As the default button, OK also takes Enter and accepts the dialog.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show the program asks for centres the window on its parent. A spontaneous show from
    // the window system, such as a restore, leaves the window where it was.
    if (!event->spontaneous()) CentreWindow(this, parentWidget());
}

// TForm4, the information window "О...": a small modal window whose view shows one explanation
// section at a time. Callers clear the view, write into it, format it and show the window.
#pragma once

#include <QDialog>

class RichView;
class QPushButton;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    RichView* RichView1;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* event) override;
};

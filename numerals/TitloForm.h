// Unit `titlo`, the window TTitloFrm "Титло. Перевод из цифирь в числа.": a number typed as
// digits is shown as Cyrillic numeral letters, as a hand-written picture and as a reading that
// names every letter.
#pragma once

#include <QDialog>
#include <cstdint>

#include "Titlo.h"
#include "TitloPicture.h"

class QLabel;
class QLineEdit;
class QPushButton;
class RichView;
class StyleSheet;

// Created hidden at start-up with the other windows and kept for the whole run; Open() shows it.
// It reads nothing from the rest of the program. "Закрыть" only hides it, and it keeps its digits,
// letters, marks and reading until the next change of the digits.
class TTitloFrm : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` becomes the parent: the window stays above it and opens centred on it.
    explicit TTitloFrm(QWidget* mainWindow = nullptr);

    // Shows the window (or brings it to the front when it is already shown) and puts the caret
    // into the digits field.
    void Open();

    // ---- controls, named as in the window's layout ----
    QLabel* lbl1;             // "Цифровая запись:"
    QLineEdit* Edit1;         // the digits, at most 12
    QLabel* lbl2;             // "Буквицы:"
    QLineEdit* Edit2;         // the letter line, in the font "Slav49"; read-only
    QLabel* lbl3;             // "Числовая запись:"
    QLabel* img1;             // the picture, 489 x 73
    QLabel* lbl4;             // "Расшифровка"
    RichView* RichView1;      // the reading
    QPushButton* SRVButton1;  // "Закрыть"

    // The reading's style sheet (owned by RichView1).
    StyleSheet& RVS();
    // The marks of the letter line: `bolshie` and `bolshieSize`.
    const TitloMarks& Marks() const { return marks_; }
    // The picture as last drawn, with the canvas state the drawing left.
    const TitloCanvas& Canvas() const { return canvas_; }

    // ---- event handlers ----
    // Converts the digits of Edit1 into the letter line, marks, picture and reading.
    void Edit1Change();
    // Redraws the picture from the letter line and the marks.
    void Edit2Change();
    // Appends the letter whose value is n to the letter line (nothing when no letter has it).
    void Stavim(std::int32_t n);
    void SRVButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    class FormWriter;

    TitloMarks marks_;
    TitloCanvas canvas_;
};

// The numeral window: its controls, the conversion run at every change of the digits, and the
// redraw of the picture at every change of the letter line.
#include "TitloForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include "Guard.h"
#include "RichView.h"
#include "WindowPlacement.h"
#include "TextViews.h"
#include "RichStyles.h"

namespace {
const QString kSlav49 = QStringLiteral("Slav49");

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}


// Fonts of the window given in pixels of a 96 dpi screen, so the layout holds at any scale.
QFont PixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}
}  // namespace

// Hands every step of a conversion to the window's fields, in writing order, so the letter line
// grows letter by letter and the picture follows it.
class TTitloFrm::FormWriter final : public TitloWriter {
public:
    explicit FormWriter(TTitloFrm& form) : form_(form) {}
    void Mark(std::int32_t mark) override { form_.marks_.Add(mark); }
    void Letter(std::int32_t value) override { form_.Stavim(value); }
    void BillionSign() override { form_.Edit2->setText(form_.Edit2->text() + QChar(TitloBillionSign)); }
    void Reading(const TitloReadingLine& line) override {
        form_.RichView1->Add(QChar(line.letter) + QStringLiteral(" - "), TextStyleNo::Normal);
        form_.RichView1->Add(QString::fromStdString(line.text), TextStyleNo::Heading);
        form_.RichView1->AddNL(QString(), TextStyleNo::Heading, ParaStyleNo::Centred);
    }

private:
    TTitloFrm& form_;
};

TTitloFrm::TTitloFrm(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Титло. Перевод из цифирь в числа."));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(510, 332);

    lbl1 = MakeLabel(this, QStringLiteral("Цифровая запись:"), 8, 16);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(112, 8, 393, 21);
    Edit1->setFont(PixelFont(QStringLiteral("Microsoft Sans Serif"), 11));
    Edit1->setMaxLength(TitloMaxDigits);

    lbl2 = MakeLabel(this, QStringLiteral("Буквицы:"), 55, 48);
    Edit2 = new QLineEdit(this);
    Edit2->setGeometry(112, 40, 393, 30);
    Edit2->setReadOnly(true);
    Edit2->setFont(PixelFont(kSlav49, 19));

    lbl3 = MakeLabel(this, QStringLiteral("Числовая запись:"), 18, 72);
    img1 = new QLabel(this);
    img1->setGeometry(16, 88, canvas_.Image().width(), canvas_.Image().height());

    lbl4 = MakeLabel(this, QStringLiteral("Расшифровка"), 16, 168);
    RichView1 = new RichView(this);
    RichView1->setGeometry(16, 184, 401, 137);

    SRVButton1 = new QPushButton(QStringLiteral("Закрыть"), this);
    SRVButton1->setGeometry(430, 295, 75, 25);
    SRVButton1->setAutoDefault(false);

    connect(Edit1, &QLineEdit::textChanged, this, Guarded(this, [this] { Edit1Change(); }));
    connect(Edit2, &QLineEdit::textChanged, this, Guarded(this, [this] { Edit2Change(); }));
    connect(SRVButton1, &QPushButton::clicked, this, Guarded(this, [this] { SRVButton1Click(); }));

    Edit2Change();  // the empty numeral until something is typed
}

void TTitloFrm::Open() {
    show();
    raise();
    activateWindow();
    Edit1->setFocus();
}

void TTitloFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) CentreWindow(this, parentWidget());
}

StyleSheet& TTitloFrm::RVS() { return RichView1->Styles(); }

void TTitloFrm::Edit1Change() {
    RVS().Text(TextStyleNo::Normal).fontFamily = kSlav49;  // the letter before " - " shows its Slavonic glyph
    RichView1->Clear();

    const QString typed = Edit1->text();
    const std::u16string digits = TitloDigits(Utf16View(typed));
    if (digits.size() != static_cast<std::size_t>(typed.size())) {
        // The caret stays after the digit it followed.
        const auto caret = TitloDigits(Utf16View(typed).substr(0, static_cast<std::size_t>(Edit1->cursorPosition()))).size();
        const QSignalBlocker quiet(Edit1);  // writing the digits back is no new change
        Edit1->setText(QString::fromStdU16String(digits));
        Edit1->setCursorPosition(static_cast<int>(caret));
    }

    const std::int64_t n = TitloNumber(digits);
    marks_.Clear();
    Edit2->clear();
    if (n < 1) return;

    FormWriter writer(*this);
    WriteTitlo(n, writer);
    RichView1->Format();
}

void TTitloFrm::Edit2Change() {
    DrawTitlo(canvas_, Edit2->text(), marks_);
    img1->setPixmap(QPixmap::fromImage(canvas_.Image()));
}

void TTitloFrm::Stavim(std::int32_t n) {
    if (const std::int32_t i = FindTitloChar(n); i > 0)
        Edit2->setText(Edit2->text() + QChar(TitloChars[i].bukva));
}

void TTitloFrm::SRVButton1Click() { hide(); }

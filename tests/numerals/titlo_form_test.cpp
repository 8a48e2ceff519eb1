// The numeral window driven as a user drives it: typing and pasting digits, reading the letter
// line, the marks, the reading and the picture, closing and opening again.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "RichView.h"
#include "TitloForm.h"

namespace {

// Each test gets a fresh window, which stays hidden unless the test opens it.
class TitloFormTest : public testing::Test {
protected:
    TTitloFrm form;

    // Clearing first makes each call replace the old number. keyClicks sends one key per
    // character, so the filtering and the 12-character limit apply as they would to a user.
    void Type(const QString& text) {
        form.Edit1->clear();
        QTest::keyClicks(form.Edit1, text);
    }
    std::vector<RichParagraph> Reading() { return form.RichView1->Doc().Paragraphs(); }
    // The picture as a fresh canvas draws the window's letters and marks.
    QImage Expected() {
        TitloCanvas canvas;
        // The letters are taken from Edit2 and the marks from the form, so the check is that the
        // picture agrees with what the window itself shows.
        DrawTitlo(canvas, form.Edit2->text(), form.Marks());
        return canvas.Image();
    }
    // Converted to RGB32 before comparing, since QImage equality also takes the format into
    // account.
    QImage Shown() { return form.img1->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(TitloFormTest, CreatedHiddenWithItsLayout) {
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Титло. Перевод из цифирь в числа."));
    EXPECT_EQ(form.size(), QSize(510, 332));
    EXPECT_EQ(form.Edit1->maxLength(), 12);
    EXPECT_TRUE(form.Edit2->isReadOnly());
    EXPECT_EQ(form.img1->geometry(), QRect(16, 88, 489, 73));
    EXPECT_EQ(form.SRVButton1->text(), QStringLiteral("Закрыть"));
    EXPECT_EQ(Shown(), Expected());  // the empty numeral is there before anything is typed
}

// "12a" keeps "12", read as 2 then 10, giving "ВI". The cursor stays at the end, after the two
// kept digits.
TEST_F(TitloFormTest, NonDigitsAreDroppedWithoutRunningTwice) {
    Type(QStringLiteral("12a"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("12"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("ВI"));
    EXPECT_EQ(form.Edit1->cursorPosition(), 2);

    form.Edit1->clear();
    // Insert puts a whole string in at once, as a paste does; both letters must be removed in that
    // single change.
    form.Edit1->insert(QStringLiteral("a1b2"));  // a paste
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("12"));
    EXPECT_EQ(Reading().size(), 3u);  // two lines and the closing empty paragraph, written once

    // Thirteen digits typed: maxLength drops the thirteenth.
    Type(QStringLiteral("1234567890123"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("123456789012"));
}

// Only the first paragraph is left-aligned, with style 0, and is split into two runs: "А - " in
// text style 0, the rest in style 1. Every later paragraph, the closing empty one included, is
// centred with style 1.
TEST_F(TitloFormTest, ReadingFirstLineLeftTheRestCentred) {
    Type(QStringLiteral("11"));
    const auto paragraphs = Reading();
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0].text, QStringLiteral("А - 1 Единица(Един)"));
    EXPECT_EQ(paragraphs[0].paraStyle, 0);
    ASSERT_EQ(paragraphs[0].runs.size(), 2u);
    EXPECT_EQ(paragraphs[0].runs[0].text, QStringLiteral("А - "));
    EXPECT_EQ(paragraphs[0].runs[0].textStyle, 0);
    EXPECT_EQ(paragraphs[0].runs[1].textStyle, 1);
    EXPECT_EQ(paragraphs[1].text, QStringLiteral("I - 10 Десять(Един)"));
    EXPECT_EQ(paragraphs[1].paraStyle, 1);
    EXPECT_EQ(paragraphs[2].text, QString());
    EXPECT_EQ(paragraphs[2].paraStyle, 1);
    // The font is checked both in the style table and in the rendered document, so a style that
    // never reaches the text would fail.
    EXPECT_EQ(form.RVS().Text(0).fontFamily, QStringLiteral("Slav49"));
    const QTextBlock first = form.RichView1->document()->begin();
    EXPECT_EQ(first.begin().fragment().charFormat().font().family(), QStringLiteral("Slav49"));
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(TitloFormTest, LettersMarksAndPictureOfLargeNumbers) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("15000"), QStringLiteral("АЕ")},
        {QStringLiteral("101000000000"), QStringLiteral("РАЫ")},
        {QStringLiteral("999999999999"), QStringLiteral("ЦYGЫGGGGGGЦYG")},
    };
    for (const auto& [digits, letters] : cases) {
        Type(digits);
        EXPECT_EQ(form.Edit2->text(), letters);
        const TitloNumeral expected = CollectTitlo(digits.toLongLong());
        EXPECT_EQ(form.Marks(), expected.marks) << digits.toStdString();
        // One more paragraph than reading lines: the closing empty one.
        EXPECT_EQ(Reading().size(), expected.reading.size() + 1);
        EXPECT_EQ(Shown(), Expected()) << digits.toStdString();
    }
}

// Starting from two thousand million leaves marks to clear (bolshieSize 2). Both zero and empty
// input clear the reading entirely, with no closing paragraph, and draw the empty numeral.
TEST_F(TitloFormTest, EmptyOrZeroClearsEverything) {
    Type(QStringLiteral("2000000000"));
    ASSERT_EQ(form.Marks().bolshieSize, 2);
    for (const QString& typed : {QStringLiteral("000"), QString()}) {
        Type(typed);
        EXPECT_EQ(form.Edit2->text(), QString());
        EXPECT_TRUE(Reading().empty());
        EXPECT_EQ(form.Marks().bolshieSize, 0);
        TitloCanvas empty;
        DrawTitlo(empty, QString(), TitloMarks{});
        EXPECT_EQ(Shown(), empty.Image());
    }
}

TEST_F(TitloFormTest, CloseHidesAndKeepsTheNumeral) {
    form.Open();
    EXPECT_TRUE(form.isVisible());
    Type(QStringLiteral("1000"));
    QTest::mouseClick(form.SRVButton1, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    form.Open();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("1000"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("А"));
    // Of(1) is 1000 here: the thousand is kept after reopening, not only the letter.
    EXPECT_EQ(form.Marks().Of(1), 1000);
    form.hide();
}

}  // namespace

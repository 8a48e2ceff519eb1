// Every copy the program makes carries the Russian locale tag and a Windows-1251 text form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <functional>

#include "Clipboard.h"
#include "ClipboardHook.h"
#include "DocumentFormats.h"
#include "RichView.h"
#include "MainWindow.h"

namespace {

// The locale format holds the number as four little-endian bytes, 0x19 + 0x04 × 256 = 1049, and
// the ANSI form must equal EncodeCp1251 of the text left on the clipboard, which is itself checked
// to come through unchanged.
TEST(Clipboard, CopiesCarryTheLocaleAndTheAnsiText) {
    TLangClipboard::Install();
    auto* data = new QMimeData;
    data->setText(QStringLiteral("Славянская дата: 20 Бейлетъ(3) 7508"));
    WriteClipboard(data);
    const QMimeData* onBoard = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(onBoard, nullptr);
    EXPECT_EQ(TLangClipboard::LocaleOf(onBoard), 1049);
    EXPECT_EQ(onBoard->data(TLangClipboard::kLocaleMime), QByteArray("\x19\x04\x00\x00", 4));
    EXPECT_EQ(onBoard->data(TLangClipboard::kAnsiTextMime), EncodeCp1251(onBoard->text()));
    EXPECT_EQ(onBoard->text(), QStringLiteral("Славянская дата: 20 Бейлетъ(3) 7508"));
}

TEST(Clipboard, ACopyFromAViewGoesThroughTheProgramsClipboard) {
    TLangClipboard::Install();
    RichView view;
    view.AddNL(QStringLiteral("Чертог: Воранъ-Коляда"), 1, 0);
    view.Format();
    view.selectAll();
    // The copy from the view must go through the program's clipboard route for the tag to appear;
    // only a part of the copied text is checked, since the view may copy more than the one line.
    view.CopySelection();
    EXPECT_EQ(TLangClipboard::LocaleOf(QGuiApplication::clipboard()->mimeData()), 1049);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Воранъ-Коляда")));
}

// Copies that Qt's own widgets make with Ctrl+C carry the tag too: the name field, an editable
// combo box, the time field, a read-only field.
TEST(Clipboard, CopiesFromLineEditsAndComboBoxesCarryTheLocale) {
    TLangClipboard::Install();
    QTemporaryDir dir;
    TForm1 main(dir.filePath(QStringLiteral("data.dats")));
    main.Edit1->setText(QStringLiteral("ЯРОСЛАВ"));
    main.DateTimePicker3->setTime(QTime(17, 5, 9));
    QComboBox fonts;
    fonts.setEditable(true);
    fonts.addItem(QStringLiteral("Шрифт «Славянский»"));
    QLineEdit readOnly(QStringLiteral("Числовая запись: ЦЫ"));
    readOnly.setReadOnly(true);
    // Each case names the widget that gets the Ctrl+C, how its text is selected and what must be
    // copied; for the combo box the key goes to its line edit, and the time field copies QTime(17,
    // 5, 9) as "17:05:09".
    const struct {
        const char* what;
        QWidget* target;
        std::function<void()> select;
        QString expected;
    } cases[] = {
        {"name field", main.Edit1, [&] { main.Edit1->selectAll(); }, QStringLiteral("ЯРОСЛАВ")},
        {"editable combo box", fonts.lineEdit(), [&] { fonts.lineEdit()->selectAll(); },
         QStringLiteral("Шрифт «Славянский»")},
        {"time field", main.DateTimePicker3, [&] { main.DateTimePicker3->selectAll(); }, QStringLiteral("17:05:09")},
        {"read-only field", &readOnly, [&] { readOnly.selectAll(); }, QStringLiteral("Числовая запись: ЦЫ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing first makes sure the data checked below comes from this case's copy and not
        // from the one before.
        QGuiApplication::clipboard()->clear();
        c.select();
        QTest::keySequence(c.target, QKeySequence::Copy);
        // Events queued by the copy run here, before the clipboard is read.
        QCoreApplication::processEvents();
        const QMimeData* onBoard = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(onBoard, nullptr);
        EXPECT_EQ(onBoard->text(), c.expected);
        EXPECT_EQ(TLangClipboard::LocaleOf(onBoard), 1049);
        EXPECT_EQ(onBoard->data(TLangClipboard::kAnsiTextMime), EncodeCp1251(c.expected));
    }
}

// AttachLocale works on a QMimeData of its own, without Install: with no text present, the locale
// tag is still added but no ANSI form is.
TEST(Clipboard, DataWithoutTextStillGetsTheTag) {
    QMimeData data;
    data.setData(QStringLiteral("application/octet-stream"), "raw");
    TLangClipboard::AttachLocale(&data);
    EXPECT_EQ(TLangClipboard::LocaleOf(&data), 1049);
    EXPECT_FALSE(data.hasFormat(TLangClipboard::kAnsiTextMime));
}

}  // namespace

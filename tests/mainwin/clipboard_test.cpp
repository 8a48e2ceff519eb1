// Every copy the program makes carries the Russian locale tag and a Windows-1251 text form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStringEncoder>

#include "Clipboard.h"
#include "ClipboardHook.h"
#include "RichView.h"

namespace {

TEST(Clipboard, CopiesCarryTheLocaleAndTheAnsiText) {
    TLangClipboard::Install();
    auto* data = new QMimeData;
    data->setText(QStringLiteral("Славянская дата: 20 Бейлетъ(3) 7508"));
    WriteClipboard(data);
    const QMimeData* onBoard = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(onBoard, nullptr);
    EXPECT_EQ(TLangClipboard::LocaleOf(onBoard), 1049);
    EXPECT_EQ(onBoard->data(TLangClipboard::kLocaleMime), QByteArray("\x19\x04\x00\x00", 4));
    QStringEncoder encoder("windows-1251");
    EXPECT_EQ(onBoard->data(TLangClipboard::kAnsiTextMime), QByteArray(encoder(onBoard->text())));
    EXPECT_EQ(onBoard->text(), QStringLiteral("Славянская дата: 20 Бейлетъ(3) 7508"));
}

TEST(Clipboard, ACopyFromAViewGoesThroughTheProgramsClipboard) {
    TLangClipboard::Install();
    RichView view;
    view.AddNL(QStringLiteral("Чертог: Воранъ-Коляда"), 1, 0);
    view.Format();
    view.selectAll();
    view.CopySelection();
    EXPECT_EQ(TLangClipboard::LocaleOf(QGuiApplication::clipboard()->mimeData()), 1049);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Воранъ-Коляда")));
}

TEST(Clipboard, DataWithoutTextStillGetsTheTag) {
    QMimeData data;
    data.setData(QStringLiteral("application/octet-stream"), "raw");
    TLangClipboard::AttachLocale(&data);
    EXPECT_EQ(TLangClipboard::LocaleOf(&data), 1049);
    EXPECT_FALSE(data.hasFormat(TLangClipboard::kAnsiTextMime));
}

}  // namespace

// The hyperlinks of the result panel open their interpretation sections in the information
// window, which keeps the caption of the last titled section.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include <QAction>

#include "Redact.h"
#include "RichView.h"
#include "MainWindow.h"
#include "WindowSet.h"
#include "InfoWindow.h"

namespace {

// Opens link `id` and returns the information window's caption and first paragraph as it was shown.
std::pair<QString, QString> OpenLink(int id) {
    TForm4* info = Windows().Form4;
    std::pair<QString, QString> seen;
    QTimer::singleShot(0, info, [info, &seen] {
        seen = {info->windowTitle(), info->RichView1->Doc().Paragraphs().front().text};
        info->accept();
    });
    emit Windows().Form1->RichView1->jump(id);
    return seen;
}

TEST(PanelLinks, EachLinkShowsItsSectionUnderTheLastCaption) {
    QTemporaryDir dir;
    CreateWindowSet(dir.filePath(QStringLiteral("data.dats")));
    TForm1& f = *Windows().Form1;
    f.SetPickerDateTime(QDate(2000, 1, 1), QTime(12, 0, 0));
    f.DateTimePicker1Change();

    // Right after start the untitled sections show under "О...".
    auto [caption, first] = OpenLink(1);
    EXPECT_EQ(caption, QStringLiteral("О..."));
    EXPECT_EQ(first, QStringLiteral("132 Огненный Мир"));

    std::tie(caption, first) = OpenLink(2);
    EXPECT_EQ(caption, QStringLiteral("Бог-покровитель дня недели Индра"));
    EXPECT_EQ(first, caption);

    std::tie(caption, first) = OpenLink(0);
    EXPECT_EQ(caption, QStringLiteral("Бог-покровитель дня недели Индра"));
    EXPECT_EQ(first, QStringLiteral("Четверть:"));

    const struct { int id; const char* heading; } titled[] = {
        {3, "Эмоциональная основа. Цифра 4 значит.."},
        {4, "Духовная основа. Цифра 7 значит.."},
        {5, "Свойства чертога.Воранъ-Коляда"},
        {6, "ВРАТ МУДРОСТИ И СМЕРТИ. Свойства зала."},
    };
    for (const auto& t : titled) {
        std::tie(caption, first) = OpenLink(t.id);
        EXPECT_EQ(caption, QString::fromUtf8(t.heading)) << t.id;
        EXPECT_EQ(first, QString::fromUtf8(t.heading)) << t.id;
    }
}

TEST(RibbonCommands, EveryCommandIsConnectedAndReportsReachTheEditor) {
    QTemporaryDir dir;
    CreateWindowSet(dir.filePath(QStringLiteral("data.dats")));
    TForm1& f = *Windows().Form1;
    for (QAction* a : {f.Action1, f.Action2, f.Action3, f.Action10, f.Action11, f.Action12, f.Action13, f.Action14,
                       f.Action15, f.Action16, f.Action17, f.Action18, f.Action19, f.Action20, f.Action33,
                       f.ActionTitlo})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    TRedact& editor = *Windows().Redact;
    QTimer::singleShot(0, &editor, [&editor] { editor.close(); });
    f.Action16->trigger();  // "Сущность годов"
    const auto paragraphs = editor.Report().Paragraphs();
    ASSERT_GE(paragraphs.size(), 288u);
    EXPECT_EQ(paragraphs.front().text, QStringLiteral("1 Земной Путь"));

    // "Коляды дар на текущее лето" is the calendar of the summer the main window shows.
    f.SetPickerDateTime(QDate(2012, 9, 22), QTime(19, 0, 0));
    f.DateTimePicker1Change();
    ASSERT_EQ(f.Moment().SlavYear, 7521);
    QTimer::singleShot(0, &editor, [&editor] { editor.close(); });
    f.Action13->trigger();
    const auto calendar = editor.Report().Paragraphs();
    ASSERT_GE(calendar.size(), 2u);
    EXPECT_EQ(calendar[0].text, QStringLiteral("Коляды Даръ"));
    EXPECT_EQ(calendar[1].text, QStringLiteral("Лето 7521 от Сотворения Мира в Звёздном Храме"));
}

}  // namespace

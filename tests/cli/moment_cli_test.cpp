// rovalesh-cli moment as a user runs it: panel lines, JSON, batch lines and argument errors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "args.h"
#include "work.h"
#include "run_cli.h"

namespace {

// Counts newline characters only, so a last line without a trailing newline is not counted: "a\nb"
// gives 1.
int CountLines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST(MomentCli, PanelLinesOfTheWorkedExample) {
    const CliRun r = RunCli("moment --date 2000-01-01 --time 12:00:00 --name 'иван 2' --today 2000-01-01T12:00:00");
    ASSERT_EQ(r.status, 0) << r.err;
    // The panel has exactly 17 lines, starting with the Slavic date and ending with the hall, each
    // ending in a newline.
    EXPECT_EQ(CountLines(r.out), 17);
    EXPECT_NE(r.out.find("Славянская дата: 20 Бейлетъ(3) 7508\n"), std::string::npos);
    EXPECT_NE(r.out.find("Число имени: 4\n"), std::string::npos);
    EXPECT_NE(r.out.find("Зал: ВРАТ МУДРОСТИ И СМЕРТИ\n"), std::string::npos);
    EXPECT_TRUE(r.out.starts_with("Славянская дата: "));
    EXPECT_TRUE(r.out.ends_with("Зал: ВРАТ МУДРОСТИ И СМЕРТИ\n"));

    const CliRun anonymous = RunCli("moment --date 2000-01-01 --time 12:00:00");
    // Without --name, lines that depend on the name show a prompt between spaces instead of a
    // value.
    EXPECT_NE(anonymous.out.find("Число имени:  введите имя \n"), std::string::npos);
    EXPECT_NE(anonymous.out.find("Структура дня на сегодня:  введите имя \n"), std::string::npos);
}

TEST(MomentCli, JsonCarriesFieldsAndNames) {
    const CliRun r = RunCli("moment --json --date 2000-01-01 --time 12:00:00 --name ИВАН --today 2000-01-01T12:00:00");
    ASSERT_EQ(r.status, 0) << r.err;
    // "hall" is searched for twice, once as a number and once as the hall's text. A plain
    // substring search finds both wherever they stand.
    for (const char* part : {"{\"Year\":2000,", "\"SlavDen\":20,", "\"Krugolet\":132,", "\"ChisloImeni\":4,",
                             "\"chertog\":6,", "\"hall\":6.4132133", "\"hallIndex\":6,", "\"summer\":\"Мир (Явь)\"",
                             "\"hall\":\"ВРАТ МУДРОСТИ И СМЕРТИ\"", "\"dayStructure\":\"9. "})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    EXPECT_EQ(CountLines(r.out), 1);
}

TEST(MomentCli, BatchMatchesSingleMomentsAndReportsBadLines) {
    // The eight lines are: a good line; 29 February in a year that is not leap; a two-word name
    // ending in CRLF; hour 25; garbage; an unknown season; an empty line; and a line of spaces.
    const std::string input =
        "2000-01-01 12:00:00 summer ИВАН\n"
        "2001-02-29 12:00:00 summer\n"
        "1985-05-07 14:30:15 winter анна мария\r\n"
        "2000-01-01 25:00:00 winter\n"
        "garbage\n"
        "2000-01-01 12:00:00 autumn\n"
        "\n"
        "   \n";
    // Status 1 means the batch ran but at least one line failed.
    const CliRun r = RunCli("moment --batch --today 2000-01-01T12:00:00", input);
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> lines;
    for (std::size_t at = 0, nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(r.out.substr(at, nl - at));
    // Six output lines for eight input lines: the two blank lines produce no output.
    ASSERT_EQ(lines.size(), 6u);
    const CliRun single = RunCli("moment --json --date 2000-01-01 --time 12:00:00 --name ИВАН --today 2000-01-01T12:00:00");
    // A good batch line gives the same bytes as the same moment asked for alone with --json.
    EXPECT_EQ(lines[0] + "\n", single.out);
    // Error objects carry the input line's 1-based number, counting the blank lines too.
    EXPECT_TRUE(lines[1].starts_with("{\"line\":2,\"error\":")) << lines[1];
    EXPECT_NE(lines[2].find("\"ChisloImeni\":"), std::string::npos);
    // The CRLF line still parses, and its time reaches the JSON.
    EXPECT_NE(lines[2].find("\"Hour\":14,"), std::string::npos);
    EXPECT_TRUE(lines[3].starts_with("{\"line\":4,")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("{\"line\":5,")) << lines[4];
    EXPECT_TRUE(lines[5].starts_with("{\"line\":6,")) << lines[5];

    // Blank lines ask for nothing and are no error.
    const CliRun clean = RunCli("moment --batch", "\n2000-01-01 12:00:00 winter\n\n");
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(CountLines(clean.out), 1);
}

TEST(MomentCli, BadArgumentsGiveOneLineAndStatus2) {
    for (const char* args : {"moment --date 2001-02-29", "moment --date 2000-13-01", "moment --date 1.1.2000",
                             "moment --time 12:61:00", "moment --time noon", "moment --frobnicate", "moment --date",
                             "frobnicate"}) {
        const CliRun r = RunCli(args);
        // Argument errors give status 2 and print nothing on standard output.
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        EXPECT_GE(CountLines(r.err), 1) << args;
        // Only the moment subcommand is held to exactly one error line. An unknown command may
        // print more.
        if (std::string(args).starts_with("moment")) { EXPECT_EQ(CountLines(r.err), 1) << args << ": " << r.err; }
    }
}

// The arithmetic holds from 1 March 1900 to 28 February 2100; every date option and batch line
// refuses what lies outside, and inside the days follow one another without a gap.
TEST(MomentCli, OneRangeOfDates) {
    struct Case {
        const char* date;
        bool taken;
    };
    // Each boundary is tried on both sides: 1900-02-28 and 1900-03-01, 2100-02-28 and 2100-03-01.
    for (const Case& c : {Case{"1899-12-31", false}, Case{"1900-02-28", false}, Case{"1900-03-01", true},
                          Case{"2000-02-29", true}, Case{"2100-02-28", true}, Case{"2100-03-01", false},
                          Case{"2999-01-01", false}}) {
        // --date and --today share one range check and one message.
        for (const std::string option : {"--date ", "--today "}) {
            const CliRun r = RunCli("moment --json " + option + c.date + " --time 12:00:00");
            EXPECT_EQ(r.status, c.taken ? 0 : 2) << option << c.date;
            if (!c.taken) {
                EXPECT_EQ(r.err, "rovalesh-cli moment: дата вне промежутка с 1 марта 1900 по 28 февраля 2100 года: " +
                                     std::string(c.date) + "\n");
            }
        }
        const CliRun batch = RunCli("moment --batch", std::string(c.date) + " 12:00:00 summer\n");
        // In a batch, a date out of range fails only its own line: status 1 and an error object,
        // not status 2.
        EXPECT_EQ(batch.status, c.taken ? 0 : 1) << c.date;
        EXPECT_EQ(batch.out.find("\"error\":\"дата вне промежутка") != std::string::npos, !c.taken) << batch.out;
    }
    // Consecutive days at both ends: one Slavic day apart.
    for (const char* days : {"1900-03-01 12:00:00 summer\n1900-03-02 12:00:00 summer\n",
                             "2100-02-27 12:00:00 summer\n2100-02-28 12:00:00 summer\n"}) {
        const CliRun r = RunCli("moment --batch", days);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::size_t second = r.out.find('\n') + 1;
        const auto den = [&r](std::size_t from) {
            // Skips the 10 characters of "SlavDen": and parses two characters. stoi stops at a
            // comma, so "5," gives 5.
            const std::size_t at = r.out.find("\"SlavDen\":", from) + 10;
            return std::stoi(r.out.substr(at, 2));
        };
        const int first = den(0), next = den(second);
        // The next day is one more than the first, or it wraps to 1 after a day of 40 or more at
        // the end of a Slavic month.
        EXPECT_TRUE(next == first + 1 || (next == 1 && first >= 40)) << days << first << " " << next;
    }
}

// The day structure reads the reference day at the time of "now", as the main window does, and
// never the entered time: the same today gives the same sentence for a moment at noon and at 23:00.
TEST(MomentCli, DayStructureTakesTodayAtTheTimeOfNow) {
    for (const char* now : {"12:00:00", "23:30:00"}) {
        for (const char* entered : {"12:00:00", "23:30:00"}) {
            // All four pairs of "now" and entered time are tried. Only "now" feeds ReferenceDay,
            // while the entered time goes into the person's moment.
            const CliRun r = RunCli(std::string("moment --json --date 1985-05-07 --name ИВАН --time ") + entered +
                                    " --today 2021-09-25T" + now);
            ASSERT_EQ(r.status, 0) << r.err;
            const int h = std::stoi(std::string(now).substr(0, 2)), m = std::stoi(std::string(now).substr(3, 2));
            const int eh = std::stoi(std::string(entered).substr(0, 2)), em = std::stoi(std::string(entered).substr(3, 2));
            const TSlavDateTime person = ComputeMoment(1985, 5, 7, eh, em, 0, false, u"ИВАН");
            const std::string expected(DayStructureText(person, ReferenceDay(2021, 9, 25, h, m, 0)));
            ASSERT_FALSE(expected.empty());
            EXPECT_NE(r.out.find("\"dayStructure\":\"" + expected), std::string::npos) << now << " " << entered;
        }
    }
    // The evening moves the reference day on, so the two times of "now" differ.
    const TSlavDateTime person = ComputeMoment(1985, 5, 7, 12, 0, 0, false, u"ИВАН");
    // The same person gives different sentences at noon and at 23:30 on the same date, so the
    // tests above really tell the times of "now" apart.
    EXPECT_NE(DayStructureText(person, ReferenceDay(2021, 9, 25, 12, 0, 0)),
              DayStructureText(person, ReferenceDay(2021, 9, 25, 23, 30, 0)));
}

TEST(MomentCli, ParsersAndNameFilter) {
    EXPECT_TRUE(ParseCliDate("2000-02-29"));
    EXPECT_FALSE(ParseCliDate("1900-02-29"));  // a real calendar date, not the calendar core's leap rule
    // The month and the day must each have two digits.
    EXPECT_FALSE(ParseCliDate("2000-2-29"));
    // Seconds may be left out.
    EXPECT_TRUE(ParseCliTime("00:00"));
    EXPECT_FALSE(ParseCliTime("24:00:00"));
    // Letters are upper-cased, the digit is dropped and the space is kept: "иван 2" becomes "ИВАН
    // ".
    EXPECT_EQ(FilterCliName("иван 2"), u"ИВАН ");
    EXPECT_EQ(FilterCliName("ёлка zebra"), u"ЁЛКА EBR");  // Latin Z and A are no name letters
    EXPECT_EQ(FilterCliName("straße"), u"SRSSE");  // full case rules: ß becomes SS
}

}  // namespace

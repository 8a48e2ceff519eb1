// rovalesh-cli titlo: text and JSON output, the batch mode and argument errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"

namespace {

// The result of one in-process run: the status the command returned and all it wrote to each of
// its two output streams.
struct CliRun {
    int status = -1;
    std::string out, err;
};

// Rewinds first, because after the command has written, the file position sits at the end of its
// output; then reads in 4096-byte chunks until fread returns 0.
std::string ReadAll(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    return text;
}

// Runs the command in this process on temporary streams.
CliRun Titlo(const std::vector<std::string_view>& args, const std::string& input = "") {
    // The command is given temporary files as its streams. The input is written and rewound before
    // the call, so the command reads it from its first byte.
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    CliRun r;
    r.status = RunTitloCommand(args, in, out, err);
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    // Closing a std::tmpfile file also deletes it, so nothing is left behind between runs.
    for (std::FILE* f : {in, out, err}) std::fclose(f);
    return r;
}

// Only lines ended by '\n' are returned: "a\nb" gives {"a"}, and empty text gives none. The checks
// on out.size() therefore count only complete lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(text.substr(at, nl - at));
    return lines;
}

// A failed parse is recorded as a test failure but does not stop the test. The returned object is
// then empty, and later lookups yield null values.
QJsonObject ParseObject(const std::string& line) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    EXPECT_TRUE(doc.isObject()) << line;
    return doc.object();
}

// Arguments are read as one number even when split ("15" "000" is 15000), and a leading minus is
// ignored. The text output is the letters, then one reading line per letter.
TEST(TitloCli, TextIsTheLetterLineThenTheReading) {
    const std::pair<std::vector<std::string_view>, const char*> cases[] = {
        {{"11"}, "АI\nА - 1 Единица(Един)\nI - 10 Десять(Един)\n"},
        {{"15", "000"}, "АЕ\nА - 1 тьма(ы)\nЕ - 5 тысяч(а,и)\n"},
        {{"1 000 000 000"}, "Ы\nЫ - 1 Тьматём(а,ы)\n"},
        {{"-5"}, "Е\nЕ - 5 Пять(Пять)\n"},
    };
    for (const auto& [args, expected] : cases) {
        const CliRun r = Titlo(args);
        EXPECT_EQ(r.status, 0) << expected << r.err;
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.err, "");
    }
}

// With --json the whole answer is a single line holding one object.
TEST(TitloCli, JsonCarriesLettersMarksReadingAndUnicode) {
    const CliRun r = Titlo({"--json", "2 000 000 011"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(Lines(r.out).size(), 1u);
    const QJsonObject o = ParseObject(Lines(r.out)[0]);
    EXPECT_EQ(o["number"].toInteger(), 2000000011);
    EXPECT_EQ(o["letters"].toString(), QStringLiteral("ВЫАI"));
    EXPECT_EQ(o["marks"].toArray(), QJsonArray({10, 1000000000}));
    EXPECT_EQ(o["reading"].toArray(),
              QJsonArray({QStringLiteral("В - 2 Два(Два)"), QStringLiteral("Ы - 2 Тьматём(а,ы)"),
                          QStringLiteral("А - 1 Единица(Един)"), QStringLiteral("I - 10 Десять(Един)")}));
    EXPECT_EQ(o["unicode"].toString(), QStringLiteral("в҃ꙑ꙲а҃і"));
}

TEST(TitloCli, BatchGivesOneObjectPerLineSkipsBlankLinesAndRefusesWhatHasNoNumeral) {
    // Each line and the error it gets ("" for a number); the blank line gives no object at all.
    const std::vector<std::pair<std::string, QString>> lines = {
        {"11", {}},
        {"", {}},
        {"1 000\r", {}},
        {"abc", QStringLiteral("в тексте нет цифр")},
        {"1234567890123", QStringLiteral("число длиннее двенадцати цифр")},
        {"999999999999", {}},
        {"0000000000000042", {}},
        {"000", QStringLiteral("у нуля нет буквы: нужно число от 1 до 999 999 999 999")},
    };
    // Every line gets a newline, then the last one is removed. This checks that a final line
    // without '\n' ("000") is still read and that a trailing "\r" is tolerated.
    std::string input;
    for (const auto& line : lines) input += line.first + "\n";
    input.pop_back();  // the last line without its newline
    const CliRun r = Titlo({"--batch"}, input);
    // Status 1 means the batch ran but at least one line was refused.
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> out = Lines(r.out);
    // Eight input lines minus the blank one give seven objects.
    ASSERT_EQ(out.size(), lines.size() - 1);
    // k walks the output and advances only for non-blank input lines.
    std::size_t k = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].first.empty()) continue;
        const QJsonObject o = ParseObject(out[k++]);
        if (!lines[i].second.isEmpty()) {
            EXPECT_EQ(o["line"].toInt(), static_cast<int>(i + 1));
            EXPECT_EQ(o["error"].toString(), lines[i].second);
            continue;
        }
        // An accepted line must give, byte for byte and newline included, what a single --json run
        // gives.
        const CliRun single = Titlo({"--json", lines[i].first});
        EXPECT_EQ(out[k - 1] + "\n", single.out) << lines[i].first;
    }
    // out[5] belongs to input index 6: extra leading zeros beyond twelve digits are accepted, so
    // "0000000000000042" reads as 42.
    EXPECT_EQ(ParseObject(out[5])["letters"].toString(), QStringLiteral("МВ"));

    // A trailing blank line yields nothing, and with no refused line the status is 0.
    const CliRun allGood = Titlo({"--batch", "--json"}, "7\n\n");
    EXPECT_EQ(allGood.status, 0);
    EXPECT_EQ(Lines(allGood.out).size(), 1u);
}

// Status 2 covers every argument error: no arguments, an unknown flag, --batch with a number, too
// many digits, no number, no digits, zero, a lone "-". Each writes nothing to out and exactly one
// prefixed line to err.
TEST(TitloCli, BadArgumentsGiveStatusTwoAndOneLine) {
    const std::vector<std::vector<std::string_view>> cases = {
        {}, {"--jsn", "12"}, {"--batch", "12"}, {"1234567890123"}, {"--json"}, {"abc"}, {"0"}, {"--json", "-"},
    };
    for (const auto& args : cases) {
        const CliRun r = Titlo(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("rovalesh-cli titlo: ")) << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    }
}

TEST(TitloCli, RegisteredInTheProgram) {
    // Runs the built executable through the shell. pclose returns a wait status, so a normal exit
    // is checked before reading the code. The flag is placed after the number here, and the output
    // must still match the in-process run.
    FILE* p = popen((std::string(ROVALESH_CLI_PATH) + " titlo 20 --json").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int raw = pclose(p);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(out, Titlo({"20", "--json"}).out);
}

}  // namespace

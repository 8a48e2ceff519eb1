// report, picture and convert as a user runs them: formats from file names, standard output,
// batches, argument errors with status 2 and file errors with status 1 that leave the target alone;
// a device or FIFO as the target is written into, never replaced, and other non-files are refused.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "run_cli.h"

namespace {

namespace fs = std::filesystem;

// Built once on the first call by the static initializer, so every test in this process shares one
// folder; the pid in its name keeps test processes that run side by side apart, and the trailing
// slash lets callers append a file name directly.
std::string Dir() {
    static const std::string dir = [] {
        const std::string d = testing::TempDir() + "report_cli_" + std::to_string(getpid()) + "/";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Binary mode returns the bytes exactly as written, so signatures and line ends can be compared; a
// missing file gives an empty string. On a FIFO this blocks until a writer opens it, then returns
// once the writer closes.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Counts newline characters, so one message ending in '\n' counts as 1; a last line without '\n'
// is not counted.
int CountLines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// One fixed date, time and --today shared by several tests, so each output is checked against the
// same moment.
constexpr const char* kMoment = "--date 2021-09-25 --time 09:05:00 --today 2021-09-25T12:00:00";

TEST(ReportCli, FormatFollowsTheFileNameAndStandardOutputTakesTextOrPng) {
    struct Case {
        const char* file;
        const char* start;  // the first bytes of the format
    };
    // The format comes from the extension alone; "a.ODT" checks that an upper-case extension is
    // recognised, and an ODT is a ZIP archive, hence "PK".
    for (const Case& c : {Case{"a.pdf", "%PDF-"}, Case{"a.ODT", "PK"}, Case{"a.html", "<!DOCTYPE"},
                          Case{"a.rvd", "RVLSHDOC"}, Case{"a.ics", "BEGIN:VCALENDAR"}}) {
        const std::string path = Dir() + c.file;
        const CliRun r = RunCli(std::string("report calendar ") + kMoment + " -o " + path);
        ASSERT_EQ(r.status, 0) << c.file << ": " << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_TRUE(ReadAll(path).starts_with(c.start)) << c.file;
    }
    // Standard output takes text without --format, with this system's line ends.
    for (const char* format : {"--format txt ", ""}) {
        // The format text either carries its own trailing space or is empty, so the two commands
        // differ only in --format, and both must give the same text.
        const CliRun text = RunCli(std::string("report date --name Иван ") + format + "-o - " + kMoment);
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_TRUE(text.out.starts_with("Дата события: 25 Сентябрь 2021 года \nВремя события: 9:05:00\n")) << text.out;
        // No '\r' anywhere: lines end in '\n' alone.
        EXPECT_EQ(text.out.find('\r'), std::string::npos);
    }
    const CliRun png = RunCli(std::string("picture life -o - ") + kMoment);
    ASSERT_EQ(png.status, 0) << png.err;
    // The fixed PNG signature, which a text-mode output would damage.
    EXPECT_TRUE(png.out.starts_with("\x89PNG\r\n"));
}

TEST(ReportCli, BatchWritesOneFilePerLineAndReportsBadLines) {
    const std::string pattern = Dir() + "batch-%n.txt";
    const CliRun r = RunCli("report date --batch -o " + pattern,
                            "2021-09-25 09:05:00 summer Иван\n2021-02-30 10:00:00 summer\n2000-01-01 12:00:00 winter\n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(CountLines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("строка 2: невозможная"), std::string::npos) << r.err;
    EXPECT_NE(ReadAll(Dir() + "batch-1.txt").find("Дата события: 25 Сентябрь 2021 года"), std::string::npos);
    EXPECT_FALSE(fs::exists(Dir() + "batch-2.txt"));
    EXPECT_NE(ReadAll(Dir() + "batch-3.txt").find("Дата события: 1 Январь 2000 года"), std::string::npos);
}

TEST(ReportCli, BadArgumentsGiveOneRussianLineAndStatusTwo) {
    struct Case {
        const char* args;
        const char* message;
    };
    // Covers missing parts, unknown kinds and formats, both ends of the date range, numbers 0 and
    // 10^12, scales nan, 0 and 21, and options given to a command or format that lacks them.
    const Case cases[] = {
        {"report", "нужен вид документа"},
        {"report nonsense -o x.pdf", "неизвестный вид документа: nonsense"},
        {"report date", "нужен файл"},
        {"report date -o x.doc", "формат не узнать"},
        {"report calendar --date 1900-01-01 -o x.pdf", "дата вне промежутка с 1 марта 1900 по 28 февраля 2100 года"},
        {"report date --today 2100-03-01 -o x.pdf", "дата вне промежутка"},
        {"picture bio --target 1900-02-28 -o x.png", "дата вне промежутка"},
        {"report date --format docx -o x", "неизвестный формат: docx"},
        {"report date --format ics -o x.ics", "только у документа calendar"},
        {"report date --date 2021-02-29 -o x.pdf", "невозможная или неверно записанная дата: 2021-02-29"},
        {"report date --time 25:00 -o x.pdf", "неверно записанное время"},
        {"report calendar --batch -o x%n.pdf", "--batch есть только у документа date"},
        {"report date --batch -o x.pdf", "нужен %n"},
        {"report date --format", "после --format нужен формат"},
        {"picture", "нужен вид рисунка"},
        {"picture moon -o x.png", "неизвестный вид рисунка: moon"},
        {"picture titlo -o x.png", "для titlo нужно --number N"},
        {"picture titlo --number 0 -o x.png", "число должно быть целым от 1"},
        {"picture titlo --number 1000000000000 -o x.png", "число должно быть целым от 1"},
        {"picture life --scale nan -o x.png", "масштаб --scale"},
        {"picture life --scale 0 -o x.png", "масштаб --scale"},
        {"picture life --scale 21 -o x.png", "масштаб --scale"},
        {"picture life --scale 2 -o x.svg", "--scale есть только у PNG"},
        {"picture life -o x.gif", "формат не узнать"},
        {"picture bio --target 2021-13-01 -o x.png", "невозможная или неверно записанная дата"},
        {"convert a.txt", "нужны два файла"},
        {"convert a.txt b.txt c.txt", "нужны два файла"},
        {"convert a.pdf b.txt", "только пишет, но не читает"},
        {"convert a.txt b.doc", "формат выхода не узнать"},
        {"convert a.txt b --to doc", "неизвестный формат: doc"},
        {"convert a.txt b.txt --level 3", "неизвестный параметр: --level"},
    };
    // Every message goes on in lower case after the command's name.
    for (const Case& c : cases) {
        // Each case must end with status 2 and one error line starting with the program name and a
        // space, and must write nothing to standard output.
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(CountLines(r.err), 1) << c.args << ": " << r.err;
        EXPECT_TRUE(r.err.starts_with("rovalesh-cli ")) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

TEST(ReportCli, AMissingFolderIsNamedAndMessagesGoOnInLowerCase) {
    const std::string folder = Dir() + "no-such-folder";
    // The missing folder and the file name are quoted separately in «», so the user sees which
    // part is absent.
    const CliRun r = RunCli("report date -o " + folder + "/a.pdf");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rovalesh-cli report: нет папки «" + folder + "», файл «a.pdf» не записан\n");
    // A message of the file formats (a capital where it stands alone in a window) as well.
    fs::create_directories(Dir() + "taken.pdf");
    const CliRun taken = RunCli("report date -o " + Dir() + "taken.pdf");
    EXPECT_EQ(taken.status, 1);
    EXPECT_TRUE(taken.err.starts_with("rovalesh-cli report: не удалось")) << taken.err;
}

TEST(ReportCli, EveryCommandHasHelp) {
    for (const char* command : {"moment", "titlo", "report", "picture", "convert"}) {
        // Help is a success: status 0, printed on standard output.
        const CliRun r = RunCli(std::string(command) + " --help");
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_TRUE(r.out.starts_with(std::string("использование: rovalesh-cli ") + command)) << r.out;
    }
}

TEST(ReportCli, AFullDiskFailsWithStatusOne) {
    for (const char* args : {"report date --format txt -o -", "picture life --format png -o -", "moment"}) {
        // The redirect replaces standard output with /dev/full, where every write fails for lack
        // of space; "-o -" sends the result there, and moment writes there by itself.
        const CliRun r = RunCli(std::string(args) + " --date 2021-09-25", "", ">/dev/full");
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(CountLines(r.err), 1) << args << ": " << r.err;
        EXPECT_NE(r.err.find("на диске нет свободного места"), std::string::npos) << r.err;
    }
}

TEST(ConvertCli, TextToEveryFormatAndBack) {
    // The Cyrillic file name checks that non-ASCII paths are read and written.
    const std::string source = Dir() + "заметки.txt";
    // Windows-1251 without a byte order mark: "Коляды дар\r\nлето 7530\r\n".
    std::ofstream(source, std::ios::binary) << "\xCA\xEE\xEB\xFF\xE4\xFB \xE4\xE0\xF0\r\n\xEB\xE5\xF2\xEE 7530\r\n";
    // Each writable target format must be produced; n.rvd is read back just below.
    for (const char* target : {"n.rvd", "n.odt", "n.pdf", "n.html"}) {
        const CliRun r = RunCli("convert " + source + " " + Dir() + target);
        EXPECT_EQ(r.status, 0) << target << ": " << r.err;
    }
    const CliRun back = RunCli("convert " + Dir() + "n.rvd - --to txt");
    ASSERT_EQ(back.status, 0) << back.err;
    // Read back as txt the text comes out as UTF-8 with its CRLF kept, so the source was taken as
    // Windows-1251 without a mark.
    EXPECT_EQ(back.out, "Коляды дар\r\nлето 7530\r\n");
    const CliRun ansi = RunCli("convert " + Dir() + "n.rvd - --to txt-1251");
    // txt-1251 must give back the source bytes exactly, closing the round trip.
    EXPECT_EQ(ansi.out, "\xCA\xEE\xEB\xFF\xE4\xFB \xE4\xE0\xF0\r\n\xEB\xE5\xF2\xEE 7530\r\n");
}

TEST(ConvertCli, AnUnreadableSourceLeavesTheTargetAsItWas) {
    const std::string target = Dir() + "keep.txt";
    // Known content, checked after each failure to prove the target was left alone.
    std::ofstream(target) << "прежний текст";
    const std::string broken = Dir() + "broken.rvd";
    // The right signature followed by a body too short to read.
    std::ofstream(broken, std::ios::binary) << "RVLSHDOC\x01\x02";
    for (const std::string& source : {broken, Dir() + "missing.rvd"}) {
        const CliRun r = RunCli("convert " + source + " " + target);
        EXPECT_EQ(r.status, 1) << source;
        EXPECT_EQ(CountLines(r.err), 1) << r.err;
        EXPECT_EQ(ReadAll(target), "прежний текст");
    }
    // A source that never ends is read up to the editor's limit and refused.
    const CliRun endless = RunCli("convert /dev/zero " + target + " --from txt");
    EXPECT_EQ(endless.status, 1);
    EXPECT_NE(endless.err.find("слишком велик"), std::string::npos) << endless.err;
    EXPECT_EQ(ReadAll(target), "прежний текст");
    const CliRun intoFolder = RunCli("report date -o " + Dir() + "no/such/folder/x.pdf");
    EXPECT_EQ(intoFolder.status, 1) << intoFolder.err;
    // With several missing levels, the message names the full missing folder path, not just the
    // last part.
    EXPECT_NE(intoFolder.err.find("нет папки «" + Dir() + "no/such/folder»"), std::string::npos) << intoFolder.err;
}

// What kind of thing stands at `path`: S_IFCHR, S_IFIFO, S_IFREG and so on, or 0 when nothing.
unsigned KindOf(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links; only the S_IFMT type bits are kept, so the result compares
    // directly with S_IFCHR and the like.
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

TEST(OutputCli, DevicesAndFifosAreWrittenIntoAndOtherTargetsRefused) {
    const std::string source = Dir() + "source.txt";
    std::ofstream(source) << "Текст для выхода";
    // Each command writing into TARGET; the format is given, as a device's name has no extension.
    const std::string commands[] = {
        std::string("report date --format pdf ") + kMoment + " -o TARGET",
        "picture life --date 1985-06-14 --format png -o TARGET",
        "convert " + source + " TARGET --to rtf",
    };
    // Replaces the first "TARGET" (6 characters) with the path; the command is taken by value, so
    // the array entry stays a template for the next call.
    const auto with = [](std::string command, const std::string& target) {
        return command.replace(command.find("TARGET"), 6, target);
    };
    const std::string fifo = Dir() + "pipe", folder = Dir() + "folder", socketPath = Dir() + "socket";
    // Created with owner-only permissions; ASSERT ends the test when no FIFO can be made.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(folder);
    // Binding a Unix socket leaves a socket file at the path; no listen is needed, as only the
    // kind of file matters here.
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // address{} zeroed the buffer and at most size-1 bytes are copied, so sun_path stays
    // NUL-terminated even when the path is cut short.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    for (const std::string& command : commands) {
        const CliRun full = RunCli(with(command, "/dev/full"));
        EXPECT_EQ(full.status, 1) << command;
        EXPECT_NE(full.err.find("на диске нет свободного места"), std::string::npos) << full.err;
        // After the failed write /dev/full is still a character device, so the CLI wrote into it
        // rather than replacing it with a file.
        EXPECT_EQ(KindOf("/dev/full"), unsigned(S_IFCHR));

        const CliRun null = RunCli(with(command, "/dev/null"));
        EXPECT_EQ(null.status, 0) << command << ": " << null.err;
        EXPECT_EQ(KindOf("/dev/null"), unsigned(S_IFCHR));

        // A reader at the other end of the FIFO gets the whole result, and the FIFO stays one.
        std::future<std::string> read = std::async(std::launch::async, [&] { return ReadAll(fifo); });
        // The reader runs on its own thread because opening a FIFO blocks until both ends are
        // open; reading and writing in the same thread would hang.
        const CliRun piped = RunCli(with(command, fifo));
        // Ten seconds without a result means the CLI never opened the FIFO; opening and closing
        // its write end gives the waiting reader an end of file, so get() below returns.
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets the reader go when nothing came
        EXPECT_EQ(piped.status, 0) << command << ": " << piped.err;
        // More than 100 bytes shows that a whole document arrived, not just an empty write.
        EXPECT_GT(read.get().size(), 100u) << command;
        EXPECT_EQ(KindOf(fifo), unsigned(S_IFIFO)) << command;

        // A folder or socket as target is refused with status 1, and the message names which kind
        // of thing stood there.
        for (const auto& [target, reason] : {std::pair{folder, "папка"}, std::pair{socketPath, "сокет"}}) {
            const CliRun refused = RunCli(with(command, target));
            EXPECT_EQ(refused.status, 1) << command << " " << target;
            EXPECT_NE(refused.err.find(reason), std::string::npos) << refused.err;
        }
        // Both refused targets keep their kind: nothing was removed or put in their place.
        EXPECT_EQ(KindOf(folder), unsigned(S_IFDIR));
        EXPECT_EQ(KindOf(socketPath), unsigned(S_IFSOCK));
    }
    close(listening);
}

TEST(PictureCli, ScaleMultipliesThePixels) {
    const std::string one = Dir() + "life1.png", three = Dir() + "life3.png";
    // --scale 3 must triple both sides: 512×329 becomes 1536×987.
    ASSERT_EQ(RunCli("picture life --date 1985-06-14 -o " + one).status, 0);
    ASSERT_EQ(RunCli("picture life --date 1985-06-14 --scale 3 -o " + three).status, 0);
    // The width and height of a PNG stand big-endian at bytes 16..23.
    auto size = [](const std::string& png) {
        auto be = [&](std::size_t at) {
            unsigned v = 0;
            // Bytes are cast to unsigned char so a value of 0x80 or more is not sign-extended
            // before shifting.
            for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(png[at + k]);
            return v;
        };
        // The 8-byte signature and the 8 bytes of chunk length and type come first, so width
        // starts at byte 16 and height at 20.
        return std::pair{be(16), be(20)};
    };
    EXPECT_EQ(size(ReadAll(one)), std::pair(512u, 329u));
    EXPECT_EQ(size(ReadAll(three)), std::pair(1536u, 987u));
    const CliRun svg = RunCli("picture titlo --number 1992 --format svg -o -");
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_NE(svg.out.find("<svg"), std::string::npos);
    // The SVG keeps its own fixed viewBox for the number 1992, as --scale applies only to PNG.
    EXPECT_NE(svg.out.find("viewBox=\"0 0 489 73\""), std::string::npos);
}

}  // namespace

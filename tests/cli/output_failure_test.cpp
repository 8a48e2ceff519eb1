// rovalesh-cli never reports success for a result that did not reach its output: a full disk
// and a closed output both end with status 1 and a Russian reason on the error output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs `command` with standard input holding a good batch line for it.
Outcome RunRedirected(const std::string& command, const std::string& redirect) {
    static int serial = 0;
    const std::string tag = std::to_string(getpid()) + "_" + std::to_string(++serial);
    const std::string in = testing::TempDir() + "cli_fail_in_" + tag;
    const std::string err = testing::TempDir() + "cli_fail_err_" + tag;
    std::ofstream(in) << (command.starts_with("moment") ? "2000-01-01 12:00:00 winter ИВАН\n" : "1992\n");
    const std::string line = std::string(ROVALESH_CLI_PATH) + " " + command + " <" + in + " 2>" + err + " " + redirect;
    const int raw = std::system(line.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream e(err);
    o.err.assign(std::istreambuf_iterator<char>(e), {});
    return o;
}

TEST(CliOutput, UnwrittenResultIsAFailureWithAReason) {
    const char* commands[] = {
        "titlo 1992",
        "titlo 1992 --json",
        "titlo --batch",
        "moment --date 2000-01-01 --time 12:00:00 --today 2000-01-01",
        "moment --json --date 2000-01-01 --time 12:00:00 --today 2000-01-01",
        "moment --batch --today 2000-01-01",
        "--help",
    };
    const std::pair<const char*, const char*> outputs[] = {
        {">/dev/full", "на диске нет свободного места"},
        {">&-", "вывод закрыт"},
    };
    for (const char* command : commands)
        for (const auto& [redirect, reason] : outputs) {
            const Outcome o = RunRedirected(command, redirect);
            EXPECT_EQ(o.status, 1) << command << " " << redirect;
            EXPECT_EQ(o.err, std::string("rovalesh-cli: результат не записан: ") + reason + "\n")
                << command << " " << redirect;
        }
    // The same commands with a working output succeed and say nothing on the error output.
    for (const char* command : commands) {
        const Outcome o = RunRedirected(command, ">/dev/null");
        EXPECT_EQ(o.status, 0) << command;
        EXPECT_EQ(o.err, "") << command;
    }
}

}  // namespace

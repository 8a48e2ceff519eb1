// Runs rovalesh-cli as a user does, with its own input and error files, and collects the results.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

struct CliRun {
    int status = -1;
    std::string out, err;
};

// `args` go through the shell; `redirect` may replace standard output (e.g. ">/dev/full").
inline CliRun RunCli(const std::string& args, const std::string& input = "", const std::string& redirect = "") {
    // Test processes run side by side: every run gets files of its own.
    static int serial = 0;
    const std::string tag = std::to_string(getpid()) + "_" + std::to_string(++serial);
    const std::string in = testing::TempDir() + "cli_in_" + tag + ".txt", err = testing::TempDir() + "cli_err_" + tag + ".txt";
    std::ofstream(in) << input;
    const std::string cmd = std::string(ROVALESH_CLI_PATH) + " " + args + " <" + in + " 2>" + err + " " + redirect;
    CliRun r;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream e(err);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

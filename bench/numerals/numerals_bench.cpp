// Throughput of the numeral conversion (letters, marks and reading of random numbers of every
// length) and of `rovalesh-cli titlo --batch` run in-process on a generated input.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "commands.h"
#include "Titlo.h"

namespace {

// Numbers whose length in digits is spread evenly over 1..12.
std::vector<std::int64_t> SampleNumbers(std::size_t count) {
    std::mt19937_64 random(42);
    std::uniform_int_distribution<int> digits(1, 12);
    std::vector<std::int64_t> numbers(count);
    for (std::int64_t& n : numbers) {
        std::int64_t limit = 1;
        for (int d = digits(random); d > 0; --d) limit *= 10;
        n = std::uniform_int_distribution<std::int64_t>(0, limit - 1)(random);
    }
    return numbers;
}

void BM_CollectTitlo(benchmark::State& state) {
    const std::vector<std::int64_t> numbers = SampleNumbers(1 << 16);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CollectTitlo(numbers[i]));
        i = (i + 1) & (numbers.size() - 1);
    }
    state.counters["numbers/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CollectTitlo);

void BM_TitloUnicode(benchmark::State& state) {
    std::vector<TitloNumeral> numerals;
    for (std::int64_t n : SampleNumbers(1 << 12)) numerals.push_back(CollectTitlo(n));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TitloUnicode(numerals[i]));
        i = (i + 1) & (numerals.size() - 1);
    }
}
BENCHMARK(BM_TitloUnicode);

// The batch command on 200 000 lines of digits with spaces, as a user would feed it.
void BM_TitloBatch(benchmark::State& state) {
    constexpr std::int64_t kLines = 200'000;
    std::FILE* in = std::tmpfile();
    std::string text;
    for (std::int64_t n : SampleNumbers(kLines)) {
        const std::string digits = std::to_string(n);
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(' ');
            text.push_back(digits[i]);
        }
        text.push_back('\n');
    }
    std::fwrite(text.data(), 1, text.size(), in);
    std::FILE* out = std::fopen("/dev/null", "w");
    const std::vector<std::string_view> args = {"--batch"};
    for (auto _ : state) {
        std::rewind(in);
        if (RunTitloCommand(args, in, out, stderr) != 0) state.SkipWithError("batch reported a failed line");
    }
    std::fclose(in);
    std::fclose(out);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kLines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TitloBatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Throughput of the moment calculation: ComputeMoment with FindChertog over every minute of a year.
#include <benchmark/benchmark.h>

#include "work.h"

namespace {

// Each pass walks every day of every month of 2011 (day counts from GregMonthDays), every hour and
// every minute. The seconds are fixed at 30 and the flag alternates.
void BM_MomentEveryMinuteOfAYear(benchmark::State& state) {
    // Counts moments over all iterations, so the kIsRate counter divides the total by elapsed time
    // and reports moments per second.
    std::int64_t moments = 0;
    for (auto _ : state) {
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= GregMonthDays(m, 2011); ++d)
                for (int h = 0; h < 24; ++h)
                    for (int mi = 0; mi < 60; ++mi) {
                        TSlavDateTime t = ComputeMoment(2011, m, d, h, mi, 30, (mi & 1) != 0, u"ИВАН");
                        std::int32_t chertog = 0;
                        long double hall = 0;
                        // DoNotOptimize on the result and on hall keeps the compiler from
                        // discarding FindChertog's work.
                        benchmark::DoNotOptimize(FindChertog(t, chertog, hall));
                        benchmark::DoNotOptimize(hall);
                        ++moments;
                    }
    }
    state.counters["moments/s"] = benchmark::Counter(static_cast<double>(moments), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MomentEveryMinuteOfAYear)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

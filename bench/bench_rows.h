// bench/bench_rows.h - the timing of the benchmarks that build without
// Google Benchmark (for i686 and Windows too): rows of work, sampled in
// repetitions interleaved in a shuffled order, so that a slow spell of a
// shared machine falls on every row alike; the median of each is its figure.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace zyn::bench {

struct Row {
    std::string name;
    int64_t pixels;                // per draw
    std::function<void()> start;   // before each sample
    std::function<void()> draw;
    int64_t draws = 0;             // per sample, found at the first
    std::vector<double> rates = {};  // Mpixel/s of each sample

    double Median() const {
        std::vector<double> v = rates;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    }
};

inline void SampleRow(Row& row, double sampleSeconds) {
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    row.start();
    if (row.draws == 0) {
        row.draw();  // the first touch of the pages is not timed
        int64_t n = 1;
        for (;;) {
            const Clock::time_point t0 = Clock::now();
            for (int64_t i = 0; i < n; ++i) row.draw();
            const double s = seconds(Clock::now() - t0);
            if (s >= sampleSeconds / 4 || n >= (int64_t{1} << 30)) {
                row.draws = std::max<int64_t>(1, int64_t(double(n) * sampleSeconds / std::max(s, 1e-9)));
                break;
            }
            n *= 2;
        }
        row.start();
    }
    const Clock::time_point t0 = Clock::now();
    for (int64_t i = 0; i < row.draws; ++i) row.draw();
    const double s = seconds(Clock::now() - t0);
    row.rates.push_back(double(row.pixels) * double(row.draws) / s / 1e6);
}

// Keeps the rows whose name holds text (all for an empty one).
inline void KeepRows(std::vector<Row>& rows, const std::string& text) {
    std::erase_if(rows, [&](const Row& r) { return r.name.find(text) == std::string::npos; });
}

// reps samples of every row, each sample about ms milliseconds.
inline void SampleRows(std::vector<Row>& rows, int reps, double ms) {
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::mt19937 rng(1);
    for (int r = 0; r < reps; ++r) {
        std::shuffle(order.begin(), order.end(), rng);
        for (size_t i : order) SampleRow(rows[i], ms / 1000.0);
    }
}

}  // namespace zyn::bench

// bench/render_bench_report.h - collects the median Mpixel/s of every run
// and prints the side-by-side table: our paths, the memory figures, pixman
// and SDL2, our ratio to the best of them and whether the target is met.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zyn::bench {

inline constexpr const char* kRateCounter = "Mpix/s";

class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Benchmark name without the aggregate suffix -> median (or only) rate.
    const std::map<std::string, double>& Rates() const { return rates_; }

private:
    std::map<std::string, double> rates_;
    std::map<std::string, bool> medians_;
};

// One line of the table: our operation, what it is compared with, the bar.
struct TableRow {
    std::string op;                // "blend_alpha"
    std::string what;              // "weighted blend, per-pixel alpha"
    std::vector<std::string> refs; // library runs the target is measured against
    double factor;                 // ours >= factor x best of refs ...
    std::string memory;            // ... or >= 0.9 x this memory run, where lower ("" : none)
    std::vector<std::string> info; // shown beside, not part of the target
};

void PrintTable(const std::map<std::string, double>& rates, const std::vector<std::string>& groups,
                const std::vector<TableRow>& rows, const std::vector<std::string>& ourPaths, const std::string& chosen);

}  // namespace zyn::bench

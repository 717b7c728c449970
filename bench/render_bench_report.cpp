// bench/render_bench_report.cpp - the table printed after the benchmark runs.
#include "render_bench_report.h"

#include <algorithm>
#include <cstdio>

namespace zyn::bench {

// Keeps one rate per benchmark name, then prints each row's rates and judges them against a
// target. ReportRuns fills the map as results arrive, and PrintTable finds them again by name, as
// group/op/zyn_path for our runs and group/lib/name for the references. Those names must match the
// registered benchmarks exactly, because a name not found counts as a rate of 0.
void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Other aggregates, such as the mean, are neither median nor single and leave the map
        // untouched.
        const bool single = run.run_type == Run::RT_Iteration;
        auto it = run.counters.find(kRateCounter);
        if (it == run.counters.end()) continue;
        // The run name lacks the aggregate suffix, so a median and its repetitions share one key.
        const std::string name = run.run_name.str();
        // A median wins over any single repetition of the same benchmark.
        if (median || (single && !medians_.count(name))) rates_[name] = it->second.value;
        if (median) medians_[name] = true;
    }
    ConsoleReporter::ReportRuns(runs);
}

namespace {

// Zero stands for "not measured"; callers test for it before dividing.
double Rate(const std::map<std::string, double>& rates, const std::string& name) {
    auto it = rates.find(name);
    return it == rates.end() ? 0.0 : it->second;
}

}  // namespace

void PrintTable(const std::map<std::string, double>& rates, const std::vector<std::string>& groups,
                const std::vector<TableRow>& rows, const std::vector<std::string>& ourPaths, const std::string& chosen) {
    std::printf("\nMpixel/s, medians of this run; ours = zyn_%s (the path InitRenderer chose)\n", chosen.c_str());
    for (const std::string& group : groups) {
        std::printf("\n== %s ==\n", group.c_str());
        for (const TableRow& row : rows) {
            const std::string base = group + "/" + row.op + "/";
            const double ours = Rate(rates, base + "zyn_" + chosen);
            // Skips operations that the chosen path did not run in this group.
            if (ours == 0.0) continue;
            std::printf("%-34s", row.what.c_str());
            for (const std::string& p : ourPaths) std::printf(" %s %8.1f", p.c_str(), Rate(rates, base + "zyn_" + p));
            std::printf("\n");
            std::string bestName;
            double best = 0.0;
            for (const std::string& ref : row.refs) {
                const double r = Rate(rates, group + "/lib/" + ref);
                std::printf("    %-22s %8.1f   ours/it %5.2f\n", ref.c_str(), r, r > 0 ? ours / r : 0.0);
                if (r > best) best = r, bestName = ref;
            }
            for (const std::string& ref : row.info) {
                const double r = Rate(rates, group + "/lib/" + ref);
                std::printf("    %-22s %8.1f   ours/it %5.2f  (shown only)\n", ref.c_str(), r, r > 0 ? ours / r : 0.0);
            }
            double need = row.refs.empty() ? 0.0 : row.factor * best;
            // Four characters of the six-decimal text are kept: 1.500000 becomes "1.50".
            std::string bar = row.refs.empty() ? "" : std::to_string(row.factor).substr(0, 4) + " x " + bestName;
            if (!row.memory.empty()) {
                const double mem = Rate(rates, group + "/lib/" + row.memory);
                std::printf("    %-22s %8.1f   ours/it %5.2f\n", row.memory.c_str(), mem, mem > 0 ? ours / mem : 0.0);
                // The lower bar wins. With factor 1.5 and a best reference of 200, need is 300; a
                // memory rate of 250 gives 225 and replaces it. Without references the memory bar
                // is the only one.
                if (row.refs.empty() || 0.9 * mem < need) {
                    need = 0.9 * mem;
                    bar = "0.9 x " + row.memory;
                }
            }
            std::printf("    target >= %s = %.1f: %s (ours %.1f, %.2f of the target)\n", bar.c_str(), need,
                        ours >= need ? "met" : "NOT met", ours, need > 0 ? ours / need : 0.0);
        }
    }
    std::fflush(stdout);
}

}  // namespace zyn::bench

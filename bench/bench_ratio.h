// A console reporter that remembers each benchmark's time per iteration, so a bench can
// print how many times one run takes another after the table.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vornak {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(bool colour) : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      const double time = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_[name] = time;
        continue;
      }
      // Without aggregates, the fastest repetition.
      const auto [it, first] = fastest_.try_emplace(name, time);
      if (!first && time < it->second) it->second = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints "NAME / AGAINST = R" when both ran.
  void print_ratio(const std::string& name, const std::string& against) const {
    const double a = time_of(name), b = time_of(against);
    if (a > 0 && b > 0) std::printf("%s / %s = %.2f\n", name.c_str(), against.c_str(), a / b);
  }

 private:
  double time_of(const std::string& name) const {
    if (const auto it = medians_.find(name); it != medians_.end()) return it->second;
    if (const auto it = fastest_.find(name); it != fastest_.end()) return it->second;
    return 0;
  }

  std::map<std::string, double> medians_, fastest_;
};

}  // namespace vornak

// The voice of a compare run: a status line per generator, the text report, the JSON report, the exit status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "compare/compare_records.h"

namespace tolvane::compare {

// Prints the result's status line and appends it to the run.
void record_result(CompareRun& run, std::FILE* progress, GeneratorComparison result);

// "reference {:.2}s, tolvane {:.2}s, speed-up {:.2}x, saved {:.2}s" (or "speed-up not measurable").
std::string timing_summary(std::optional<double> speedup, double reference_seconds, double tolvane_seconds,
                           double saved_seconds);

struct ReportFailure {
  std::string message;
};

// Writes the JSON report (when asked), then the text report and any diff-file failures; gives 0, 1, 3 or 4.
base::Result<std::uint8_t, ReportFailure> write_compare_reports(const CompareRun& run,
                                                                const std::vector<std::string>& searched_paths,
                                                                const std::filesystem::path& working_directory,
                                                                const CompareOutput& output);

// The JSON report's text (pretty, with a final line feed), for an exit code of 0, 3 or 4.
std::string json_report(const CompareRun& run, const std::vector<std::string>& searched_paths,
                        const std::string& version);

}  // namespace tolvane::compare

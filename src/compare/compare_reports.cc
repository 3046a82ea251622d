// The voice of a compare run: a status line per generator, the text report, the JSON report, the exit status.
#include "compare/compare_reports.h"

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "json/json_writer.h"
#include "json/value.h"
#include "platform/debug_quote.h"
#include "platform/os_error.h"
#include "platform/trim.h"
#include "platform/utf8.h"

namespace tolvane::compare {

namespace {

// Turns the results of a compare run into status lines, a text report, a JSON report and an exit
// status. record_result announces a finished result and stores it in run.results; after the run,
// write_compare_reports reads that list, and both reports and the exit status rest on the Totals
// summed from it. Paths, commands and reasons are escaped for the terminal before the colour codes
// below are added, because escaping afterwards would also turn the codes' own ESC byte into
// visible text. The JSON report takes the same strings unescaped.
constexpr std::string_view kGreen = "\x1b[32m";
constexpr std::string_view kRed = "\x1b[31m";
constexpr std::string_view kYellow = "\x1b[33m";
constexpr std::string_view kReset = "\x1b[0m";

// With colour off the text comes back unchanged, so no escape byte reaches a plain stream. With it
// on, the closing reset keeps the colour from running into whatever is printed next. The text is
// not escaped here; callers pass fixed words, numbers or text that is already escaped.
std::string colourize(bool colour, std::string_view code, std::string_view text) {
  if (!colour) return std::string(text);
  return std::string(code) + std::string(text) + std::string(kReset);
}

std::string_view status_colour(ComparisonStatus status) {
  switch (status) {
    case ComparisonStatus::Matched:
      return kGreen;
    case ComparisonStatus::Mismatched:
      return kRed;
    case ComparisonStatus::CouldNotCheck:
      return kYellow;
  }
  // Reached only by a value outside the three enumerators; the switch has no default, so a
  // compiler can warn when a new status is not handled.
  return kReset;
}

// snprintf never writes past the buffer: a value needing more than 63 characters is cut short,
// still terminated.
std::string fixed2(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// Sums over all results of a run. The timing fields cover only generators for which both sides
// were timed, and matched_after_normalising counts files, whereas the three status counters count
// results.
struct Totals {
  std::uint64_t matched = 0;
  std::uint64_t mismatched = 0;
  std::uint64_t could_not_check = 0;
  std::uint64_t generators_timed = 0;
  double reference_seconds = 0;
  double tolvane_seconds = 0;
  std::optional<double> speedup;
  double saved_seconds = 0;
  std::uint64_t matched_after_normalising = 0;
  // 0 all matched (or nothing), 1 a mismatch, 2 none mismatched but some unchecked.
  int verdict = 0;
};

// Each result adds to exactly one status counter, so the three counters together equal
// results.size(). The last branch of text_report relies on this.
Totals totals_of(const std::vector<GeneratorComparison>& results) {
  Totals totals;
  for (const GeneratorComparison& result : results) {
    switch (result.status) {
      case ComparisonStatus::Matched:
        ++totals.matched;
        break;
      case ComparisonStatus::Mismatched:
        ++totals.mismatched;
        break;
      case ComparisonStatus::CouldNotCheck:
        ++totals.could_not_check;
        break;
    }
    if (result.comparison) totals.matched_after_normalising += result.comparison->matched_after_normalising;
    // A generator with only one side timed is left out of both sums; counting its reference time
    // alone would inflate the speed-up and the time saved.
    if (result.timing && result.timing->reference_seconds && result.timing->tolvane_seconds) {
      ++totals.generators_timed;
      totals.reference_seconds += *result.timing->reference_seconds;
      totals.tolvane_seconds += *result.timing->tolvane_seconds;
    }
  }
  // The speed-up is the ratio of the sums, not the mean of the ratios: 10s against 1s and 2s
  // against 2s give 12 / 3 = 4.00, where the mean would be 5.50. It stays empty when the divisor
  // would be zero.
  if (totals.generators_timed > 0 && totals.tolvane_seconds > 0.0) {
    totals.speedup = totals.reference_seconds / totals.tolvane_seconds;
  }
  totals.saved_seconds = totals.reference_seconds - totals.tolvane_seconds;
  // A mismatch outranks an unchecked generator: 1 mismatched and 2 unchecked give verdict 1, while
  // 0 mismatched and 2 unchecked give 2.
  totals.verdict = totals.mismatched > 0 ? 1 : totals.could_not_check > 0 ? 2 : 0;
  return totals;
}

// Maps the verdict to the process status: 0 stays 0, 1 becomes 3 and 2 becomes 4. Status 1 is left
// for diff files that could not be written. The closing lines of text_report spell these numbers
// out, so the two must change together.
int exit_code_of(int verdict) { return verdict == 1 ? 3 : verdict == 2 ? 4 : 0; }

// Shortens a reason to fit a one-line status. Without a newline, find returns npos and substr
// keeps the whole text. Colons at the end go too, as they would introduce lines that are not
// shown: "command failed:\n  detail" gives "command failed".
std::string first_line_for_status(std::string_view reason) {
  std::string_view line = reason.substr(0, reason.find('\n'));
  // A carriage return is dropped only when a newline followed it, that is, when it was half of a
  // CRLF line end.
  if (line.size() < reason.size() && line.ends_with('\r')) line.remove_suffix(1);
  while (line.ends_with(':')) line.remove_suffix(1);
  return std::string(line);
}

// Trims only the end, keeping leading blanks. The trimmed view must point into text, since the
// kept length is its offset plus its size: for "  ab \n" the offset is 2 and the size 2, so the
// first 4 characters, "  ab", are returned.
std::string_view trim_end(std::string_view text) {
  std::string_view trimmed = platform::trim_white_space(text);
  // Blank text returns here, before the pointer arithmetic, so that the offset is never taken from
  // an empty view.
  if (trimmed.empty()) return trimmed;
  return text.substr(0, static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size());
}

// File names, commands and the reference command's output come from the reference tree, a configuration or
// another program: none of them may drive the terminal that reads the report.
std::string shown(std::string_view text) { return platform::escape_controls(text); }

// An empty list prints nothing, not even its title. Items are escaped here, so callers pass them
// raw.
void append_list(std::string& text, std::string_view title, const std::vector<std::string>& items) {
  if (items.empty()) return;
  text += "    " + std::string(title) + " (" + std::to_string(items.size()) + "):\n";
  for (const std::string& item : items) text += "      " + shown(item) + "\n";
}

// Chooses the wording by which sides have a time. A reference time without a tolvane time is what
// compare_generator leaves when tolvane's generation fails after the reference succeeded, or when
// the reference command itself failed.
std::string timing_line(const GeneratorTiming& timing) {
  if (timing.reference_seconds && timing.tolvane_seconds) {
    // Falls back to the plain difference when no saving was stored. It is negative when tolvane
    // took longer.
    const double saved = timing.saved_seconds.value_or(*timing.reference_seconds - *timing.tolvane_seconds);
    return timing_summary(timing.speedup, *timing.reference_seconds, *timing.tolvane_seconds, saved);
  }
  if (timing.tolvane_seconds) return "tolvane " + fixed2(*timing.tolvane_seconds) + "s; the reference did not run";
  if (timing.reference_seconds) {
    return "reference " + fixed2(*timing.reference_seconds) + "s; tolvane produced no SDK, so no speed-up";
  }
  return "nothing ran";
}

// Builds the whole report as one string, which the caller writes in one go. The totals are passed
// in so that the counts printed here and the exit status returned come from the same sums.
std::string text_report(const CompareRun& run, const std::vector<std::string>& searched_paths, const Totals& totals) {
  const bool colour = run.colour;
  std::string text = "\ntolvane compare report\n";
  if (run.results.empty()) {
    std::string joined;
    for (const std::string& path : searched_paths) joined += (joined.empty() ? "" : ", ") + shown(path);
    text += "\nNo tolvane config was found under the searched paths: " + joined + "\n";
  }
  // Points at the config_file of the preceding result, which stays valid because run.results does
  // not change during the loop. The file heading is printed only when the name changes, so results
  // of one file must be adjacent to share a heading.
  const std::string* previous_config = nullptr;
  for (const GeneratorComparison& result : run.results) {
    if (!previous_config || *previous_config != result.config_file) text += "\n" + shown(result.config_file) + "\n";
    previous_config = &result.config_file;
    // A result without a generator stands for a configuration file that could not be read, hence
    // the "(config)" label.
    text += "  " + shown(result.generator.value_or("(config)")) + ": " +
            colourize(colour, status_colour(result.status), status_word(result.status));
    if (result.comparison) {
      text += " (layout " + std::string(settings::word(result.comparison->layout)) + ", " +
              std::to_string(result.comparison->files_compared) + " file(s) compared)";
    }
    text += "\n";
    if (result.reference) text += "    reference command: " + shown(result.reference->command) + "\n";
    if (result.reason) {
      // Line breaks survive this escaping, unlike in shown, because a reason may span several
      // lines. Trimming first keeps a final newline from leaving an indented empty line.
      const std::string reason = platform::escape_controls_keeping_lines(trim_end(*result.reason));
      std::string indented;
      for (char c : reason) {
        indented += c;
        // Twelve spaces is the width of "    reason: ", so continuation lines start under the
        // first word of the reason.
        if (c == '\n') indented += std::string(12, ' ');
      }
      text += "    reason: " + indented + "\n";
    }
    if (const auto& comparison = result.comparison) {
      // Files that could not be compared are in differing as well. They are taken out here so that
      // each is listed once: with a.py and b.py differing and b.py not comparable, the report says
      // "differing (1)" and names b.py only under "could not compare".
      std::vector<std::string> compared_and_differing;
      for (const std::string& path : comparison->differing) {
        if (!comparison->could_not_compare_paths.contains(path)) compared_and_differing.push_back(path);
      }
      append_list(text, "differing", compared_and_differing);
      append_list(text, "only in reference", comparison->only_in_reference);
      append_list(text, "only in tolvane", comparison->only_in_tolvane);
      append_list(text, "could not compare", comparison->could_not_compare);
      if (!comparison->departures.empty()) {
        text += "    intended departures applied (" + std::to_string(comparison->departures.size()) + "):\n";
        for (const TreeDeparture& departure : comparison->departures) {
          text += "      " + shown(departure.file) + ":" + std::to_string(departure.line) + " " + departure.id + "\n";
        }
      }
      if (comparison->diff_file) text += "    diff: " + shown(*comparison->diff_file) + "\n";
    }
    if (result.timing) text += "    timing: " + timing_line(*result.timing) + "\n";
  }
  text += "\nTotals: " + colourize(colour, kGreen, std::to_string(totals.matched)) + " matched, " +
          colourize(colour, kRed, std::to_string(totals.mismatched)) + " mismatched, " +
          colourize(colour, kYellow, std::to_string(totals.could_not_check)) + " could not check\n";
  if (totals.matched_after_normalising > 0) {
    text += "Matched after normalising: " + std::to_string(totals.matched_after_normalising) +
            " file(s) (they differ only in Python comments, trailing blanks or blank lines at the top of an "
            "__init__.py)\n";
  }
  if (totals.generators_timed > 0) {
    text += "Timing totals (" + std::to_string(totals.generators_timed) + " generator(s) where both sides ran): " +
            timing_summary(totals.speedup, totals.reference_seconds, totals.tolvane_seconds, totals.saved_seconds) +
            "\n";
  } else {
    text += "Timing totals: no generator ran both sides\n";
  }
  // The order of the branches matters: an empty run also has verdict 0, so it must be told apart
  // before the final branch claims that every generator matched.
  if (totals.verdict == 1) {
    text += colourize(colour, kRed,
                      "Result: " + std::to_string(totals.mismatched) +
                          " generator(s) mismatched the reference (exit 3)");
  } else if (totals.verdict == 2) {
    text += colourize(colour, kYellow,
                      "Result: no mismatch, but " + std::to_string(totals.could_not_check) +
                          " could not be checked (exit 4)");
  } else if (run.results.empty()) {
    text += colourize(colour, kGreen, "Result: nothing to check (exit 0)");
  } else {
    // With verdict 0 and at least one result, nothing mismatched or went unchecked, so the two
    // numbers are equal, as in "3 of 3".
    text += colourize(colour, kGreen,
                      "Result: every checked generator matched the reference (" + std::to_string(totals.matched) +
                          " of " + std::to_string(run.results.size()) + ", exit 0)");
  }
  return text + "\n";
}

// An absent text becomes null, while a present but empty one stays an empty string, so a reader
// can tell the two apart.
json::Value optional_text(const std::optional<std::string>& text) {
  return text ? json::Value::text(*text) : json::Value::null();
}

json::Value optional_number(const std::optional<double>& number) {
  return number ? json::Value::floating(*number) : json::Value::null();
}

// An empty list gives an empty array rather than null.
json::Value text_list(const std::vector<std::string>& items) {
  json::Array array;
  for (const std::string& item : items) array.push_back(json::Value::text(item));
  return json::Value::array(std::move(array));
}

// Parts that a result never reached, such as the comparison after a failed reference command, are
// written as null rather than left out, so every result object has the same top-level keys.
json::Value result_json(const GeneratorComparison& result) {
  json::Object object;
  object.insert_or_assign("status", json::Value::text(std::string(status_word(result.status))));
  object.insert_or_assign("config_file", json::Value::text(result.config_file));
  object.insert_or_assign("generator", optional_text(result.generator));
  object.insert_or_assign("spec", optional_text(result.spec));
  if (result.reference) {
    json::Object reference;
    reference.insert_or_assign("command", json::Value::text(result.reference->command));
    reference.insert_or_assign("exit_code", result.reference->exit_code
                                                ? json::Value::signed_integer(*result.reference->exit_code)
                                                : json::Value::null());
    reference.insert_or_assign("diagnostic", optional_text(result.reference->diagnostic));
    object.insert_or_assign("reference", json::Value::object(std::move(reference)));
  } else {
    object.insert_or_assign("reference", json::Value::null());
  }
  if (const auto& comparison = result.comparison) {
    json::Object summary;
    summary.insert_or_assign("layout", json::Value::text(std::string(settings::word(comparison->layout))));
    summary.insert_or_assign("files_compared", json::Value::unsigned_integer(comparison->files_compared));
    summary.insert_or_assign("differing", text_list(comparison->differing));
    summary.insert_or_assign("only_in_reference", text_list(comparison->only_in_reference));
    summary.insert_or_assign("only_in_tolvane", text_list(comparison->only_in_tolvane));
    // These files stay in "differing" too, unlike in the text report, and each entry here carries
    // its reason after the path.
    summary.insert_or_assign("could_not_compare", text_list(comparison->could_not_compare));
    json::Array departures;
    for (const TreeDeparture& departure : comparison->departures) {
      json::Object entry;
      entry.insert_or_assign("id", json::Value::text(departure.id));
      entry.insert_or_assign("file", json::Value::text(departure.file));
      entry.insert_or_assign("line", json::Value::unsigned_integer(departure.line));
      departures.push_back(json::Value::object(std::move(entry)));
    }
    summary.insert_or_assign("departures", json::Value::array(std::move(departures)));
    summary.insert_or_assign("diff_file", optional_text(comparison->diff_file));
    object.insert_or_assign("comparison", json::Value::object(std::move(summary)));
  } else {
    object.insert_or_assign("comparison", json::Value::null());
  }
  if (const auto& timing = result.timing) {
    json::Object times;
    times.insert_or_assign("reference_seconds", optional_number(timing->reference_seconds));
    times.insert_or_assign("tolvane_seconds", optional_number(timing->tolvane_seconds));
    times.insert_or_assign("speedup", optional_number(timing->speedup));
    times.insert_or_assign("saved_seconds", optional_number(timing->saved_seconds));
    object.insert_or_assign("timing", json::Value::object(std::move(times)));
  } else {
    object.insert_or_assign("timing", json::Value::null());
  }
  object.insert_or_assign("reason", optional_text(result.reason));
  return json::Value::object(std::move(object));
}

// The flush is part of the check: fwrite may only fill the stream's buffer, and an error of the
// real write would otherwise show up after success was reported.
bool write_whole(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

}  // namespace

// These words appear in the terminal output and as "status" in the JSON report, so changing one
// changes what readers of the JSON see.
std::string_view status_word(ComparisonStatus status) {
  switch (status) {
    case ComparisonStatus::Matched:
      return "matched";
    case ComparisonStatus::Mismatched:
      return "mismatched";
    case ComparisonStatus::CouldNotCheck:
      return "could_not_check";
  }
  return "could_not_check";
}

namespace {

// Adds the prefix and newline but does not escape, so that record_result can send a line holding
// colour codes. Callers must escape outside text first.
void write_progress_line(std::FILE* progress, std::string_view text) {
  const std::string line = "compare: " + std::string(text) + "\n";
  (void)std::fwrite(line.data(), 1, line.size(), progress);
  (void)std::fflush(progress);
}

}  // namespace

void print_compare_line(std::FILE* progress, std::string_view text) { write_progress_line(progress, shown(text)); }

// Escapes the names and the reason separately, then puts the coloured status between them.
// compare_generator numbers a diff file as run.results.size() + 1, so each result has to be
// recorded before the next generator starts, or two files would get the same number.
void record_result(CompareRun& run, std::FILE* progress, GeneratorComparison result) {
  std::string line = shown(result.generator ? result.config_file + " " + *result.generator : result.config_file);
  line += ": " + colourize(run.colour, status_colour(result.status), status_word(result.status));
  if (result.reason) line += " (" + shown(first_line_for_status(*result.reason)) + ")";
  write_progress_line(progress, line);
  // Moving the result must come last, since the line above is built from its fields.
  run.results.push_back(std::move(result));
}

// Shared by the line of one generator and by the totals, so both read alike. For 12s against 3s it
// gives "reference 12.00s, tolvane 3.00s, speed-up 4.00x, saved 9.00s".
std::string timing_summary(std::optional<double> speedup, double reference_seconds, double tolvane_seconds,
                           double saved_seconds) {
  const std::string speedup_text = speedup ? "speed-up " + fixed2(*speedup) + "x" : "speed-up not measurable";
  return "reference " + fixed2(reference_seconds) + "s, tolvane " + fixed2(tolvane_seconds) + "s, " + speedup_text +
         ", saved " + fixed2(saved_seconds) + "s";
}

// Computes its own totals from the results, so it depends on nothing but its arguments. Every
// generator has to be recorded before it is called.
std::string json_report(const CompareRun& run, const std::vector<std::string>& searched_paths,
                        const std::string& version) {
  const Totals totals = totals_of(run.results);
  json::Object report;
  report.insert_or_assign("schema_version", json::Value::unsigned_integer(2));
  report.insert_or_assign("tolvane_version", json::Value::text(version));
  report.insert_or_assign("searched_paths", text_list(searched_paths));
  const auto exit_code = static_cast<std::uint64_t>(exit_code_of(totals.verdict));
  report.insert_or_assign("exit_code", json::Value::unsigned_integer(exit_code));
  json::Object counts;
  counts.insert_or_assign("matched", json::Value::unsigned_integer(totals.matched));
  counts.insert_or_assign("mismatched", json::Value::unsigned_integer(totals.mismatched));
  counts.insert_or_assign("could_not_check", json::Value::unsigned_integer(totals.could_not_check));
  report.insert_or_assign("counts", json::Value::object(std::move(counts)));
  json::Object timing;
  timing.insert_or_assign("generators_timed", json::Value::unsigned_integer(totals.generators_timed));
  timing.insert_or_assign("reference_seconds", json::Value::floating(totals.reference_seconds));
  timing.insert_or_assign("tolvane_seconds", json::Value::floating(totals.tolvane_seconds));
  timing.insert_or_assign("speedup", optional_number(totals.speedup));
  timing.insert_or_assign("saved_seconds", json::Value::floating(totals.saved_seconds));
  report.insert_or_assign("timing_totals", json::Value::object(std::move(timing)));
  json::Array results;
  for (const GeneratorComparison& result : run.results) results.push_back(result_json(result));
  report.insert_or_assign("results", json::Value::array(std::move(results)));
  return json::write_pretty(json::Value::object(std::move(report))) + "\n";
}

// Writes the JSON report first, if one was asked for, then the text report. A failed JSON write
// returns at once, before the text report is printed; a failed write to the error stream is
// ignored, as there is nowhere left to report it.
base::Result<std::uint8_t, ReportFailure> write_compare_reports(const CompareRun& run,
                                                                const std::vector<std::string>& searched_paths,
                                                                const std::filesystem::path& working_directory,
                                                                const CompareOutput& output) {
  const Totals totals = totals_of(run.results);
  if (run.options.json) {
    const std::string json = json_report(run, searched_paths, output.version);
    if (run.options.json->native() == "-") {
      // Cleared so that the message does not pick up an error number left by an earlier call.
      errno = 0;
      if (!write_whole(output.out, json)) {
        return ReportFailure{"could not write the JSON report to stdout: " + platform::os_error_text(errno)};
      }
    } else {
      // A relative path is taken from the working directory passed in; an absolute one replaces
      // it, as the path operator / does.
      const std::filesystem::path path = working_directory / *run.options.json;
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      errno = 0;
      if (file) file.write(json.data(), static_cast<std::streamsize>(json.size()));
      // Closing writes out what is still buffered, so the stream is tested after it to catch an
      // error that appears only then.
      if (file) file.close();
      if (!file) {
        return ReportFailure{"could not write --json " + platform::utf8_lossy(run.options.json->native()) + ": " +
                             platform::os_error_text(errno)};
      }
    }
  }
  (void)write_whole(output.err, text_report(run, searched_paths, totals));
  // Diff files that could not be written override the verdict: the status is 1 even when
  // generators mismatched. The text report has already been printed by then, so its result line is
  // still shown.
  if (!run.diff_failures.empty()) {
    std::string message = std::to_string(run.diff_failures.size()) +
                          " --diff-dir file(s) could not be written, so the command exits 1:";
    for (const std::string& failure : run.diff_failures) message += "\n  " + failure;
    (void)write_whole(output.err, colourize(run.colour, kRed, message) + "\n");
    return std::uint8_t{1};
  }
  return static_cast<std::uint8_t>(exit_code_of(totals.verdict));
}

}  // namespace tolvane::compare

// The reference side of a comparison: the user's shell command that writes Vorn's SDK, and its tree's root.
#include "compare/reference_command.h"

#include <algorithm>
#include <system_error>

#include "departures/tree_reader.h"
#include "platform/process.h"
#include "platform/trim.h"
#include "platform/utf8.h"

namespace tolvane::compare {

namespace fs = std::filesystem;

namespace {

// Passes the generation's inputs to a user's shell command through environment variables, runs it
// under a deadline, and turns how it ended into text and into the root of the tree it wrote. The
// pairs from reference_env go into run_reference_command, and the ReferenceRun that comes back is
// what the outcome helpers read; they keep no state of their own. The messages of
// resolve_reference_root take for granted that the command exited 0, so reference_succeeded has to
// hold before it is called.
std::string display(const fs::path& path) { return platform::utf8_lossy(path.native()); }

// Drops white space at the end only, so the first line keeps its indent. The trimmed view points
// into `text`, which gives its offset: for "  a b \n" the offset is 2 and the size 3, so the first
// 5 characters stay. A blank text returns early, before the pointers are subtracted.
std::string_view trim_end(std::string_view text) {
  std::string_view trimmed = platform::trim_white_space(text);
  if (trimmed.empty()) return trimmed;
  return text.substr(0, static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size());
}

// The kept tail of a stream; when its start was dropped, from the first whole line on.
std::string kept_lines(const std::string& bytes, bool cut) {
  if (!cut) return platform::utf8_lossy(bytes);
  // After a cut the first line may be a fragment, perhaps starting inside a UTF-8 sequence, so
  // everything up to the first line feed goes: "ror: x\nnext\n" becomes "next\n". Without a line
  // feed there is no line known to be whole, and the result is empty.
  const std::size_t line_feed = bytes.find('\n');
  if (line_feed == std::string::npos) return std::string();
  return platform::utf8_lossy(std::string_view(bytes).substr(line_feed + 1));
}

}  // namespace

EnvPairs reference_env(const ReferenceInputs& inputs) {
  std::string audiences;
  for (const std::string& audience : inputs.settings.audiences) {
    // Joined with commas and no spaces, as in "public,beta". With no audiences the variable is
    // still passed, with an empty value.
    audiences += (audiences.empty() ? "" : ",") + audience;
  }
  return {
      {"TOLVANE_REFERENCE_OUTPUT", display(inputs.output)},
      {"TOLVANE_REFERENCE_GENERATOR", inputs.generator},
      {"TOLVANE_REFERENCE_CONFIG_FILE", display(inputs.config_file)},
      {"TOLVANE_REFERENCE_SPEC", display(inputs.spec)},
      {"TOLVANE_REFERENCE_PACKAGE_NAME", inputs.package_name},
      {"TOLVANE_REFERENCE_PROJECT_NAME", inputs.project_name},
      {"TOLVANE_REFERENCE_CLIENT_CLASS_NAME", inputs.client_class_name},
      {"TOLVANE_REFERENCE_AUDIENCES", audiences},
      {"TOLVANE_REFERENCE_AUDIENCE_STRICT", inputs.settings.audience_strict ? "true" : "false"},
      {"TOLVANE_REFERENCE_EXTRA_FIELDS", std::string(settings::word(inputs.settings.extra_fields))},
      {"TOLVANE_REFERENCE_ENUM_TYPE", std::string(settings::word(inputs.settings.enum_type))},
      {"TOLVANE_REFERENCE_DEFAULT_MAX_RETRIES", std::to_string(inputs.settings.default_max_retries)},
      {"TOLVANE_REFERENCE_LAYOUT", std::string(settings::word(inputs.settings.layout))},
  };
}

ReferenceRun run_reference_command(const std::string& command, const fs::path& directory, const EnvPairs& env,
                                   std::chrono::seconds timeout) {
  // The deadline and the reported seconds count from this same moment, so starting the shell is
  // part of both. The steady clock keeps them free of changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  platform::Command child{.argv = {"sh", "-c", command},
                          .working_directory = directory,
                          .keep_output_tail = kReferenceOutputTailBytes,
                          .deadline = start + timeout,
                          .output_grace_after_exit = kReferenceOutputGrace,
                          .end_descendants = true};
  for (const auto& [name, value] : env) child.env_changes.push_back({name, value});
  platform::RunResult result = platform::run_process(child);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ReferenceRun run;
  run.seconds = std::max(0.0, std::chrono::duration<double>(elapsed).count());
  // Without a process there is no output: both texts stay empty, and the message in the outcome is
  // all that reference_output_tail has to show.
  if (!result.ok()) {
    run.outcome = ReferenceNotStarted{result.error().message()};
    return run;
  }
  const platform::ProcessOutput& output = result.output();
  run.stdout_text = kept_lines(output.stdout_bytes, output.stdout_cut);
  run.stderr_text = kept_lines(output.stderr_bytes, output.stderr_cut);
  // Tested before the exit code, so that a command that ran past its limit counts as timed out
  // whatever status it ended with.
  if (output.deadline_exceeded) {
    run.outcome = ReferenceTimedOut{timeout};
  } else if (std::optional<int> code = output.status.code()) {
    run.outcome = ReferenceExited{*code};
  } else {
    run.outcome = ReferenceNoExitStatus{};
  }
  return run;
}

// Only an exit with 0 counts. A default-built ReferenceRun holds ReferenceExited with code 0 and
// would pass, so the outcome must be set on every path, as run_reference_command does.
bool reference_succeeded(const ReferenceRun& run) {
  const auto* exited = std::get_if<ReferenceExited>(&run.outcome);
  return exited && exited->code == 0;
}

std::optional<std::int32_t> reference_exit_code(const ReferenceRun& run) {
  if (const auto* exited = std::get_if<ReferenceExited>(&run.outcome)) return exited->code;
  return std::nullopt;
}

std::string reference_outcome_word(const ReferenceRun& run) {
  if (const auto* exited = std::get_if<ReferenceExited>(&run.outcome)) return "exit " + std::to_string(exited->code);
  if (std::holds_alternative<ReferenceNoExitStatus>(run.outcome)) return "ended without an exit status";
  if (const auto* timed_out = std::get_if<ReferenceTimedOut>(&run.outcome)) {
    return "timed out after " + std::to_string(timed_out->limit.count()) + "s";
  }
  return "could not start";
}

std::optional<std::string> reference_output_tail(const ReferenceRun& run) {
  if (const auto* not_started = std::get_if<ReferenceNotStarted>(&run.outcome)) {
    return "could not run `sh`: " + not_started->message;
  }
  // Standard error that holds nothing but white space gives way to standard output. The views
  // collected below point into `run`, and the tail is copied out of them before returning.
  const std::string& chosen =
      platform::trim_white_space(run.stderr_text).empty() ? run.stdout_text : run.stderr_text;
  // Trimming first keeps blank lines at the end from using up places among the last lines kept.
  std::string_view text = trim_end(chosen);
  if (text.empty()) return std::nullopt;
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  constexpr std::size_t kTailLines = 20;
  // With 25 lines `first` is 5, so indexes 5 to 24 are joined; with 20 or fewer it is 0 and all
  // are kept.
  const std::size_t first = lines.size() > kTailLines ? lines.size() - kTailLines : 0;
  std::string tail;
  for (std::size_t i = first; i < lines.size(); ++i) {
    if (i > first) tail += '\n';
    tail += lines[i];
  }
  if (tail.empty()) return std::nullopt;
  return tail;
}

std::string reference_failure_reason(const ReferenceRun& run) {
  std::string prefix;
  if (const auto* exited = std::get_if<ReferenceExited>(&run.outcome)) {
    prefix = "the reference command exited with status " + std::to_string(exited->code);
  } else if (std::holds_alternative<ReferenceNoExitStatus>(run.outcome)) {
    prefix = "the reference command was terminated by a signal";
  } else if (const auto* timed_out = std::get_if<ReferenceTimedOut>(&run.outcome)) {
    prefix = "the reference command did not finish within " + std::to_string(timed_out->limit.count()) +
             " seconds and was stopped";
  } else {
    prefix = "the reference command could not be started";
  }
  // The tail starts on a line of its own below the prefix. For a shell that did not start, the
  // tail is the start error, so "printed nothing" is kept for commands that ran.
  if (std::optional<std::string> tail = reference_output_tail(run)) return prefix + ":\n" + *tail;
  return prefix + " and printed nothing";
}

base::Result<fs::path, RootFailure> resolve_reference_root(const fs::path& output) {
  std::error_code error;
  fs::directory_iterator it(output, error);
  if (error) return RootFailure{"could not read $TOLVANE_REFERENCE_OUTPUT: " + error.message()};
  std::vector<fs::path> entries;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    entries.push_back(it->path());
  }
  departures::sort_paths_by_components(entries);
  auto is_directory = [](const fs::path& path) {
    std::error_code status_error;
    // Looks at the entry itself, so a link to a directory counts as a non-directory, as does an
    // entry whose status cannot be read.
    return fs::is_directory(fs::symlink_status(path, status_error));
  };
  if (entries.empty()) return RootFailure{"the reference command exited 0 but left $TOLVANE_REFERENCE_OUTPUT empty"};
  if (entries.size() == 1) {
    const fs::path& only = entries.front();
    // A lone file is itself the tree, so the root is the output directory and not the entry.
    if (!is_directory(only)) return output;
    std::error_code list_error;
    fs::directory_iterator inner(only, list_error);
    if (!list_error && inner != fs::directory_iterator()) return only;
    return RootFailure{"the reference command exited 0 but its single subdirectory `" +
                       platform::utf8_lossy(only.filename().native()) + "` of $TOLVANE_REFERENCE_OUTPUT is empty"};
  }
  // One non-directory among several entries is enough to make the output directory the root: `src`
  // beside `pyproject.toml` gives `output`. With `a` and `b` both directories, either could be the
  // tree, so the run fails instead of picking one.
  if (!std::all_of(entries.begin(), entries.end(), is_directory)) return output;
  return RootFailure{"the reference is ambiguous: $TOLVANE_REFERENCE_OUTPUT holds " + std::to_string(entries.size()) +
                     " directories and no file; write the reference SDK into it directly or into exactly one "
                     "subdirectory"};
}

}  // namespace tolvane::compare

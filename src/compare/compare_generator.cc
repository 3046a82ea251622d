// One configuration file's comparison: every generator it configures against its reference SDK.
#include "compare/compare_generator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>

#include "compare/compare_reports.h"
#include "compare/reference_command.h"
#include "compare/tree_comparison.h"
#include "ir/api/lowering.h"
#include "openapi/load/load_document.h"
#include "pipeline/generate_sdk.h"
#include "platform/exit_cleanup.h"
#include "platform/file_creation_mask.h"
#include "platform/invariant.h"
#include "platform/os_error.h"
#include "platform/remove_tree.h"
#include "platform/utf8.h"
#include "settings/config_files.h"
#include "settings/config_merge.h"
#include "settings/resolution.h"

namespace tolvane::compare {

namespace fs = std::filesystem;

namespace {

// The comparison is of the files alone: what the generation warns about shows in the differences it causes,
// and the reference side is not warned about either.
base::Result<std::vector<base::GeneratedFile>> written_files(settings::ResolvedSettings settings) {
  TOLVANE_ASSIGN_OR_RETURN(pipeline::GeneratedSdk generated, pipeline::generate_sdk(std::move(settings)));
  return std::move(generated.files);
}

std::string display(const fs::path& path) { return platform::utf8_lossy(path.native()); }

std::string seconds2(double seconds) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", seconds);
  return buffer;
}

// A fresh, uniquely named directory in the system's temporary directory, removed with its content on scope exit
// and, should a signal end the process first, by the signal's handler.
class TemporaryDirectory {
 public:
  static base::Result<TemporaryDirectory, RunFailure> create() {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) return RunFailure{"could not create a temporary directory: " + error.message()};
    std::string pattern = (base / "tolvane-compare-XXXXXX").native();
    if (::mkdtemp(pattern.data()) == nullptr) {
      return RunFailure{"could not create a temporary directory: " + platform::os_error_text(errno)};
    }
    TemporaryDirectory directory{fs::path(pattern)};
    if (!platform::register_cleanup_directory(directory.path())) {
      return RunFailure{"could not create a temporary directory: too many are in use"};
    }
    return directory;
  }
  TemporaryDirectory(TemporaryDirectory&& other) noexcept : path_(std::exchange(other.path_, fs::path())) {}
  TemporaryDirectory& operator=(TemporaryDirectory&&) = delete;
  ~TemporaryDirectory() {
    if (path_.empty()) return;
    platform::remove_tree(path_);
    platform::unregister_cleanup_directory(path_);
  }
  const fs::path& path() const { return path_; }

 private:
  explicit TemporaryDirectory(fs::path path) : path_(std::move(path)) {}
  fs::path path_;
};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::max(0.0, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

std::optional<std::string> configured_reference_command(const CompareRun& run, const settings::FileConfig& config,
                                                        const std::string& generator) {
  if (run.options.reference_command) return run.options.reference_command;
  if (auto block = config.generators.find(generator); block != config.generators.end()) {
    if (block->second.reference && block->second.reference->command) return block->second.reference->command;
  }
  if (config.shared.reference && config.shared.reference->command) return config.shared.reference->command;
  return std::nullopt;
}

// Writes a diff file as a new file beside its name and renames it into place, so that whatever stands at
// the name (a link, a FIFO) is replaced, never written through or opened. 0, or the error number.
int write_diff_file(const fs::path& directory, const std::string& name, std::string_view text) {
  std::string temporary = (directory / ("." + name + ".tmp-XXXXXX")).native();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  const mode_t mask = platform::file_creation_mask();
  int code = ::fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  for (std::size_t done = 0; code == 0 && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) code = errno;
    else if (n == 0) code = EIO;
    else done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(temporary.c_str(), (directory / name).c_str()) != 0) code = errno;
  if (code != 0) ::unlink(temporary.c_str());
  return code;
}

// Everything but recording for one generator; fills `result` as far as it gets.
base::Result<void, RunFailure> compare_one(CompareRun& run, const std::string& label, const fs::path& config_path,
                                           const fs::path& config_dir, const settings::FileConfig& config,
                                           const std::string& generator, std::FILE* progress,
                                           GeneratorComparison& result) {
  const std::string generator_label = label + " " + generator;
  TOLVANE_ASSIGN_OR_RETURN(TemporaryDirectory tolvane_dir, TemporaryDirectory::create());
  const fs::path tolvane_output = tolvane_dir.path() / "sdk";

  settings::CliOverrides overrides;
  overrides.output = tolvane_output;
  base::Result<settings::ResolvedSettings> resolved =
      settings::resolve_generator(generator, config, settings::GeneratorSettings{}, overrides);
  if (!resolved.ok()) {
    result.reason = base::error_message(resolved.error());
    return {};
  }
  settings::ResolvedSettings settings = std::move(resolved).value();
  settings.spec = normalize_spec_path(config_dir, settings.spec);
  result.spec = display(settings.spec);

  std::string package_name;
  std::string project_name;
  std::string client_class_name;
  {
    base::Result<openapi::OpenApi> document = openapi::load_document(settings.spec);
    if (!document.ok()) {
      result.reason = "tolvane could not read the generator's settings: " + base::error_message(document.error());
      return {};
    }
    base::Result<ir::LoweringOptions> options = ir::build_lowering_options(settings, document->info.title);
    if (!options.ok()) {
      result.reason = "tolvane could not read the generator's settings: " + base::error_message(options.error());
      return {};
    }
    package_name = options->package_name;
    project_name = options->project_name;
    client_class_name = options->client_class_name;
  }

  std::optional<std::string> command = configured_reference_command(run, config, generator);
  if (!command) {
    result.reason =
        "no reference command configured: set `reference.command` in tolvane.yml or pass `--reference-command`";
    return {};
  }

  TOLVANE_ASSIGN_OR_RETURN(TemporaryDirectory reference_dir, TemporaryDirectory::create());
  print_compare_line(progress, generator_label + ": reference command starting: " + *command);
  const EnvPairs env = reference_env(ReferenceInputs{reference_dir.path(), generator, config_path, settings.spec,
                                                     package_name, project_name, client_class_name, settings});
  const ReferenceRun reference_run = run_reference_command(*command, config_dir, env);
  print_compare_line(progress, generator_label + ": reference command finished in " + seconds2(reference_run.seconds) +
                                   "s (" + reference_outcome_word(reference_run) + ")");
  result.reference = ReferenceResult{*command, reference_exit_code(reference_run), std::nullopt};
  result.timing = GeneratorTiming{.reference_seconds = reference_run.seconds};
  if (!reference_succeeded(reference_run)) {
    result.reason = reference_failure_reason(reference_run);
    result.reference->diagnostic = reference_output_tail(reference_run);
    return {};
  }
  base::Result<fs::path, RootFailure> reference_root = resolve_reference_root(reference_dir.path());
  if (!reference_root.ok()) {
    result.reason = reference_root.error().message;
    result.reference->diagnostic = reference_output_tail(reference_run);
    return {};
  }

  print_compare_line(progress, generator_label + ": tolvane generation starting");
  const auto start = std::chrono::steady_clock::now();
  std::optional<openapi::OpenApi> document;
  if (base::Result<openapi::OpenApi> loaded = openapi::load_document(settings.spec); loaded.ok()) {
    document = std::move(loaded).value();
  }
  const settings::Layout layout = settings.layout;
  base::Result<std::vector<base::GeneratedFile>> generated = run.options.generation
                                                                ? run.options.generation(std::move(settings))
                                                                : written_files(std::move(settings));
  const double tolvane_seconds = seconds_since(start);
  if (!generated.ok()) {
    print_compare_line(progress, generator_label + ": tolvane generation failed in " + seconds2(tolvane_seconds) + "s");
    result.status = ComparisonStatus::Mismatched;
    result.reason = "tolvane could not generate: " + base::error_message(generated.error());
    return {};
  }
  print_compare_line(progress, generator_label + ": tolvane generation finished in " + seconds2(tolvane_seconds) + "s");
  GeneratorTiming& timing = *result.timing;
  timing.tolvane_seconds = tolvane_seconds;
  if (tolvane_seconds > 0) timing.speedup = reference_run.seconds / tolvane_seconds;
  timing.saved_seconds = reference_run.seconds - tolvane_seconds;

  base::Result<TreeComparison, TreeFailure> compared =
      compare_trees(*reference_root, tolvane_output, run.diff_dir.has_value(), std::move(document));
  if (!compared.ok()) {
    result.reason = "the trees could not be compared: " + compared.error().message;
    return {};
  }
  ComparisonSummary summary;
  summary.layout = layout;
  summary.files_compared = count_compared_files(*reference_root, tolvane_output);
  for (const FileDifference& difference : compared->differences) {
    if (std::holds_alternative<OnlyInReference>(difference.kind)) {
      summary.only_in_reference.push_back(difference.path);
    } else if (std::holds_alternative<OnlyInTolvane>(difference.kind)) {
      summary.only_in_tolvane.push_back(difference.path);
    } else {
      summary.differing.push_back(difference.path);
      if (const auto* failure = std::get_if<CouldNotCompare>(&difference.kind)) {
        summary.could_not_compare.push_back(difference.path + ": " + failure->message);
        summary.could_not_compare_paths.insert(difference.path);
      }
    }
  }
  if (compared->files_not_read > 0) {
    print_compare_line(progress, generator_label + ": " + std::to_string(compared->files_not_read) +
                                     " reference file(s) not read: the reference files compared would total more "
                                     "than " + std::to_string(kMaxReferenceBytesRead >> 20) +
                                     " MiB; they are listed as could not compare");
  }
  if (compared->diffs_left_out > 0 && run.diff_dir) {
    print_compare_line(progress, generator_label + ": the diffs of " + std::to_string(compared->diffs_left_out) +
                                     " file(s) are left out of the diff file: the diffs listed would total more "
                                     "than " + std::to_string(kMaxDiffTextBytes >> 20) + " MiB");
  }
  summary.departures = compared->departures;
  summary.matched_after_normalising = compared->matched_after_normalising;
  result.status = compared->differences.empty() ? ComparisonStatus::Matched : ComparisonStatus::Mismatched;

  if (result.status == ComparisonStatus::Mismatched && run.diff_dir) {
    const std::string name = diff_file_name(run.results.size() + 1, label, generator);
    const std::string text = render_diff_file(label, generator, compared->differences);
    const std::string shown = display(fs::path(run.diff_dir->shown) / name);
    if (const int code = write_diff_file(run.diff_dir->path, name, text); code == 0) {
      summary.diff_file = shown;
    } else {
      const std::string message = "could not write --diff-dir file " + shown + ": " + platform::os_error_text(code);
      print_compare_line(progress, generator_label + ": " + message);
      run.diff_failures.push_back(message);
    }
  }
  result.comparison = std::move(summary);
  return {};
}

}  // namespace

fs::path normalize_spec_path(const fs::path& config_dir, const fs::path& spec) {
  const fs::path joined = config_dir / spec;
  const fs::path name = joined.filename();
  if (!name.empty() && name != "." && name != "..") {
    std::error_code error;
    fs::path parent = fs::canonical(joined.parent_path().empty() ? fs::path(".") : joined.parent_path(), error);
    if (!error) return parent / name;
  }
  fs::path rebuilt;
  for (const fs::path& part : joined) {
    if (part == "." || part.empty()) continue;
    rebuilt /= part;
  }
  return rebuilt;
}

base::Result<void, RunFailure> compare_generator(CompareRun& run, const FoundConfig& found, std::FILE* progress) {
  std::error_code error;
  fs::path config_path = fs::canonical(found.path, error);
  if (error) config_path = found.path;
  fs::path config_dir = config_path.parent_path();
  if (config_dir.empty()) config_dir = ".";

  // Read as `generate --config` would read it; the decision to quote its text was taken on the path found,
  // before the links were resolved.
  base::Result<settings::FileConfig> read = settings::read_config_file(config_path, found.text);
  if (!read.ok()) {
    GeneratorComparison result;
    result.config_file = found.label;
    result.reason = base::error_message(read.error());
    record_result(run, progress, std::move(result));
    return {};
  }
  settings::FileConfig config;
  settings::merge_file_config(config, *read);
  base::Result<std::vector<std::string>> names = settings::select_generators(config, std::nullopt);
  TOLVANE_INVARIANT(names.ok(), "every configuration has a generator to compare");
  for (const std::string& generator : *names) {
    GeneratorComparison result;
    result.config_file = found.label;
    result.generator = generator;
    base::Result<void, RunFailure> compared =
        compare_one(run, found.label, config_path, config_dir, config, generator, progress, result);
    if (!compared.ok()) return compared;
    record_result(run, progress, std::move(result));
  }
  return {};
}

}  // namespace tolvane::compare

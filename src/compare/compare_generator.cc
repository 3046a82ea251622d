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

// The generator's settings, writing to `output`, with the document's path taken from the configuration's
// directory; nullopt (the reason in `result`) when they do not resolve.
std::optional<settings::ResolvedSettings> generator_settings(const settings::FileConfig& config,
                                                             const std::string& generator, const fs::path& config_dir,
                                                             const fs::path& output, GeneratorComparison& result) {
  settings::CliOverrides overrides;
  overrides.output = output;
  base::Result<settings::ResolvedSettings> resolved =
      settings::resolve_generator(generator, config, settings::GeneratorSettings{}, overrides);
  if (!resolved.ok()) {
    result.reason = base::error_message(resolved.error());
    return std::nullopt;
  }
  settings::ResolvedSettings settings = std::move(resolved).value();
  settings.spec = normalize_spec_path(config_dir, settings.spec);
  result.spec = display(settings.spec);
  return settings;
}

// The names the reference command is told of.
struct PackageNames {
  std::string package_name;
  std::string project_name;
  std::string client_class_name;
};

// The names the reference derives for the package: those given, else the ones the title makes, even where
// tolvane's generation replaces one that could not work. nullopt (the reason in `result`) when the document or
// the settings cannot be read.
std::optional<PackageNames> package_names(const settings::ResolvedSettings& settings, GeneratorComparison& result) {
  base::Result<openapi::OpenApi> document = openapi::load_document(settings.spec);
  if (!document.ok()) {
    result.reason = "tolvane could not read the generator's settings: " + base::error_message(document.error());
    return std::nullopt;
  }
  base::Result<ir::LoweringOptions> options = ir::build_lowering_options(settings, document->info.title);
  if (!options.ok()) {
    result.reason = "tolvane could not read the generator's settings: " + base::error_message(options.error());
    return std::nullopt;
  }
  const std::string package = settings.package_name.value_or(ir::title_package_name(document->info.title));
  return PackageNames{package, settings.project_name.value_or(package),
                      settings.client_class_name.value_or(ir::default_client_class_name(package))};
}

// Runs the reference command and finds the root of the SDK it wrote into `directory`; records its exit and
// timing in `result`, and nullopt (the reason in `result`) when it failed or wrote no SDK root.
std::optional<fs::path> run_reference_side(const std::string& command, const fs::path& config_dir,
                                           const EnvPairs& env, const fs::path& directory,
                                           const std::string& generator_label, std::FILE* progress,
                                           GeneratorComparison& result) {
  print_compare_line(progress, generator_label + ": reference command starting: " + command);
  const ReferenceRun reference_run = run_reference_command(command, config_dir, env);
  print_compare_line(progress, generator_label + ": reference command finished in " + seconds2(reference_run.seconds) +
                                   "s (" + reference_outcome_word(reference_run) + ")");
  result.reference = ReferenceResult{command, reference_exit_code(reference_run), std::nullopt};
  result.timing = GeneratorTiming{.reference_seconds = reference_run.seconds};
  if (!reference_succeeded(reference_run)) {
    result.reason = reference_failure_reason(reference_run);
    result.reference->diagnostic = reference_output_tail(reference_run);
    return std::nullopt;
  }
  base::Result<fs::path, RootFailure> reference_root = resolve_reference_root(directory);
  if (!reference_root.ok()) {
    result.reason = reference_root.error().message;
    result.reference->diagnostic = reference_output_tail(reference_run);
    return std::nullopt;
  }
  return std::move(reference_root).value();
}

// What tolvane's generation leaves for the tree comparison: the document, when it loads.
struct TolvaneSide {
  std::optional<openapi::OpenApi> document;
};

// Generates tolvane's SDK and times it against the reference's `reference_seconds`; nullopt (the reason in
// `result`) when the generation fails.
std::optional<TolvaneSide> run_tolvane_side(const CompareRun& run, settings::ResolvedSettings settings,
                                            double reference_seconds, const std::string& generator_label,
                                            std::FILE* progress, GeneratorComparison& result) {
  print_compare_line(progress, generator_label + ": tolvane generation starting");
  const auto start = std::chrono::steady_clock::now();
  TolvaneSide side;
  if (base::Result<openapi::OpenApi> loaded = openapi::load_document(settings.spec); loaded.ok()) {
    side.document = std::move(loaded).value();
  }
  base::Result<std::vector<base::GeneratedFile>> generated = run.options.generation
                                                                ? run.options.generation(std::move(settings))
                                                                : written_files(std::move(settings));
  const double tolvane_seconds = seconds_since(start);
  if (!generated.ok()) {
    print_compare_line(progress, generator_label + ": tolvane generation failed in " + seconds2(tolvane_seconds) + "s");
    result.status = ComparisonStatus::Mismatched;
    result.reason = "tolvane could not generate: " + base::error_message(generated.error());
    return std::nullopt;
  }
  print_compare_line(progress, generator_label + ": tolvane generation finished in " + seconds2(tolvane_seconds) + "s");
  GeneratorTiming& timing = *result.timing;
  timing.tolvane_seconds = tolvane_seconds;
  if (tolvane_seconds > 0) timing.speedup = reference_seconds / tolvane_seconds;
  timing.saved_seconds = reference_seconds - tolvane_seconds;
  return side;
}

// The differences sorted by kind, those that could not be compared listed again with their reason.
void sort_differences(const TreeComparison& compared, ComparisonSummary& summary) {
  for (const FileDifference& difference : compared.differences) {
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
}

// Says on the progress stream what the comparison's size limits left out.
void report_left_out(const CompareRun& run, const TreeComparison& compared, const std::string& generator_label,
                     std::FILE* progress) {
  if (compared.files_not_read > 0) {
    print_compare_line(progress, generator_label + ": " + std::to_string(compared.files_not_read) +
                                     " reference file(s) not read: the reference files compared would total more "
                                     "than " + std::to_string(kMaxReferenceBytesRead >> 20) +
                                     " MiB; they are listed as could not compare");
  }
  if (compared.diffs_left_out > 0 && run.diff_dir) {
    print_compare_line(progress, generator_label + ": the diffs of " + std::to_string(compared.diffs_left_out) +
                                     " file(s) are left out of the diff file: the diffs listed would total more "
                                     "than " + std::to_string(kMaxDiffTextBytes >> 20) + " MiB");
  }
}

// Writes the generator's diff file into --diff-dir and names it in `summary`; a write that fails is said and
// kept for the run's end.
void write_generator_diff(CompareRun& run, const std::string& label, const std::string& generator,
                          const TreeComparison& compared, std::FILE* progress, ComparisonSummary& summary) {
  const std::string name = diff_file_name(run.results.size() + 1, label, generator);
  const std::string text = render_diff_file(label, generator, compared.differences);
  const std::string shown = display(fs::path(run.diff_dir->shown) / name);
  if (const int code = write_diff_file(run.diff_dir->path, name, text); code == 0) {
    summary.diff_file = shown;
  } else {
    const std::string message = "could not write --diff-dir file " + shown + ": " + platform::os_error_text(code);
    print_compare_line(progress, label + " " + generator + ": " + message);
    run.diff_failures.push_back(message);
  }
}

// Everything but recording for one generator; fills `result` as far as it gets.
base::Result<void, RunFailure> compare_one(CompareRun& run, const std::string& label, const fs::path& config_path,
                                           const fs::path& config_dir, const settings::FileConfig& config,
                                           const std::string& generator, std::FILE* progress,
                                           GeneratorComparison& result) {
  const std::string generator_label = label + " " + generator;
  TOLVANE_ASSIGN_OR_RETURN(TemporaryDirectory tolvane_dir, TemporaryDirectory::create());
  const fs::path tolvane_output = tolvane_dir.path() / "sdk";

  std::optional<settings::ResolvedSettings> settings =
      generator_settings(config, generator, config_dir, tolvane_output, result);
  if (!settings) return {};
  const std::optional<PackageNames> names = package_names(*settings, result);
  if (!names) return {};
  std::optional<std::string> command = configured_reference_command(run, config, generator);
  if (!command) {
    result.reason =
        "no reference command configured: set `reference.command` in tolvane.yml or pass `--reference-command`";
    return {};
  }

  TOLVANE_ASSIGN_OR_RETURN(TemporaryDirectory reference_dir, TemporaryDirectory::create());
  const EnvPairs env =
      reference_env(ReferenceInputs{reference_dir.path(), generator, config_path, settings->spec, names->package_name,
                                    names->project_name, names->client_class_name, *settings});
  const std::optional<fs::path> reference_root =
      run_reference_side(*command, config_dir, env, reference_dir.path(), generator_label, progress, result);
  if (!reference_root) return {};

  const settings::Layout layout = settings->layout;
  const double reference_seconds = *result.timing->reference_seconds;
  std::optional<TolvaneSide> tolvane =
      run_tolvane_side(run, std::move(*settings), reference_seconds, generator_label, progress, result);
  if (!tolvane) return {};

  base::Result<TreeComparison, TreeFailure> compared =
      compare_trees(*reference_root, tolvane_output, run.diff_dir.has_value(), std::move(tolvane->document));
  if (!compared.ok()) {
    result.reason = "the trees could not be compared: " + compared.error().message;
    return {};
  }
  ComparisonSummary summary;
  summary.layout = layout;
  summary.files_compared = count_compared_files(*reference_root, tolvane_output);
  sort_differences(*compared, summary);
  report_left_out(run, *compared, generator_label, progress);
  summary.departures = compared->departures;
  summary.matched_after_normalising = compared->matched_after_normalising;
  result.status = compared->differences.empty() ? ComparisonStatus::Matched : ComparisonStatus::Mismatched;
  if (result.status == ComparisonStatus::Mismatched && run.diff_dir) {
    write_generator_diff(run, label, generator, *compared, progress, summary);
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

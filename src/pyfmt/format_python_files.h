// Formatting of the generated Python modules through the external formatter `ruff`.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/finished_files.h"
#include "base/generated_file.h"
#include "base/result.h"
#include "platform/background_removal.h"
#include "platform/written_files_watch.h"
#include "pyfmt/tab_replacement.h"

namespace tolvane::pyfmt {

// The Python modules of a list of generated files that are formatted (see format_python_files), chosen by their
// paths as packaged, with the settings of ruff's batch runs for each.
class PythonModules {
 public:
  // Chooses the modules of the list and readies their text for ruff (tabs become four spaces, or `\t` inside a
  // one-line string literal: see replace_tabs). The paths must be those of the packaged layout; they may change
  // afterwards (the flat layout's), the choice stays.
  static PythonModules choose(std::string_view package, std::vector<base::GeneratedFile>& files,
                              LiteralTabs literal_tabs);

  // Formats each chosen module of the list (the same list): its formatted text replaces its text. Modules run
  // in batches where the settings allow, over copies in a scratch directory, in memory (/dev/shm) where there is
  // one; the others, and those of a batch that failed, run alone through ruff's standard input. Given
  // `removal`, the copies are removed there while the caller goes on. Given `finished`, every file of the list
  // goes there with its final text: those not formatted at once, each module as soon as ruff has written it
  // (while ruff still formats others), and meanwhile most modules with their original text, given again where
  // ruff changes it. Error: Format for the first failing module in list order, naming its
  // packaged path; the list is then only partly formatted (and partly given to `finished`) and must be dropped.
  [[nodiscard]] base::Status format_in_memory(std::vector<base::GeneratedFile>& files,
                                              platform::BackgroundRemoval* removal = nullptr,
                                              base::FinishedFiles* finished = nullptr) const;

 private:
  struct Module {
    std::size_t index;   // in the list of files
    std::string path;    // as packaged: what ruff is told the module is, and what an error names
    bool fill_docstrings;  // a root client module: see fill_docstring_blank_lines
  };
  using SettingsArguments = std::vector<std::string>;

  // Writes the copies of each batch's modules into its `directories` (by batch, in the order of batches_; a
  // batch without any is left out), each written one at `written[i]` (by position in modules_).
  void write_copies(const std::vector<base::GeneratedFile>& files,
                    const std::vector<std::vector<std::filesystem::path>>& directories,
                    std::vector<std::filesystem::path>& written) const;
  // The state and steps of one run_batches.
  class BatchRun;

  // Writes the copies, runs each batch over its `directories` (which hold nothing else) and reads each formatted
  // copy back in place of its module's text, filling its docstrings' blank lines; returns for each module
  // whether that was done. Begins `finished` (sets `begun`) and gives it each module read back: while ruff runs,
  // each copy that `watch` (made here, on the `watched` directories of the copies) reports, and meanwhile the
  // original texts. A copy read back is removed. `originals` keeps the texts that the last run's copies replaced.
  // A run that ruff does not finish by its deadline sets `stopped` (the Format error), and no later run starts.
  std::vector<char> run_batches(std::vector<base::GeneratedFile>& files,
                                const std::vector<std::vector<std::filesystem::path>>& directories,
                                const std::vector<std::filesystem::path>& watched,
                                std::shared_ptr<platform::WrittenFilesWatch>& watch,
                                std::vector<std::string>& originals, base::FinishedFiles* finished,
                                bool& begun, std::optional<base::Error>& stopped) const;
  // Begins `finished` and gives it every file that is not a chosen module.
  void begin_with_unformatted(const std::vector<base::GeneratedFile>& files, base::FinishedFiles& finished) const;
  // The formatted copy's text, with the docstrings' blank lines filled where the module needs it; nothing when
  // the copy is missing or not UTF-8.
  std::optional<std::string> formatted_copy(std::size_t position, const std::filesystem::path& copy) const;

  // Modules that one ruff run formats: they share their settings arguments.
  struct Batch {
    SettingsArguments arguments;
    std::vector<std::size_t> positions;  // in modules_
  };

  std::vector<Module> modules_;  // in list order
  std::vector<Batch> batches_;   // by settings, split so that no run holds too many modules at once
};

// Replaces the text of every Python module of the list that is formatted (not the fixed core modules, the
// fixed packaging texts or blank modules) by `ruff format --line-length 120`'s output, as running ruff on each
// module through its standard input with `--stdin-filename` would give, and then restores the blank lines of
// docstrings with code examples in the root client modules. Modules are formatted in batches where the
// settings ruff would resolve allow it. Error: Format for the first failing module in list order; the list is
// then only partly formatted and must be dropped.
[[nodiscard]] base::Status format_python_files(std::string_view package, std::vector<base::GeneratedFile>& files);

// Puts eight spaces on every empty line of an eight-space-indented docstring that holds a line beginning with
// three backticks.
std::string fill_docstring_blank_lines(std::string_view text);

}  // namespace tolvane::pyfmt

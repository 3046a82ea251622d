// Formatting of the generated Python modules through ruff: which modules, in which runs, and the first failure.
#include "pyfmt/format_python_files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/background_removal.h"
#include "platform/child_signals.h"
#include "platform/exit_cleanup.h"
#include "platform/held_directory.h"
#include "platform/parallel_for.h"
#include "platform/remove_tree.h"
#include "platform/unicode.h"
#include "platform/utf8.h"
#include "platform/written_files_watch.h"
#include "pyfmt/batch_settings.h"
#include "pyfmt/ruff_command.h"

namespace tolvane::pyfmt {
namespace {

namespace fs = std::filesystem;

// The copies of a batch are spread over a few directories: creating and removing thousands of files in one
// directory wait on its lock.
constexpr std::size_t kScratchShards = 16;
// The most modules one ruff run takes: a run holds every module it was given until it ends, and over the
// hundreds of thousands of modules of a very large SDK that is gigabytes.
constexpr std::size_t kModulesPerRun = 16384;
// Threads that take the copies ruff has written while it runs. They share the cores with ruff, and their writes
// into one directory wait on one another: one, two or three were found equally quick.
constexpr std::size_t kTakingThreads = 2;
// The unit in which a file system in memory stores a file's bytes.
constexpr std::uintmax_t kPageBytes = 4096;

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) out.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

using Components = std::vector<std::string_view>;

bool has_py_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (dot == 0 && name.find('.') == dot)) return false;
  return name.substr(dot + 1) == "py";
}

// Whether every character is white space; stops at the first that is not.
bool is_blank(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (!platform::is_white_space(byte)) return false;
      ++i;
      continue;
    }
    const std::size_t length = platform::utf8_sequence_length(text, i);
    if (length == 0 || !platform::is_white_space(platform::decode_utf8(text.substr(i, length)).front())) return false;
    i += length;
  }
  return true;
}

// Which modules are formatted, judged from the components of their paths.
class FormattedPaths {
 public:
  // `package` is one path component: a package name is a Python identifier.
  explicit FormattedPaths(std::string_view package) : package_(package) {}

  // Every Python module but the fixed core modules, the fixed packaging texts and blank modules.
  bool formatted(const Components& path, std::string_view contents) const {
    if (path.empty() || !has_py_extension(path.back())) return false;
    if (path.size() > 3 && in_package(path) && path[2] == "core" && path.back() != "client_wrapper.py") return false;
    if (is_package_module(path, "_default_clients.py")) return false;
    if (path == Components{"tests", "test_aiohttp_autodetect.py"} || path == Components{"tests", "conftest.py"}) {
      return false;
    }
    return !is_blank(contents);
  }

  // The root client modules, whose docstrings get their blank lines back.
  bool root_client(const Components& path) const {
    return is_package_module(path, "client.py") || is_package_module(path, "raw_client.py");
  }

 private:
  // Below src/<package>/.
  bool in_package(const Components& path) const {
    return path.size() > 2 && path[0] == "src" && path[1] == package_;
  }
  // src/<package>/<name>.
  bool is_package_module(const Components& path, std::string_view name) const {
    return path.size() == 3 && in_package(path) && path[2] == name;
  }

  std::string_view package_;
};

std::optional<std::string> read_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      ::close(fd);
      if (got < 0) return std::nullopt;
      return text;
    }
  }
}

// Creates or replaces the file.
bool write_file(const fs::path& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool closed = ::close(fd) == 0;
  return closed && written == text.size();
}

// Whether the file system of `base` has room for `needed` bytes besides what others may still write there.
bool has_room(const fs::path& base, std::uintmax_t needed) {
  struct statvfs stats {};
  if (::statvfs(base.c_str(), &stats) != 0) return false;
  const std::uintmax_t available = static_cast<std::uintmax_t>(stats.f_bavail) * stats.f_frsize;
  return available / 2 >= needed;
}

// The name of a scratch directory, before six random letters and digits. Earlier tolvane binaries name theirs
// otherwise and do not hold them, so that one of those may be in use: only names of this kind are ever removed.
constexpr std::string_view kScratchPrefix = "tolvane-scratch-";
constexpr std::string_view kMemoryBase = "/dev/shm";

// A private scratch directory for batch copies, removed with its contents: in memory (/dev/shm) where there is
// one with room for them, since ruff writes its output durably and removing thousands of such files from a disk
// can cost far more than formatting them; else under the temporary directory ($TMPDIR or /tmp). A copy that
// cannot be written all the same only sends its module to a run of its own. The directory is held while the
// process lives (platform/held_directory.h): the scratch directories in either place that no running tolvane
// holds were left by generations that were killed, and are removed with this one.
class ScratchDirectory {
 public:
  // `needed`: the bytes the copies take, each file rounded up to whole pages.
  explicit ScratchDirectory(std::uintmax_t needed) {
    std::vector<fs::path> bases;
    // A small /dev/shm (64 MiB in many containers) would refuse most copies of a large SDK.
    if (has_room(fs::path(kMemoryBase), needed)) bases.emplace_back(kMemoryBase);
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (!error) bases.push_back(temporary);
    for (const fs::path& base : bases) {
      if (held_.create((base / kScratchPrefix).native() + "XXXXXX") == 0) break;
    }
    if (held_.path().empty()) return;
    // A signal that ends the process while ruff runs takes the copies with it.
    registered_ = platform::register_cleanup_directory(held_.path());
    // Left behind in memory they take room from everything else, so /dev/shm is looked at even when this one
    // has no room there.
    abandoned_ = platform::take_abandoned_directories(fs::path(kMemoryBase), kScratchPrefix);
    if (!error && temporary != fs::path(kMemoryBase)) {
      for (platform::HeldDirectory& left : platform::take_abandoned_directories(temporary, kScratchPrefix)) {
        abandoned_.push_back(std::move(left));
      }
    }
  }
  ~ScratchDirectory() {
    for (const platform::HeldDirectory& left : abandoned_) platform::remove_tree(left.path());
    if (held_.path().empty()) return;
    platform::remove_tree(held_.path());
    if (registered_) platform::unregister_cleanup_directory(held_.path());
  }
  // Leaves the removal to `removal`, on its own thread, and `held` with it; the abandoned directories too.
  void remove_in(platform::BackgroundRemoval& removal, std::shared_ptr<void> held) {
    for (platform::HeldDirectory& left : abandoned_) {
      const fs::path path = left.path();
      removal.remove(path, false, std::make_shared<platform::HeldDirectory>(std::move(left)));
    }
    abandoned_.clear();
    if (held_.path().empty()) return;
    const fs::path path = held_.path();
    // Held until it is gone.
    removal.remove(path, registered_,
                   std::make_shared<std::pair<std::shared_ptr<void>, platform::HeldDirectory>>(std::move(held),
                                                                                               std::move(held_)));
    held_ = platform::HeldDirectory();
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Empty when no directory could be made.
  const fs::path& path() const { return held_.path(); }

 private:
  platform::HeldDirectory held_;
  bool registered_ = false;
  // Scratch directories of generations that were killed.
  std::vector<platform::HeldDirectory> abandoned_;
};

// The position of a module whose copy is named "<position>.py"; nothing for another name.
std::optional<std::size_t> copy_position(std::string_view name) {
  std::size_t position = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), position);
  if (error != std::errc{} || std::string_view(end, name.data() + name.size() - end) != ".py") return std::nullopt;
  return position;
}

base::Error format_error(const std::string& path, RuffFailure failure) {
  return base::errors::Format{path, std::move(failure.message)};
}

}  // namespace

PythonModules PythonModules::choose(std::string_view package, std::vector<base::GeneratedFile>& files,
                                    LiteralTabs literal_tabs) {
  PythonModules chosen;
  const FormattedPaths paths(package);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Components path = components(files[i].path);
    if (!paths.formatted(path, files[i].contents)) continue;
    chosen.modules_.push_back({i, files[i].path, paths.root_client(path)});
  }
  if (chosen.modules_.empty()) return chosen;

  // Group the modules by the settings arguments of their batch form; the rest run one by one. Modules written
  // in one directory share its settings, found once.
  std::error_code error;
  const fs::path working_directory = fs::current_path(error);
  if (!error) {
    BatchSettings settings(ruff_user_config_directory());
    std::map<std::string_view, std::optional<SettingsArguments>> by_directory;
    std::map<SettingsArguments, std::vector<std::size_t>> by_settings;
    for (std::size_t position = 0; position < chosen.modules_.size(); ++position) {
      const std::string_view path = chosen.modules_[position].path;
      const std::size_t slash = path.rfind('/');
      auto [found, fresh] = by_directory.try_emplace(path.substr(0, slash == std::string_view::npos ? 0 : slash));
      if (fresh) {
        found->second = settings.arguments_for((working_directory / path).lexically_normal().parent_path());
      }
      if (found->second) by_settings[*found->second].push_back(position);
    }
    for (auto& [arguments, positions] : by_settings) {
      for (std::size_t start = 0; start < positions.size(); start += kModulesPerRun) {
        const auto from = positions.begin() + static_cast<std::ptrdiff_t>(start);
        const std::size_t end = std::min(start + kModulesPerRun, positions.size());
        const auto to = positions.begin() + static_cast<std::ptrdiff_t>(end);
        chosen.batches_.push_back({arguments, std::vector<std::size_t>(from, to)});
      }
    }
  }
  for (const Module& module : chosen.modules_) replace_tabs(files[module.index].contents, literal_tabs);
  return chosen;
}

std::optional<std::string> PythonModules::formatted_copy(std::size_t position, const fs::path& copy) const {
  std::optional<std::string> text = read_file(copy);
  if (!text || !platform::is_valid_utf8(*text)) return std::nullopt;
  if (modules_[position].fill_docstrings) return fill_docstring_blank_lines(*text);
  return text;
}

void PythonModules::begin_with_unformatted(const std::vector<base::GeneratedFile>& files,
                                           base::FinishedFiles& finished) const {
  finished.begin();
  std::size_t next_module = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (next_module < modules_.size() && modules_[next_module].index == i) {
      ++next_module;
      continue;
    }
    finished.take(i);
  }
}

void PythonModules::write_copies(const std::vector<base::GeneratedFile>& files,
                                 const std::vector<std::vector<fs::path>>& directories,
                                 std::vector<fs::path>& written) const {
  struct Batched {
    std::size_t batch;
    std::size_t position;
  };
  std::vector<Batched> batched;
  std::size_t batch = 0;
  for (const auto& [arguments, positions] : batches_) {
    for (const std::size_t position : positions) batched.push_back({batch, position});
    ++batch;
  }
  platform::parallel_for(batched.size(), [&](std::size_t i) {
    const std::vector<fs::path>& shards = directories[batched[i].batch];
    const std::size_t position = batched[i].position;
    if (shards.empty()) return;
    // Only the extension of the name matters to ruff once the settings are fixed; the rest tells which module
    // a copy that ruff has written is.
    const fs::path copy = shards[i % shards.size()] / (std::to_string(position) + ".py");
    if (write_file(copy, files[modules_[position].index].contents)) {
      written[position] = copy;
    } else {
      // Ruff formats whatever is in the directories: a copy cut short would fail the whole run.
      ::unlink(copy.c_str());
    }
  });
}

// One formatting of the batches: the shared state of the threads that stage modules and take copies back while
// ruff runs, and the steps in their order (see run_batches in the header).
class PythonModules::BatchRun {
 public:
  BatchRun(const PythonModules& modules, std::vector<base::GeneratedFile>& files,
           const std::vector<std::vector<fs::path>>& directories, const std::vector<fs::path>& watched,
           std::shared_ptr<platform::WrittenFilesWatch>& watch, std::vector<std::string>& originals,
           base::FinishedFiles* finished, bool& begun)
      : self_(modules),
        files_(files),
        directories_(directories),
        watched_(watched),
        watch_(watch),
        originals_(originals),
        finished_(finished),
        begun_(begun),
        written_(modules.modules_.size()),
        run_of_(modules.modules_.size(), 0),
        in_batch_(modules.modules_.size(), 0),
        state_(modules.modules_.size()),
        outcome_(modules.batches_.size() + 1) {
    std::size_t batch = 0;
    for (const auto& [arguments, positions] : self_.batches_) {
      if (directories_[batch++].empty()) continue;
      for (const std::size_t position : positions) in_batch_[position] = 1;
      any_batched_ = true;
    }
    originals_.resize(self_.modules_.size());
  }

  // The run that ruff did not finish in time, if one did not: the first module it was given, and its text's size.
  struct OutOfTime {
    std::string path;
    std::size_t bytes;
  };
  const std::optional<OutOfTime>& out_of_time() const { return out_of_time_; }

  // For each module, whether its formatted copy was read back in place of its text.
  std::vector<char> run() {
    start_takers();
    self_.write_copies(files_, directories_, written_);
    plan_runs();
    // From here on: the copies just written are not reported.
    if (finished_ != nullptr && !runs_.empty()) watch_ = std::make_shared<platform::WrittenFilesWatch>(watched_);
    watch_ready_ = true;
    watch_ready_.notify_all();
    for (std::size_t r = 0; r < runs_.size() && !out_of_time_; ++r) run_one(r);
    runs_ended_ = true;
    for (std::size_t now = working_; now != 0; now = working_) working_.wait(now);
    take_left_copies();
    std::vector<char> read_back(self_.modules_.size(), 0);
    for (std::size_t position = 0; position < self_.modules_.size(); ++position) {
      read_back[position] = state_[position] == kTaken || state_[position] == kKept ? 1 : 0;
    }
    for (std::thread& taker : takers_) taker.join();
    return read_back;
  }

 private:
  // One run of ruff over a batch's directories; a module whose copy was not written is left to a run of its own.
  struct Run {
    const SettingsArguments* arguments;
    const std::vector<fs::path>* directories;
    std::vector<std::size_t> positions;
    std::size_t bytes = 0;  // of module text
  };

  // A module is staged with its original text ahead of ruff where it can be (most modules come out of ruff as
  // they went in), and with its copy once ruff has written that: the one thread that changes a module's state
  // from a resting one stages it. A copy that cannot be read back is left to a run of its own, and so is every
  // copy of a run that failed.
  enum State : char {
    kFree,
    kTaking,    // a thread stages it now
    kStaged,    // staged with its original text, which ruff may still change
    kKept,      // its run has ended, and its original text was its formatted one
    kTaken,     // its formatted copy replaced its text
    kDropped,
  };
  enum Outcome : char { kRunning, kSucceeded };

  // Claims the module for this thread when it rests in one of the states `from`, once no other thread stages
  // it; the state it rested in, or nothing when it rests in another.
  std::optional<char> claim(std::size_t position, std::initializer_list<char> from) {
    char seen = state_[position].load();
    while (true) {
      if (seen == kTaking) {
        std::this_thread::yield();
        seen = state_[position].load();
        continue;
      }
      if (std::find(from.begin(), from.end(), seen) == from.end()) return std::nullopt;
      if (state_[position].compare_exchange_weak(seen, kTaking)) return seen;
    }
  }

  void take_copy(std::size_t position) {
    const std::optional<char> was = claim(position, {kFree, kStaged});
    if (!was) return;
    std::optional<std::string> text = self_.formatted_copy(position, written_[position]);
    // Read back, the copy is of no more use (a run that fails formats each module alone, from its text): gone
    // now, it is not left to the removal of the scratch directory, which the process waits for before it ends.
    ::unlink(written_[position].c_str());
    if (!text) {
      state_[position] = kDropped;
      return;
    }
    std::string& contents = files_[self_.modules_[position].index].contents;
    // Ruff left the copy as it was: what was staged stands.
    if (*was == kStaged && *text == contents) {
      state_[position] = kKept;
      return;
    }
    originals_[position] = std::move(contents);
    contents = std::move(*text);
    if (finished_ != nullptr) finished_->take(self_.modules_[position].index);
    if (outcome_[run_of_[position]] == kSucceeded && run_of_[position] < runs_.size()) {
      std::string().swap(originals_[position]);
    }
    state_[position] = kTaken;
  }

  // The docstrings of the root client modules change after ruff: those wait for their copies.
  void stage_original(std::size_t position) {
    if (self_.modules_[position].fill_docstrings || !claim(position, {kFree})) return;
    finished_->take(self_.modules_[position].index);
    state_[position] = kStaged;
  }

  void done_working() {
    if (working_.fetch_sub(1) == 1) working_.notify_all();
  }

  // Takes up the copies the watch reports; whether it reported any.
  bool take_reported(bool wait) {
    const std::vector<platform::WrittenFilesWatch::Written> reports = watch_->next(wait);
    for (const platform::WrittenFilesWatch::Written& report : reports) {
      if (runs_ended_) break;
      const std::optional<std::size_t> position = copy_position(report.name);
      if (position && *position < self_.modules_.size() && run_of_[*position] != 0) take_copy(*position);
    }
    return !reports.empty();
  }

  // While ruff runs, run after run (on this thread, where the ending signals are handled), a few threads take
  // each copy as ruff closes it; the first begins `finished` meanwhile. Until then, and between the copies, they
  // stage the other modules' original texts: the many files of a large SDK wait on the locks of their
  // directories, and are better written while the copies are written and ruff runs than after it.
  void start_takers() {
    if (finished_ == nullptr || !any_batched_) return;
    const platform::ChildSignalBlock block;
    const bool begin = !begun_;
    begun_ = true;
    for (std::size_t t = 0; t < kTakingThreads; ++t) {
      ++working_;
      takers_.emplace_back([this, t, begin] { taker(t == 0 && begin, t == 0); });
    }
  }

  void taker(bool begin, bool first) {
    if (first) {
      if (begin) self_.begin_with_unformatted(files_, *finished_);
      ready_ = true;
      ready_.notify_all();
    }
    ready_.wait(false);
    // A few originals at a time, so that a reported copy waits little.
    constexpr std::size_t kOriginalsAtATime = 32;
    const std::size_t count = self_.modules_.size();
    for (std::size_t start = next_original_.fetch_add(kOriginalsAtATime); start < count && !runs_ended_;
         start = next_original_.fetch_add(kOriginalsAtATime)) {
      for (std::size_t position = start; position < std::min(start + kOriginalsAtATime, count); ++position) {
        if (in_batch_[position] != 0) stage_original(position);
      }
      if (watch_ready_ && watch_ != nullptr) take_reported(/*wait=*/false);
    }
    watch_ready_.wait(false);
    if (watch_ != nullptr) {
      while (take_reported(/*wait=*/true)) {
      }
    }
    done_working();
  }

  // The runs are known once the copies are written.
  void plan_runs() {
    std::size_t batch = 0;
    for (const auto& [arguments, positions] : self_.batches_) {
      Run run{&arguments, &directories_[batch++], {}};
      for (const std::size_t position : positions) {
        if (written_[position].empty()) continue;
        run_of_[position] = runs_.size() + 1;
        run.positions.push_back(position);
        run.bytes += files_[self_.modules_[position].index].contents.size();
      }
      if (!run.positions.empty()) runs_.push_back(std::move(run));
    }
  }

  void run_one(std::size_t r) {
    const Run& run = runs_[r];
    const BatchOutcome outcome = format_batch(*run.arguments, *run.directories, run.bytes);
    const bool succeeded = outcome == BatchOutcome::kSucceeded;
    if (outcome == BatchOutcome::kOutOfTime) {
      // A ruff that hangs would hang each module alone too: the generation fails, and no later run starts.
      out_of_time_ = OutOfTime{self_.modules_[run.positions.front()].path, run.bytes};
    }
    if (r + 1 == runs_.size() || out_of_time_) {
      runs_ended_ = true;
      // Taking the watches off at once lets the system begin letting go of them while the rest is done.
      if (watch_ != nullptr) watch_->end();
    }
    if (succeeded) {
      outcome_[r + 1] = kSucceeded;
      // Those of the last run are let go of after it all, on another thread.
      for (const std::size_t position : run.positions) {
        if (r + 1 < runs_.size() && state_[position] == kTaken) std::string().swap(originals_[position]);
      }
      // The copies ruff left as they were are never reported: one more thread takes them up during the next run.
      if (finished_ != nullptr && r + 1 < runs_.size()) {
        const platform::ChildSignalBlock block;
        ++working_;
        takers_.emplace_back([this, r] {
          for (const std::size_t position : runs_[r].positions) take_copy(position);
          done_working();
        });
      }
      return;
    }
    // A copy closed before the run failed may be cut short: every module of it runs alone.
    for (const std::size_t position : run.positions) {
      const std::optional<char> was = claim(position, {kFree, kStaged, kKept, kTaken});
      if (!was) continue;
      if (*was == kTaken) files_[self_.modules_[position].index].contents = std::move(originals_[position]);
      state_[position] = kDropped;
    }
  }

  // The copies that ruff left as they were, or whose report had not been taken up yet: each is read back, and
  // staged unless its original text was.
  void take_left_copies() {
    std::vector<std::size_t> left;
    for (std::size_t position = 0; position < self_.modules_.size(); ++position) {
      const char now = state_[position];
      if (run_of_[position] != 0 && (now == kFree || now == kStaged) && outcome_[run_of_[position]] == kSucceeded) {
        left.push_back(position);
      }
    }
    platform::parallel_for(left.size(), [&](std::size_t k) { take_copy(left[k]); });
  }

  const PythonModules& self_;
  std::vector<base::GeneratedFile>& files_;
  const std::vector<std::vector<fs::path>>& directories_;
  const std::vector<fs::path>& watched_;
  std::shared_ptr<platform::WrittenFilesWatch>& watch_;
  std::vector<std::string>& originals_;
  base::FinishedFiles* finished_;
  bool& begun_;

  std::vector<Run> runs_;
  std::vector<fs::path> written_;
  std::vector<std::size_t> run_of_;  // 1 + the run of a module's copy; 0: none
  std::vector<char> in_batch_;
  bool any_batched_ = false;
  std::vector<std::atomic<char>> state_;
  std::vector<std::atomic<char>> outcome_;  // by run + 1
  std::vector<std::thread> takers_;
  // Takers still at work. Once every one is done the rest goes on without waiting for them to end: a thread's
  // end gives back its memory to the system, which is slow, and it is joined later.
  std::atomic<std::size_t> working_{0};
  std::atomic<bool> ready_{false};
  std::atomic<bool> watch_ready_{false};  // `watch_`, `runs_` and `run_of_` are set
  std::atomic<std::size_t> next_original_{0};
  // Every run has ended: what the takers have not done yet is left to the many threads that read back the rest.
  std::atomic<bool> runs_ended_{false};
  std::optional<OutOfTime> out_of_time_;
};

std::vector<char> PythonModules::run_batches(std::vector<base::GeneratedFile>& files,
                                             const std::vector<std::vector<fs::path>>& directories,
                                             const std::vector<fs::path>& watched,
                                             std::shared_ptr<platform::WrittenFilesWatch>& watch,
                                             std::vector<std::string>& originals, base::FinishedFiles* finished,
                                             bool& begun, std::optional<base::Error>& stopped) const {
  BatchRun batch_run(*this, files, directories, watched, watch, originals, finished, begun);
  std::vector<char> read_back = batch_run.run();
  if (const auto& out_of_time = batch_run.out_of_time()) {
    stopped = format_error(out_of_time->path, ruff_out_of_time(out_of_time->bytes));
  }
  return read_back;
}

base::Status PythonModules::format_in_memory(std::vector<base::GeneratedFile>& files,
                                             platform::BackgroundRemoval* removal,
                                             base::FinishedFiles* finished) const {
  std::vector<char> read_back(modules_.size(), 0);
  bool begun = false;
  std::uintmax_t needed = 0;
  for (const auto& [arguments, positions] : batches_) {
    for (const std::size_t position : positions) {
      needed += (files[modules_[position].index].contents.size() / kPageBytes + 1) * kPageBytes;
    }
  }
  std::optional<ScratchDirectory> scratch;
  std::shared_ptr<platform::WrittenFilesWatch> watch;
  // The texts that formatted ones replaced while their run still went on: a run that fails gives them back.
  std::vector<std::string> originals;
  std::optional<base::Error> stopped;
  if (!batches_.empty()) scratch.emplace(needed);
  if (scratch && !scratch->path().empty()) {
    // Each batch's copies in directories of their own, which its one run of ruff is given: handing ruff the
    // directories rather than every path spares it the resolving of each path, and spares the many runs that
    // the command line's length would need.
    std::vector<std::vector<fs::path>> directories(batches_.size());
    std::vector<fs::path> watched;
    for (std::size_t b = 0; b < batches_.size(); ++b) {
      const fs::path top = scratch->path() / std::to_string(b);
      if (::mkdir(top.c_str(), 0700) != 0) continue;
      for (std::size_t k = 0; k < kScratchShards; ++k) {
        fs::path shard = top / std::to_string(k);
        if (::mkdir(shard.c_str(), 0700) == 0) directories[b].push_back(std::move(shard));
      }
      if (directories[b].empty()) directories[b].push_back(top);
      watched.insert(watched.end(), directories[b].begin(), directories[b].end());
    }
    read_back = run_batches(files, directories, watched, watch, originals, finished, begun, stopped);
  }
  // Letting go of the watch waits on the system, and of the original texts on giving their memory back: they go
  // with the copies.
  if (scratch && removal != nullptr) {
    scratch->remove_in(*removal, std::make_shared<std::pair<std::shared_ptr<platform::WrittenFilesWatch>,
                                                            std::vector<std::string>>>(std::move(watch),
                                                                                       std::move(originals)));
  }
  if (stopped) return std::move(*stopped);
  if (finished != nullptr && !begun) begin_with_unformatted(files, *finished);
  for (std::size_t position = 0; position < modules_.size(); ++position) {
    if (read_back[position] != 0) continue;
    const Module& module = modules_[position];
    base::GeneratedFile& file = files[module.index];
    auto alone = format_one(module.path, file.contents);
    if (!alone.ok()) return format_error(module.path, std::move(alone).error());
    file.contents = std::move(alone).value();
    if (module.fill_docstrings) file.contents = fill_docstring_blank_lines(file.contents);
    if (finished != nullptr) finished->take(module.index);
  }
  return {};
}

base::Status format_python_files(std::string_view package, std::vector<base::GeneratedFile>& files) {
  return PythonModules::choose(package, files, LiteralTabs::kSpaces).format_in_memory(files);
}

}  // namespace tolvane::pyfmt

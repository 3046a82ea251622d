// Writing a generated tree through a staging directory, moved into place with renames.
#include "pipeline/staging_writer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/text_display.h"
#include "pipeline/late_entries.h"
#include "platform/child_signals.h"
#include "platform/exit_cleanup.h"
#include "platform/mount_point.h"
#include "platform/parallel_for.h"
#include "platform/remove_tree.h"

namespace tolvane::pipeline {

namespace fs = std::filesystem;

namespace {

base::Error write_error(const fs::path& path, int code) {
  return base::errors::WriteOutput{path, base::IoError::from_errno(code)};
}

base::Error linked_error(const fs::path& path) {
  return base::errors::WriteOutput{
      path, base::IoError::other("it is a symbolic link, and generated files are never written through one; "
                                 "remove the link")};
}

// What is at a path, without following a link there.
enum class Entry { Missing, Directory, Link, Other };

base::Result<Entry> entry_at(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return Entry::Missing;
    return write_error(path, errno);
  }
  if (S_ISLNK(info.st_mode)) return Entry::Link;
  return S_ISDIR(info.st_mode) ? Entry::Directory : Entry::Other;
}

base::Status make_directory(const fs::path& path) {
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return write_error(path, errno);
  return {};
}

// Creates or replaces the file; a link left at the path (in the fresh staging directory only by a race) fails.
// A file written `again` is written over rather than first cut to nothing: a file system may write a file that
// was cut to nothing out to the disk as soon as it is closed (so that a crash cannot leave it empty), which
// costs far more than the rewrite of what is still only in memory.
base::Status write_file(const fs::path& path, std::string_view contents, const fs::path& shown, bool again) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (again ? 0 : O_TRUNC), 0666);
  if (fd < 0) return write_error(shown, errno);
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      return write_error(shown, code);
    }
    written += static_cast<std::size_t>(n);
  }
  if (again) {
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0 || (static_cast<std::size_t>(end) > written && ::ftruncate(fd, static_cast<off_t>(written)) != 0)) {
      const int code = errno;
      ::close(fd);
      return write_error(shown, code);
    }
  }
  if (::close(fd) != 0) return write_error(shown, errno);
  return {};
}

// Whether the rest of the open file holds exactly `contents`.
bool holds_exactly(int fd, std::string_view contents) {
  char buffer[65536];
  std::size_t at = 0;
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0 && at == contents.size();
    const auto size = static_cast<std::size_t>(got);
    if (size > contents.size() - at || contents.compare(at, size, std::string_view(buffer, size)) != 0) return false;
    at += size;
  }
}

// The first mount point on the way from the output directory down to `place`, the place itself included.
std::optional<fs::path> mount_point_below(const fs::path& output, const fs::path& place) {
  const fs::path relative = place.lexically_relative(output);
  fs::path path = output;
  for (const fs::path& part : relative) {
    if (part == "." || part == "..") return std::nullopt;
    path /= part;
    if (platform::is_mount_point(path)) return path;
  }
  return std::nullopt;
}

// A move that failed. One that would cross into another mount below the output directory (a mounted `src/` or
// package directory) says so, and how to generate all the same.
base::Error move_error(const fs::path& output, const fs::path& shown, int code) {
  if (code == EXDEV || code == EBUSY) {
    if (const std::optional<fs::path> mount = mount_point_below(output, shown)) {
      return base::errors::WriteOutput{
          shown, base::IoError::other(
                     base::display_path(*mount) + " is a mount point, and the SDK is staged in " +
                     base::display_path(output) + " and moved into place with renames, which cannot cross into "
                     "another mount; mount " + base::display_path(output) + " itself instead, or generate into a "
                     "directory without mount points and copy the SDK over")};
    }
  }
  return write_error(shown, code);
}

base::Status rename_entry(const fs::path& output, const fs::path& from, const fs::path& to, const fs::path& shown) {
  if (::rename(from.c_str(), to.c_str()) != 0) return move_error(output, shown, errno);
  return {};
}

// Moves a staged entry to a place found free a moment ago. Whatever appeared there since is not replaced (it
// would be lost, not even moved aside): the move fails. A file system without the flag takes a plain rename.
base::Status rename_into_free_place(const fs::path& output, const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return move_error(output, to, errno);
  return rename_entry(output, from, to, to);
}

// What will be at a place of the output once the commit's removals are moved aside: nothing at a removal and
// below it, else what is there now.
base::Result<Entry> planned_entry(const fs::path& output, const std::map<std::string, std::size_t, std::less<>>& removed,
                                  const std::string& relative) {
  for (std::size_t slash = relative.find('/');; slash = relative.find('/', slash + 1)) {
    if (removed.contains(std::string_view(relative).substr(0, slash))) return Entry::Missing;
    if (slash == std::string::npos) break;
  }
  return entry_at(output / relative);
}

// A test hook, inert unless TOLVANE_TEST_HOOK_KILL_AT_MOVE_STEP holds a number: the process ends outright, as by
// `kill -9`, at that step of the commit (0: the list of moves written down, nothing moved; n: n moves made), so
// that tests reach every moment of the move into place.
class KillAtMoveStep {
 public:
  KillAtMoveStep() {
    const char* text = std::getenv("TOLVANE_TEST_HOOK_KILL_AT_MOVE_STEP");
    if (text == nullptr || *text == '\0') return;
    std::size_t step = 0;
    const std::string_view digits(text);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), step);
    if (error == std::errc() && end == digits.data() + digits.size()) step_ = step;
  }

  void at(std::size_t step) const {
    if (step_ && *step_ == step) ::kill(::getpid(), SIGKILL);
  }

 private:
  std::optional<std::size_t> step_;
};

}  // namespace

StagingWriter::StagingWriter(fs::path output, const std::vector<base::GeneratedFile>& files, bool output_is_new)
    : output_(std::move(output)), files_(files), output_is_new_(output_is_new) {}

StagingWriter::~StagingWriter() {
  // What a generation killed while moving files left may hold the only copy of earlier files: only a generation
  // that replaced the tree removes it; after a failure it stays for the next.
  if (committed_) {
    for (const platform::HeldDirectory& abandoned : abandoned_) platform::remove_tree(abandoned.path());
  }
  if (!staging_.empty()) {
    // After a move that could not be undone, the staging directory holds the only copy of earlier files.
    if (!keep_staging_) platform::remove_tree(staging_);
    // Only now: a signal during the removal still finishes it.
    if (registered_) platform::unregister_cleanup_directory(staging_);
  }
  if (committed_) return;
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) ::rmdir(it->c_str());
}

void StagingWriter::begin() {
  if (begun_) return;
  begun_ = true;
  writes_.assign(files_.size(), 0);
  taken_.assign(files_.size(), 0);
  linked_.assign(files_.size(), 0);
  reachable_.assign(files_.size(), 0);
  failures_.resize(files_.size());
  // The handler of the ending signals waits for this, so that the staging directory is registered before it looks.
  const platform::CleanupDirectoryWrite write;
  if (!write.allowed()) return;
  begin_status_ = prepare();
}

base::Status StagingWriter::prepare() {
  std::vector<fs::path> missing;
  for (fs::path path = output_; !path.empty(); path = path.parent_path()) {
    TOLVANE_ASSIGN_OR_RETURN(const Entry entry, entry_at(path));
    if (entry != Entry::Missing) break;
    missing.push_back(path);
    if (path == path.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0777) == 0) {
      created_.push_back(*it);
      continue;
    }
    // "out/" and "out" name one directory, made a moment ago.
    struct stat info {};
    if (errno != EEXIST || ::stat(it->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return write_error(*it, errno);
  }

  // Held while this process lives: a later generation removes it only once this one is gone, killed even.
  if (const int code = held_.create((output_ / kStagingPrefix).native() + "XXXXXX"); code != 0) {
    return write_error(output_, code);
  }
  staging_ = held_.path();
  // What generations that were killed left behind goes with what this one replaces.
  abandoned_ = platform::take_abandoned_directories(output_, kStagingPrefix);
  // A signal that ends the process while files are staged takes the staging directory with it. Without a
  // free slot it stays behind, a dot entry that nothing reads.
  registered_ = platform::register_cleanup_directory(staging_);
  TOLVANE_TRY(make_directory(staging_ / "new"));
  TOLVANE_TRY(make_directory(staging_ / "aside"));
  // What a file made below it gets: its owner and group, and its permissions without execution.
  struct stat made_new {};
  if (missing.empty() && !output_is_new_ && ::stat((staging_ / "new").c_str(), &made_new) == 0) {
    fresh_mode_ = made_new.st_mode & 0666;
    fresh_owner_ = made_new.st_uid;
    fresh_group_ = made_new.st_gid;
    earlier_tree_ = true;
  }

  // Each path is written once, with its last text. The directories come first, in list order; a directory that
  // cannot be made ends the list at the first file below it.
  std::map<std::string_view, std::size_t> last;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    auto [it, fresh] = last.insert_or_assign(files_[i].path, i);
    if (fresh) paths_.push_back(files_[i].path);
  }
  std::set<std::string_view> made;
  // The output's directories on the way of a file that are directories, not links.
  std::set<std::string_view> plain;
  for (std::size_t i = 0; i < files_.size() && !directory_error_; ++i) {
    const std::string_view path = files_[i].path;
    bool reachable = earlier_tree_;
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
      const std::string_view directory = path.substr(0, slash);
      if (!made.insert(directory).second) {
        reachable = reachable && plain.contains(directory);
        continue;
      }
      if (::mkdir((staging_ / "new" / directory).c_str(), 0777) != 0 && errno != EEXIST) {
        directory_error_ = write_error(output_ / directory, errno);
        break;
      }
      struct stat info {};
      reachable = reachable && ::lstat((output_ / directory).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
      if (reachable) plain.insert(directory);
    }
    if (!directory_error_ && last[path] == i) writes_[i] = 1;
    reachable_[i] = reachable ? 1 : 0;
  }
  return {};
}

int StagingWriter::open_same_earlier(std::size_t index) const {
  const base::GeneratedFile& file = files_[index];
  const fs::path earlier = output_ / file.path;
  struct stat named {};
  auto fits = [&](const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && static_cast<std::size_t>(info.st_size) == file.contents.size() &&
           (info.st_mode & 07777) == fresh_mode_ && info.st_uid == fresh_owner_ && info.st_gid == fresh_group_;
  };
  if (::lstat(earlier.c_str(), &named) != 0 || !fits(named)) return -1;
  const int fd = ::open(earlier.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat opened {};
  if (::fstat(fd, &opened) == 0 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev && fits(opened) &&
      holds_exactly(fd, file.contents)) {
    return fd;
  }
  ::close(fd);
  return -1;
}

void StagingWriter::take(std::size_t index) {
  if (!begin_status_.ok() || staging_.empty() || writes_[index] == 0) return;
  bool again = taken_[index] != 0;
  taken_[index] = 1;
  const platform::CleanupDirectoryWrite write;
  if (!write.allowed()) return;
  const base::GeneratedFile& file = files_[index];
  const fs::path staged = staging_ / "new" / file.path;
  // A link to the earlier file is never written through: it goes, and the file is staged anew.
  if (linked_[index] != 0) {
    ::unlink(staged.c_str());
    linked_[index] = 0;
    again = false;
  }
  // Where the earlier tree holds this very file, the staged one is a second link to it rather than a copy: the
  // earlier tree's removal after the move then frees no blocks, which is most of what it costs on a file system
  // that hands freed blocks back to the device at once (and the file is not written twice). Only a regular
  // file without other links, with the owner, group and permissions a new file gets, reached through
  // directories rather than links, and linked through its descriptor, whatever took its name meanwhile.
  if (reachable_[index] != 0) {
    if (const int earlier = open_same_earlier(index); earlier >= 0) {
      if (again) ::unlink(staged.c_str());
      again = false;
      const std::string descriptor = "/proc/self/fd/" + std::to_string(earlier);
      const bool linked = ::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, staged.c_str(), AT_SYMLINK_FOLLOW) == 0;
      ::close(earlier);
      if (linked) {
        linked_[index] = 1;
        failures_[index] = std::nullopt;
        return;
      }
    }
  }
  base::Status status = write_file(staged, file.contents, output_ / file.path, again);
  failures_[index] = status.ok() ? std::nullopt : std::optional<base::Error>(std::move(status).error());
}

base::Status StagingWriter::staged() {
  begin();
  TOLVANE_TRY(begin_status_);
  // The files not taken yet, on several threads.
  std::vector<std::size_t> left;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (writes_[i] != 0 && taken_[i] == 0) left.push_back(i);
  }
  platform::parallel_for(left.size(), [&](std::size_t k) { take(left[k]); });
  for (std::optional<base::Error>& failure : failures_) {
    if (failure) return std::move(*failure);
  }
  if (directory_error_) return std::move(*directory_error_);
  return {};
}

void StagingWriter::remove_in(platform::BackgroundRemoval& removal) {
  if (!committed_) return;
  for (platform::HeldDirectory& abandoned : abandoned_) {
    const fs::path path = abandoned.path();
    removal.remove(path, false, std::make_shared<platform::HeldDirectory>(std::move(abandoned)));
  }
  abandoned_.clear();
  if (staging_.empty() || keep_staging_) return;
  // Held until it is gone.
  removal.remove(staging_, registered_, std::make_shared<platform::HeldDirectory>(std::move(held_)));
  staging_.clear();
  registered_ = false;
}

std::string StagingWriter::aside() { return "aside/" + std::to_string(moved_aside_++); }

// Plans the move of one generated file, or of the staged directory above it when that directory's place is free.
base::Status StagingWriter::plan_place(const std::string& relative, std::vector<PlannedMove>& moves) {
  // Below a directory already moved into place whole, as most files of a large SDK are: found on the text alone,
  // without building the paths on the way (every directory above a placed one is on the way of a file).
  for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
    if (placed_.contains(std::string_view(relative).substr(0, slash))) return {};
  }
  const fs::path path(relative);
  fs::path prefix;
  for (auto it = path.begin(); it != path.end(); ++it) {
    prefix /= *it;
    if (placed_.contains(prefix.native())) return {};
    const bool last = std::next(it) == path.end();
    // A directory on the way of an earlier file is one still: nothing else moves anything in the output now.
    if (!last && directories_on_the_way_.contains(prefix.native())) continue;
    const fs::path target = output_ / prefix;
    TOLVANE_ASSIGN_OR_RETURN(const Entry entry, planned_entry(output_, removed_, prefix.native()));
    const std::string staged_path = "new/" + prefix.native();
    const std::optional<FileIdentity> staged = identity_at(staging_ / staged_path);
    if (entry == Entry::Missing) {
      if (!staged) return write_error(target, ENOENT);
      // A free place: the staged entry, file or directory with all below it, moves in. Where the commit would
      // have moved an earlier entry aside first, the two trade places in one step instead, so that the place is
      // never empty.
      placed_.insert(prefix.native());
      if (const auto removed = removed_.find(prefix.native()); removed != removed_.end()) {
        PlannedMove& aside = moves[removed->second];
        // A staged second link to the earlier file is that file already: nothing moves.
        if (aside.earlier == *staged) {
          aside.output_path.clear();
          return {};
        }
        PlannedMove exchange{.kind = PlannedMove::Kind::Exchange, .output_path = prefix.native(),
                             .staged_path = staged_path, .aside_path = aside.staged_path, .earlier = aside.earlier,
                             .staged = *staged};
        aside.output_path.clear();  // taken up by the exchange
        moves.push_back(std::move(exchange));
        return {};
      }
      moves.push_back({.kind = PlannedMove::Kind::Place, .output_path = prefix.native(), .staged_path = staged_path,
                       .aside_path = {}, .earlier = {}, .staged = *staged});
      return {};
    }
    if (!last) {
      if (entry == Entry::Link) return linked_error(target);
      if (entry != Entry::Directory) return write_error(target, ENOTDIR);
      directories_on_the_way_.insert(prefix.native());
      continue;
    }
    if (entry == Entry::Directory) return write_error(target, EISDIR);
    // A file or link at a file's place trades places with the staged file; a staged second link to the earlier
    // file is that file already.
    const std::optional<FileIdentity> earlier = identity_at(target);
    if (!staged || !earlier) return write_error(target, ENOENT);
    if (*staged == *earlier) continue;
    moves.push_back({.kind = PlannedMove::Kind::Exchange, .output_path = prefix.native(), .staged_path = staged_path,
                     .aside_path = aside(), .earlier = *earlier, .staged = *staged});
  }
  return {};
}

base::Result<std::vector<PlannedMove>> StagingWriter::plan(const std::vector<fs::path>& removals) {
  std::vector<PlannedMove> moves;
  for (const fs::path& removal : removals) {
    TOLVANE_ASSIGN_OR_RETURN(const Entry entry, entry_at(output_ / removal));
    if (entry == Entry::Missing) continue;
    const std::optional<FileIdentity> earlier = identity_at(output_ / removal);
    if (!earlier) continue;
    removed_.emplace(removal.native(), moves.size());
    moves.push_back({.kind = PlannedMove::Kind::Aside, .output_path = removal.native(), .staged_path = aside(),
                     .aside_path = {}, .earlier = *earlier, .staged = {}});
  }
  for (const std::string& relative : paths_) TOLVANE_TRY(plan_place(relative, moves));
  std::erase_if(moves, [](const PlannedMove& move) { return move.output_path.empty(); });
  return moves;
}

// One move of the commit; an error names the place in the output.
base::Status StagingWriter::make_move(const PlannedMove& move) {
  const fs::path placed = output_ / move.output_path;
  const fs::path staged = staging_ / move.staged_path;
  switch (move.kind) {
    case PlannedMove::Kind::Aside:
      return rename_entry(output_, placed, staged, placed);
    case PlannedMove::Kind::Place:
      return rename_into_free_place(output_, staged, placed);
    case PlannedMove::Kind::Exchange:
      break;
  }
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, placed.c_str(), RENAME_EXCHANGE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return move_error(output_, placed, errno);
  // A file system that cannot exchange: the earlier entry goes aside first.
  TOLVANE_TRY(rename_entry(output_, placed, staging_ / move.aside_path, placed));
  return rename_into_free_place(output_, staged, placed);
}

base::Status StagingWriter::commit(const std::vector<fs::path>& removals, const EarlierEntries& earlier) {
  // A signal that ends the process waits until every move is made or undone, so that it never leaves the
  // output directory half replaced. A kill cannot be made to wait: the list of the moves, written down before
  // the first, lets the next generation into the output finish or undo them.
  const platform::ChildSignalBlock block;
  TOLVANE_ASSIGN_OR_RETURN(const std::vector<PlannedMove> moves, plan(removals));
  // Before the list of moves, so that a generation killed among them leaves both for the next one.
  if (!removals.empty()) TOLVANE_TRY(write_earlier_entries(staging_, earlier));
  TOLVANE_TRY(write_move_journal(staging_, moves));
  const KillAtMoveStep test_hook;
  test_hook.at(0);
  base::Status status;
  std::size_t reached = 0;  // the moves tried, the failing one among them
  for (const PlannedMove& move : moves) {
    ++reached;
    status = make_move(move);
    if (!status.ok()) break;
    test_hook.at(reached);
  }
  // What appeared in the earlier tree since it was sorted went aside with it: it goes back into the new tree, or,
  // where the new tree takes its place, every move is undone and it is back where it was saved.
  std::vector<LateEntry> late;
  if (status.ok()) late = find_late_entries(output_, staging_, moves, earlier);
  if (!late.empty()) {
    const std::vector<std::string> in_the_way = late_entries_in_the_way(output_, late);
    status = in_the_way.empty() ? put_back_late_entries(output_, late)
                                : base::Status(late_entries_in_the_way_error(output_, in_the_way));
  }
  if (!status.ok()) {
    bool undone = true;
    for (std::size_t i = reached; i-- > 0;) undone = undo_move(output_, staging_, moves[i]) == 0 && undone;
    if (undone) {
      clear_move_journal(staging_);
      return status;
    }
    // What was moved aside stays where it is, with the list of the moves, rather than be removed with the staging
    // directory: the next generation into the output puts it back.
    keep_staging_ = true;
    if (registered_) platform::unregister_cleanup_directory(staging_);
    registered_ = false;
    const auto* failed = status.error().get_if<base::errors::WriteOutput>();
    if (failed == nullptr) return status;
    return base::errors::WriteOutput{
        failed->path, base::IoError::other(failed->source.display() + "; moving the earlier files back failed too, "
                                           "so they are kept in " + (staging_ / "aside").string() + " and " +
                                           (staging_ / "new").string() + ", and the next generation into " +
                                           output_.string() + " puts them back")};
  }
  clear_move_journal(staging_);
  committed_ = true;
  for (LateEntry& entry : late) put_back_.push_back(std::move(entry.place));
  // A file linked from the earlier tree is new to whoever looks at times, as a written one would be: a build
  // that compares the SDK's files with the document must not find them older than it. Only now, so that a
  // generation that fails leaves the earlier files' times as they were.
  std::vector<std::size_t> linked;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (linked_[i] != 0) linked.push_back(i);
  }
  platform::parallel_for(linked.size(), [&](std::size_t k) {
    ::utimensat(AT_FDCWD, (output_ / files_[linked[k]].path).c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
  });
  return {};
}

}  // namespace tolvane::pipeline

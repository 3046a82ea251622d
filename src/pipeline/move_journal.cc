// The list of a commit's moves, and undoing one of them from wherever a kill left its entries.
#include "pipeline/move_journal.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "base/regular_file.h"

namespace tolvane::pipeline {

namespace fs = std::filesystem;

namespace {

// Opens the list; read_move_journal refuses one whose first field differs from this by even a
// byte.
constexpr std::string_view kHeader = "tolvane moves 1";
// Closes the list, so one cut off after a whole move is still recognised as incomplete.
constexpr std::string_view kEnd = "end";
// The kind, three paths and four numbers: device and inode of the earlier entry, then of the
// staged one.
constexpr std::size_t kFieldsPerMove = 8;
// Far more than the moves of any tree: a commit moves top-level entries and the files beside kept ones.
constexpr std::size_t kMaxJournalBytes = std::size_t{256} << 20;

base::Error journal_error(const fs::path& path, int code) {
  return base::errors::WriteOutput{path, base::IoError::from_errno(code)};
}

// A path below one of the two directories: relative, without "..", "." or empty components.
bool plain_relative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  // Runs once more when start equals the size, so a trailing slash is caught: "a/" leaves an empty
  // last part and is refused.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

// With top "new", "new/a" passes, while "new" itself, "newer/a" and "new/../a" do not.
bool below(std::string_view path, std::string_view top) {
  return path.size() > top.size() + 1 && path.starts_with(top) && path[top.size()] == '/' && plain_relative(path);
}

// Takes decimal digits only: a sign, a space, trailing text as in "12x" or a value past 64 bits
// gives nothing.
std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Expects exactly kFieldsPerMove fields, in the order write_move_journal writes them, and copies
// the paths out of the caller's text.
std::optional<PlannedMove> move_from(const std::vector<std::string_view>& fields) {
  PlannedMove move;
  if (fields[0].size() != 1) return std::nullopt;
  switch (fields[0][0]) {
    case 'A': move.kind = PlannedMove::Kind::Aside; break;
    case 'P': move.kind = PlannedMove::Kind::Place; break;
    case 'X': move.kind = PlannedMove::Kind::Exchange; break;
    default: return std::nullopt;
  }
  move.output_path = fields[1];
  move.staged_path = fields[2];
  move.aside_path = fields[3];
  std::uint64_t values[4] = {};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<std::uint64_t> value = number(fields[4 + i]);
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  move.earlier = {values[0], values[1]};
  move.staged = {values[2], values[3]};
  const bool aside = move.kind == PlannedMove::Kind::Aside;
  const bool exchange = move.kind == PlannedMove::Kind::Exchange;
  // An Aside move's staged path is where the earlier entry lands, so it lies below "aside"; for
  // the other kinds it is where the new entry waits, below "new".
  if (!plain_relative(move.output_path) || !below(move.staged_path, aside ? "aside" : "new")) return std::nullopt;
  if (exchange ? !below(move.aside_path, "aside") : !move.aside_path.empty()) return std::nullopt;
  return move;
}

int rename_without_replacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only a missing flag or system call leads to the fallback; any other failure, an occupied
  // target included, goes back to the caller.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: what is in the way stays.
  if (struct stat info {}; ::lstat(to.c_str(), &info) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// False as well when nothing is there, since an empty optional equals no identity.
bool at(const fs::path& path, const FileIdentity& identity) { return identity_at(path) == identity; }

}  // namespace

// A rename within one file system keeps device and inode, which is what lets a moved entry be
// recognised at its new path.
std::optional<FileIdentity> identity_at(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

base::Status write_synced_file(const fs::path& directory, const char* name, std::string_view text) {
  const fs::path temporary = directory / (std::string(name) + ".new");
  const fs::path file = directory / name;
  // Truncating clears what an interrupted write left under the temporary name, and a link of that
  // name is refused rather than written through.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return journal_error(file, errno);
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first because close may overwrite errno.
      const int code = errno;
      ::close(fd);
      return journal_error(file, code);
    }
    written += static_cast<std::size_t>(n);
  }
  // The contents must reach the disk before the rename, or a crash could leave the final name on
  // an incomplete file.
  if (::fsync(fd) != 0) {
    const int code = errno;
    ::close(fd);
    return journal_error(file, code);
  }
  if (::close(fd) != 0) return journal_error(file, errno);
  if (::rename(temporary.c_str(), file.c_str()) != 0) return journal_error(file, errno);
  // The name too must outlast a crash.
  const int handle = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return journal_error(file, errno);
  const int synced = ::fsync(handle) == 0 ? 0 : errno;
  ::close(handle);
  // Some file systems cannot sync a directory and answer EINVAL; that alone is accepted.
  if (synced != 0 && synced != EINVAL) return journal_error(file, synced);
  return {};
}

base::Status write_move_journal(const fs::path& staging, const std::vector<PlannedMove>& moves) {
  std::string text;
  // No path can contain a NUL, so ending fields with one needs no escaping, and an empty aside
  // path still counts as a field.
  auto field = [&text](std::string_view value) {
    text.append(value);
    text.push_back('\0');
  };
  field(kHeader);
  for (const PlannedMove& move : moves) {
    field(std::string_view(reinterpret_cast<const char*>(&move.kind), 1));
    field(move.output_path);
    field(move.staged_path);
    field(move.aside_path);
    // The order must match the one in which move_from fills its four values.
    for (const std::uint64_t value : {move.earlier.device, move.earlier.inode, move.staged.device, move.staged.inode}) {
      field(std::to_string(value));
    }
  }
  field(kEnd);

  return write_synced_file(staging, kMoveJournalName, text);
}

base::Result<std::optional<std::vector<PlannedMove>>> read_move_journal(const fs::path& staging) {
  const fs::path journal = staging / kMoveJournalName;
  // Only a missing file means there is no list; other lstat failures go on to the read below.
  if (struct stat info {}; ::lstat(journal.c_str(), &info) != 0 && errno == ENOENT) {
    return std::optional<std::vector<PlannedMove>>();
  }
  base::Result<std::string, base::IoError> read = base::read_regular_file(journal, kMaxJournalBytes);
  if (!read) return base::Error(base::errors::WriteOutput{journal, std::move(read).error()});
  const std::string& text = *read;
  // These views point into `text`, which must stay alive and unchanged until the moves are built.
  std::vector<std::string_view> fields;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\0', start);
    // Bytes after the last NUL form no field; the check of the last byte below refuses such a
    // list.
    if (end == std::string::npos) break;
    fields.emplace_back(text.data() + start, end - start);
    start = end + 1;
  }
  const base::Error unreadable =
      base::errors::WriteOutput{journal, base::IoError::other("it is not a list of moves that tolvane wrote")};
  // The size test comes first because front, back and the subtraction need two fields. Two moves
  // make 1 + 16 + 1 = 18 fields, and (18 - 2) % 8 is 0.
  if (fields.size() < 2 || fields.front() != kHeader || fields.back() != kEnd ||
      (fields.size() - 2) % kFieldsPerMove != 0 || text.back() != '\0') {
    return unreadable;
  }
  std::vector<PlannedMove> moves;
  for (std::size_t i = 1; i + 1 < fields.size(); i += kFieldsPerMove) {
    std::optional<PlannedMove> move =
        move_from(std::vector<std::string_view>(fields.begin() + static_cast<std::ptrdiff_t>(i),
                                                fields.begin() + static_cast<std::ptrdiff_t>(i + kFieldsPerMove)));
    // One bad move refuses the whole list, so no caller acts on part of it.
    if (!move) return unreadable;
    moves.push_back(std::move(*move));
  }
  return std::optional<std::vector<PlannedMove>>(std::move(moves));
}

void clear_move_journal(const fs::path& staging) { ::unlink((staging / kMoveJournalName).c_str()); }

// An Exchange stopped with the earlier entry aside and the output place still empty counts as not
// made.
bool move_made(const fs::path& output, const fs::path& staging, const PlannedMove& move) {
  if (move.kind == PlannedMove::Kind::Aside) return at(staging / move.staged_path, move.earlier);
  return at(output / move.output_path, move.staged);
}

// Each step first checks by identity that the entry is where the move would have left it, so a
// move never made, or already undone, returns 0 without a rename.
int undo_move(const fs::path& output, const fs::path& staging, const PlannedMove& move) {
  const fs::path placed = output / move.output_path;
  const fs::path staged = staging / move.staged_path;
  switch (move.kind) {
    case PlannedMove::Kind::Aside:
      return at(staged, move.earlier) ? rename_without_replacing(staged, placed) : 0;
    case PlannedMove::Kind::Place:
      return at(placed, move.staged) ? rename_without_replacing(placed, staged) : 0;
    case PlannedMove::Kind::Exchange:
      break;
  }
  // The exchange never began, or has already been undone.
  if (at(placed, move.earlier)) return 0;
  const fs::path aside = staging / move.aside_path;
  // Both entries have traded places, so one atomic swap restores them without a moment when the
  // output place is empty.
  if (at(placed, move.staged) && at(staged, move.earlier)) {
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, placed.c_str(), RENAME_EXCHANGE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // Without a swap, the earlier entry steps aside to free the staged path for the new one; the
    // two renames below then finish the undoing.
    if (const int code = rename_without_replacing(staged, aside); code != 0) return code;
  }
  // Also reached when the move itself went by way of the aside path: the new entry must leave
  // before the earlier one can return.
  if (at(placed, move.staged)) {
    if (const int code = rename_without_replacing(placed, staged); code != 0) return code;
  }
  // The only rename needed when the kill came after the earlier entry went aside and before the
  // new one was placed.
  if (at(aside, move.earlier)) return rename_without_replacing(aside, placed);
  return 0;
}

}  // namespace tolvane::pipeline

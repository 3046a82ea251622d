// Putting back what appeared in the earlier tree while a generation ran.
#include "pipeline/late_entries.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/error.h"
#include "base/join.h"
#include "base/regular_file.h"
#include "base/text_display.h"

namespace tolvane::pipeline {

namespace fs = std::filesystem;

namespace {

// Name of the list inside the staging directory; the writer and the reader share it, so changing
// it would orphan lists already on disk.
constexpr const char* kEarlierEntriesName = "earlier";
constexpr std::string_view kEarlierHeader = "tolvane earlier entries 1";
// Must be the last field, which lets the reader tell a list cut short between two entries from a
// whole one.
constexpr std::string_view kEarlierEnd = "end";
// 256 shifted left by 20 bits is 268,435,456 bytes, the limit handed to the read of the list.
constexpr std::size_t kMaxEarlierBytes = std::size_t{256} << 20;

enum class PlaceKind { Missing, Directory, Other };

// Uses lstat, so a symbolic link counts as Other even when it points at a directory: the search
// never follows one out of the tree, and one on the way to a place blocks it. A failure other than
// ENOENT is Other too, so an unknown state is never taken for a free place.
PlaceKind place_kind(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? PlaceKind::Missing : PlaceKind::Other;
  return S_ISDIR(info.st_mode) ? PlaceKind::Directory : PlaceKind::Other;
}

// Such entries are never late: a cache directory is skipped whole, without a look inside.
bool made_again_by_python(std::string_view name) { return name == "__pycache__" || name.ends_with(".pyc"); }

// Depth is bounded well past any tree a generation sorts: below that, nothing is known, and nothing is late.
void find_below(const fs::path& directory, const std::string& place, const EarlierEntries& earlier, int depth,
                std::vector<LateEntry>& late) {
  if (depth > 128) return;
  std::error_code code;
  fs::directory_iterator it(directory, code);
  if (code) return;
  for (const fs::directory_iterator end; it != end; it.increment(code)) {
    if (code) return;
    const std::string name = it->path().filename().native();
    if (made_again_by_python(name)) continue;
    std::string below = place + "/" + name;
    // A directory that was not there before is reported once and not entered, since moving it
    // takes its contents along. With `src` and `src/a.py` in `earlier`, a new `src/notes/x.txt`
    // gives the single entry `src/notes`.
    if (!earlier.contains(below)) {
      late.push_back({.moved = it->path(), .place = std::move(below)});
    } else if (place_kind(it->path()) == PlaceKind::Directory) {
      find_below(it->path(), below, earlier, depth + 1, late);
    }
  }
}

// Where the earlier entry of a made move is now: aside, or where the staged entry it traded places with was.
std::optional<fs::path> earlier_entry_now(const fs::path& staging, const PlannedMove& move) {
  for (const std::string* at : {&move.staged_path, &move.aside_path}) {
    // Joining an empty path would name the staging directory itself.
    if (at->empty()) continue;
    const fs::path path = staging / *at;
    // The identity decides, not the path: before a trade the staged path holds the new entry,
    // afterwards the earlier one.
    if (identity_at(path) == move.earlier) return path;
  }
  return std::nullopt;
}

}  // namespace

base::Status write_earlier_entries(const fs::path& staging, const EarlierEntries& entries) {
  std::string text;
  // Each field ends in a NUL, the one byte a path cannot hold, so names with line breaks survive
  // the round trip.
  auto field = [&text](std::string_view value) {
    text.append(value);
    text.push_back('\0');
  };
  field(kEarlierHeader);
  for (const std::string& entry : entries) field(entry);
  field(kEarlierEnd);
  return write_synced_file(staging, kEarlierEntriesName, text);
}

// A list that is missing, unreadable or malformed gives nullopt rather than an error; settling
// then keeps a fully made commit without looking for late entries.
std::optional<EarlierEntries> read_earlier_entries(const fs::path& staging) {
  base::Result<std::string, base::IoError> read = base::read_regular_file(staging / kEarlierEntriesName, kMaxEarlierBytes);
  if (!read) return std::nullopt;
  const std::string& text = *read;
  std::vector<std::string_view> fields;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\0', start);
    // The last field needs its NUL as well, so text cut in the middle of a name is refused.
    if (end == std::string::npos) return std::nullopt;
    fields.emplace_back(text.data() + start, end - start);
    start = end + 1;
  }
  if (fields.size() < 2 || fields.front() != kEarlierHeader || fields.back() != kEarlierEnd) return std::nullopt;
  EarlierEntries entries;
  // Skips the header and the end mark: four fields give the entries at 1 and 2, and two fields
  // give an empty set.
  for (std::size_t i = 1; i + 1 < fields.size(); ++i) entries.emplace(fields[i]);
  return entries;
}

std::vector<LateEntry> find_late_entries(const fs::path& output, const fs::path& staging,
                                         const std::vector<PlannedMove>& moves, const EarlierEntries& earlier) {
  std::vector<LateEntry> late;
  for (const PlannedMove& move : moves) {
    if (move.kind == PlannedMove::Kind::Place) continue;
    const std::optional<fs::path> now = earlier_entry_now(staging, move);
    // A move not made leaves the earlier entry in the output, with whatever appeared in it.
    if (!now || identity_at(output / move.output_path) == move.earlier) continue;
    // Only directories are searched, and the moved entry itself is not reported, just what
    // appeared below it.
    if (place_kind(*now) == PlaceKind::Directory) find_below(*now, move.output_path, earlier, 0, late);
  }
  return late;
}

// Changes nothing on disk, so callers can ask before they put anything back.
std::vector<std::string> late_entries_in_the_way(const fs::path& output, const std::vector<LateEntry>& late) {
  std::vector<std::string> in_the_way;
  for (const LateEntry& entry : late) {
    // Every directory on the way is one (or is missing, and made), and the place itself is free.
    bool free = true;
    std::size_t slash = 0;
    // Tries each parent from the outside in: for `src/gen/x.txt`, first `src`, then `src/gen`.
    while (free && (slash = entry.place.find('/', slash + 1)) != std::string::npos) {
      const PlaceKind on_the_way = place_kind(output / entry.place.substr(0, slash));
      free = on_the_way != PlaceKind::Other;
    }
    // Even a directory at the place blocks it, as entries are not merged.
    if (free && place_kind(output / entry.place) != PlaceKind::Missing) free = false;
    if (!free) in_the_way.push_back(entry.place);
  }
  return in_the_way;
}

base::Error late_entries_in_the_way_error(const fs::path& output, const std::vector<std::string>& in_the_way) {
  constexpr std::size_t kNamed = 5;
  std::vector<std::string> shown;
  for (const std::string& place : in_the_way) {
    if (shown.size() == kNamed) break;
    shown.push_back(base::display_path(fs::path(place)));
  }
  // Seven places are shown as five names and "2 more".
  if (in_the_way.size() > kNamed) shown.push_back(std::to_string(in_the_way.size() - kNamed) + " more");
  const bool one = in_the_way.size() == 1;
  return base::errors::WriteOutput{
      output, base::IoError::other(base::join_listed(shown) + (one ? " was" : " were") +
                                   " saved while generating, where the new SDK writes a file; nothing changed: "
                                   "move " + (one ? "it" : "them") + " away (or rename " + (one ? "it" : "them") +
                                   ") and generate again")};
}

base::Status put_back_late_entries(const fs::path& output, const std::vector<LateEntry>& late) {
  // `put_back` is both the number of entries already moved and the index of the one that failed:
  // at 2, entries 1 and 0 go back, latest first.
  auto failed = [&](std::size_t put_back, const fs::path& where, int code) -> base::Status {
    // Those put back already go back where they were found, for the commit to be undone whole.
    for (std::size_t i = put_back; i-- > 0;) {
      ::renameat2(AT_FDCWD, (output / late[i].place).c_str(), AT_FDCWD, late[i].moved.c_str(), RENAME_NOREPLACE);
    }
    return base::errors::WriteOutput{
        where, base::IoError::other(base::IoError::from_errno(code).display() + ", putting back " +
                                    base::display_path(fs::path(late[put_back].place)) +
                                    ", which was saved while generating; nothing changed")};
  };
  for (std::size_t i = 0; i < late.size(); ++i) {
    const LateEntry& entry = late[i];
    for (std::size_t slash = entry.place.find('/'); slash != std::string::npos;
         slash = entry.place.find('/', slash + 1)) {
      const fs::path directory = output / entry.place.substr(0, slash);
      // EEXIST is the usual case, a parent the new tree already has. If something other than a
      // directory stands there, the rename below fails instead.
      if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) return failed(i, directory, errno);
    }
    const fs::path place = output / entry.place;
    // RENAME_NOREPLACE makes the check and the move one step, so a file that appeared at the place
    // after late_entries_in_the_way looked is not overwritten.
    if (::renameat2(AT_FDCWD, entry.moved.c_str(), AT_FDCWD, place.c_str(), RENAME_NOREPLACE) == 0) continue;
    // Kept at once, because the lstat in place_kind may overwrite errno.
    int code = errno;
    // A file system without the flag: what is in the way stays.
    if ((code == EINVAL || code == ENOSYS) && place_kind(place) == PlaceKind::Missing) {
      if (::rename(entry.moved.c_str(), place.c_str()) == 0) continue;
      code = errno;
    }
    return failed(i, place, code);
  }
  return {};
}

}  // namespace tolvane::pipeline

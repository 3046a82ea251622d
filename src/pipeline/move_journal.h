// The moves that put a staged tree in place, written down before the first of them: a generation killed among
// them leaves the list in its staging directory, and the next generation into the output reads it to put the
// earlier tree back whole (or to find the new one whole). Each moved entry is known by its file identity, so where
// it is now tells whether its move was made, whatever the moment of the kill.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tolvane::pipeline {

// An entry's identity on its file system; {0, 0} for none.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of what is at `path`, links not followed; nothing when nothing is there.
std::optional<FileIdentity> identity_at(const std::filesystem::path& path);

// One rename between the output directory and the staging directory. Paths are relative to those directories.
struct PlannedMove {
  enum class Kind : char {
    Aside = 'A',     // the earlier entry at `output_path` goes to `staged_path`
    Place = 'P',     // the staged entry at `staged_path` goes to `output_path`, a free place
    Exchange = 'X',  // the staged entry and the earlier one trade places; where the system cannot exchange them,
                     // the earlier one goes to `aside_path` first
  };
  Kind kind = Kind::Place;
  std::string output_path;
  std::string staged_path;
  std::string aside_path;  // Exchange only
  FileIdentity earlier;    // Aside, Exchange
  FileIdentity staged;     // Place, Exchange
  bool operator==(const PlannedMove&) const = default;
};

// The name of the list in the staging directory.
inline constexpr const char* kMoveJournalName = "moves";

// Writes `text` into the file `name` of `directory` under a temporary name first, and makes it durable (the file
// and its name), so that it is there whole or not at all; an error names the file.
[[nodiscard]] base::Status write_synced_file(const std::filesystem::path& directory, const char* name,
                                             std::string_view text);

// Writes the list into the staging directory and makes it durable (the file and its name), under a temporary name
// first, so that the list is there whole or not at all.
[[nodiscard]] base::Status write_move_journal(const std::filesystem::path& staging,
                                              const std::vector<PlannedMove>& moves);

// The list a staging directory holds; nothing when it holds none; an error naming the file when the list cannot be
// read or is not one that write_move_journal wrote.
[[nodiscard]] base::Result<std::optional<std::vector<PlannedMove>>> read_move_journal(
    const std::filesystem::path& staging);

// Removes the list once every move is made or undone.
void clear_move_journal(const std::filesystem::path& staging);

// Whether the move has been made, read from where its entries are now.
bool move_made(const std::filesystem::path& output, const std::filesystem::path& staging, const PlannedMove& move);

// Puts the entries of one move back where they were, from wherever the move (made, half made or not at all) left
// them; 0, or the error number of the rename that failed. Renames never replace what they find in their way.
int undo_move(const std::filesystem::path& output, const std::filesystem::path& staging, const PlannedMove& move);

}  // namespace tolvane::pipeline

// What appeared in the earlier tree while a generation ran: a file saved into `src/<package>/` by an editor, an SDK
// generated meanwhile into a directory inside it. The commit moves the earlier tree aside whole, and with it what
// appeared there since it was sorted; such an entry is no earlier generation's, so it is put back in the new tree
// rather than removed with the staging directory. What was there when the tree was sorted is known by its path.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/result.h"
#include "pipeline/move_journal.h"

namespace tolvane::pipeline {

// The paths, relative to the output directory and "/"-separated, of every entry read below what the commit
// removes, when the generation sorted the output.
using EarlierEntries = std::set<std::string, std::less<>>;

// Writes the earlier entries into the staging directory, synced to disk, for the next generation to read should
// this one be killed among its moves; the list of moves, written after it, makes its name durable.
[[nodiscard]] base::Status write_earlier_entries(const std::filesystem::path& staging, const EarlierEntries& entries);

// The entries a staging directory holds; nothing when it holds none (or a list it cannot read: nothing is then
// known to be late).
std::optional<EarlierEntries> read_earlier_entries(const std::filesystem::path& staging);

struct LateEntry {
  std::filesystem::path moved;  // where it is now, below the staging directory
  std::string place;            // where it was, and goes back to: relative to the output directory
};

// The entries below what the moves took aside (made moves only) that are not among `earlier`, each once: a late
// directory is one entry with all below it. Python's caches are never late: they are made again.
std::vector<LateEntry> find_late_entries(const std::filesystem::path& output, const std::filesystem::path& staging,
                                         const std::vector<PlannedMove>& moves, const EarlierEntries& earlier);

// The late entries whose places the new tree now takes (a generated file there, or a file where a directory on
// the way would be made).
std::vector<std::string> late_entries_in_the_way(const std::filesystem::path& output,
                                                 const std::vector<LateEntry>& late);

// The error of a generation that found late entries in the way of its new tree, and undid its moves.
base::Error late_entries_in_the_way_error(const std::filesystem::path& output,
                                          const std::vector<std::string>& in_the_way);

// Puts each late entry back at its place, making the directories on its way; never replaces what is there. Should
// one fail, those put back go back where they were found (for the caller to undo its moves) and the error names
// it.
[[nodiscard]] base::Status put_back_late_entries(const std::filesystem::path& output,
                                                 const std::vector<LateEntry>& late);

}  // namespace tolvane::pipeline

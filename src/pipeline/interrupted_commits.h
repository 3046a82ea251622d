// What a generation killed while it moved its tree into place left: a staging directory holding the list of its
// moves. The next generation into the output reads it before anything else and makes the tree whole again.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"

namespace tolvane::pipeline {

struct SettledCommit {
  std::size_t made = 0;   // moves that the killed generation had made
  std::size_t total = 0;  // moves it meant to make
  // What was saved into the earlier tree while it ran, put back into the new one (by place in the output).
  std::vector<std::string> put_back;
  bool undone = false;  // every move was made, but what was saved meanwhile stood in the new tree's way
};

// For each staging directory in `output` that no running process holds and that holds a list of moves: when
// every move was made, the new tree is whole and stays, with what was saved into the earlier one while it ran put
// back (late_entries.h), unless that stands in its way; otherwise every move made is undone, latest first, and
// the earlier tree is back. The list is removed then; the staging directory stays, for the next generation that
// replaces the tree to remove. The caller holds the output (no other generation moves anything there). Each
// commit that had made a move is returned. A move that cannot be undone is an error naming where the earlier
// files are kept; the list stays for the next try.
[[nodiscard]] base::Result<std::vector<SettledCommit>> settle_interrupted_commits(const std::filesystem::path& output);

// The line that says what became of a settled commit (after "tolvane: ").
std::string settled_commit_notice(const std::filesystem::path& output, const SettledCommit& settled);

}  // namespace tolvane::pipeline

// Settling the moves of a generation that was killed while it moved its tree into place.
#include "pipeline/interrupted_commits.h"

#include <optional>
#include <utility>

#include "base/error.h"
#include "base/join.h"
#include "base/text_display.h"
#include "pipeline/late_entries.h"
#include "pipeline/move_journal.h"
#include "pipeline/staging_writer.h"
#include "platform/held_directory.h"

namespace tolvane::pipeline {

namespace fs = std::filesystem;

base::Result<std::vector<SettledCommit>> settle_interrupted_commits(const fs::path& output) {
  std::vector<SettledCommit> settled;
  // Held while they are read, so that no other process takes them meanwhile.
  for (const platform::HeldDirectory& abandoned : platform::take_abandoned_directories(output, kStagingPrefix)) {
    const fs::path& staging = abandoned.path();
    TOLVANE_ASSIGN_OR_RETURN(const std::optional<std::vector<PlannedMove>> moves, read_move_journal(staging));
    if (!moves) continue;
    SettledCommit commit{.made = 0, .total = moves->size(), .put_back = {}, .undone = false};
    for (const PlannedMove& move : *moves) commit.made += move_made(output, staging, move) ? 1 : 0;
    // Once every move was made, what was saved into the earlier tree while the killed generation ran goes back
    // into the new one; where the new tree takes its place, the moves are undone instead.
    if (commit.made == commit.total) {
      if (const std::optional<EarlierEntries> earlier = read_earlier_entries(staging)) {
        const std::vector<LateEntry> late = find_late_entries(output, staging, *moves, *earlier);
        commit.undone = !late_entries_in_the_way(output, late).empty() || !put_back_late_entries(output, late).ok();
        if (!commit.undone) {
          for (const LateEntry& entry : late) commit.put_back.push_back(entry.place);
        }
      }
    }
    if (commit.made != commit.total || commit.undone) {
      // Every move's entries are looked for wherever a kill may have left them, so that moves made out of order
      // (a failed commit's undoing, itself killed) are undone too.
      for (auto it = moves->rbegin(); it != moves->rend(); ++it) {
        if (const int code = undo_move(output, staging, *it); code != 0) {
          return base::Error(base::errors::WriteOutput{
              output / it->output_path,
              base::IoError::other(base::IoError::from_errno(code).display() +
                                   "; a generation killed while it moved its files into place left the earlier "
                                   "ones in " + base::display_path(staging / "aside") + " and " +
                                   base::display_path(staging / "new") + ", and putting them back failed")});
        }
      }
    }
    clear_move_journal(staging);
    if (commit.made > 0) settled.push_back(commit);
  }
  return settled;
}

std::string settled_commit_notice(const fs::path& output, const SettledCommit& settled) {
  const std::string where = base::display_path(output);
  if (settled.undone) {
    return "warning: a generation into " + where + " was killed once its files were in place, where files saved "
           "meanwhile stand; its moves are undone and the SDK it was replacing is back";
  }
  if (settled.made == settled.total) {
    std::string notice = "warning: a generation into " + where + " was killed once its files were in place; the "
                         "SDK it wrote is whole and stays";
    if (!settled.put_back.empty()) {
      std::vector<std::string> shown;
      for (const std::string& place : settled.put_back) shown.push_back(base::display_path(fs::path(place)));
      notice += ", with what was saved into the earlier one meanwhile: " + base::join_listed(shown);
    }
    return notice;
  }
  return "warning: a generation into " + where + " was killed while it moved its files into place (" +
         std::to_string(settled.made) + " of " + std::to_string(settled.total) +
         " moves made); they are undone and the SDK it was replacing is back";
}

}  // namespace tolvane::pipeline

// Writing a generated tree so that a failure leaves the previous tree as it was: every file is first written
// into a fresh staging directory inside the output directory (so on the same file system), and only then
// moved into place with renames; a failed move undoes the moves made before it. The moves are written down in the
// staging directory before the first of them (pipeline/move_journal.h), so that a generation killed among them
// leaves what the next one needs to make the tree whole (pipeline/interrupted_commits.h). The staging directory is
// held while the process lives (platform/held_directory.h): the staging directories in the output directory that
// no running generation holds were left by generations that were killed, and are removed with the earlier tree.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/finished_files.h"
#include "base/generated_file.h"
#include "base/result.h"
#include "pipeline/late_entries.h"
#include "pipeline/move_journal.h"
#include "platform/background_removal.h"
#include "platform/held_directory.h"

namespace tolvane::pipeline {

// The name of a staging directory, before six random letters and digits.
inline constexpr std::string_view kStagingPrefix = ".tolvane-staging-";

class StagingWriter : public base::FinishedFiles {
 public:
  // Stages the files of `files`, which must outlive the writer. `output_is_new`: the output directory was made for
  // this generation, so that it holds no earlier file.
  StagingWriter(std::filesystem::path output, const std::vector<base::GeneratedFile>& files,
                bool output_is_new = false);
  // Removes the staging directory with everything moved aside into it (unless a failed commit could not move
  // it all back); when nothing was committed, also the output directories that `begin` created.
  ~StagingWriter() override;
  StagingWriter(const StagingWriter&) = delete;
  StagingWriter& operator=(const StagingWriter&) = delete;

  // Creates the output directory with its missing parents, a fresh staging directory in it and every directory
  // of the files below it. Nothing outside the staging directory changes but the directories created. Safe
  // beside the handler of the ending signals, like `take`.
  void begin() override;
  // Writes a file below the staging directory, unless a later file has the same path; from several threads at
  // once. An error is kept for `staged`.
  void take(std::size_t index) override;
  // Begins where that was not done, and writes every file not yet taken; then the first error of it all: of
  // `begin`, else of the first failing file in list order (as if written one after another), else of the
  // directory that ended the list. An error names the file's place under the output directory.
  [[nodiscard]] base::Status staged();

  // Moves each of `removals` (paths relative to the output directory; missing ones are skipped) aside into the
  // staging directory, then every staged file into place: a staged directory whose place is free moves whole,
  // and a staged entry trades places with a file or link at a file's place, or with a removal at its own place,
  // in one step (a link is replaced, never followed). Every directory on a file's way must be a directory and
  // not a link. The moves are planned, and written down, before the first is made. The ending signals wait
  // meanwhile. What appeared below the removals since the output was sorted (what is not among `earlier`) is put
  // back in the new tree (`put_back`); where a generated entry took its place, the commit fails, naming it. On
  // failure every move is undone, latest first; should one of those fail too, the error says where the earlier
  // files are kept, and the list of moves stays for the next generation to undo them.
  [[nodiscard]] base::Status commit(const std::vector<std::filesystem::path>& removals, const EarlierEntries& earlier);

  // After a commit, the entries that appeared in the earlier tree while the generation ran and were put back, by
  // their place relative to the output directory.
  const std::vector<std::string>& put_back() const { return put_back_; }

  // After a commit, leaves the removal of the staging directory, with the earlier files moved aside into it, to
  // `removal`, while the caller goes on.
  void remove_in(platform::BackgroundRemoval& removal);

 private:
  base::Result<std::vector<PlannedMove>> plan(const std::vector<std::filesystem::path>& removals);
  base::Status plan_place(const std::string& relative, std::vector<PlannedMove>& moves);
  base::Status make_move(const PlannedMove& move);
  std::string aside();

  base::Status prepare();
  // An open descriptor of the earlier tree's file at the path of `files_[index]` when it may be linked in its
  // place: the same bytes, a regular file without other links, with what a new file would get; else -1.
  int open_same_earlier(std::size_t index) const;

  std::filesystem::path output_;
  const std::vector<base::GeneratedFile>& files_;
  platform::HeldDirectory held_;  // the staging directory's lock
  std::filesystem::path staging_;
  // Staging directories of generations that were killed, removed once this one has replaced the tree.
  std::vector<platform::HeldDirectory> abandoned_;
  bool begun_ = false;
  base::Status begin_status_;
  std::optional<base::Error> directory_error_;  // a directory that could not be made ends the list before it
  std::vector<char> writes_;                     // by file: 1 when it is written (the last of its path)
  std::vector<char> taken_;
  std::vector<char> linked_;     // by file: 1 when staged as a link to the earlier tree's file
  std::vector<char> reachable_;  // by file: 1 when the output's directories on its way are directories
  bool output_is_new_ = false;
  bool earlier_tree_ = false;    // the output directory was there before
  mode_t fresh_mode_ = 0;        // what a file staged new gets
  uid_t fresh_owner_ = 0;
  gid_t fresh_group_ = 0;
  std::vector<std::optional<base::Error>> failures_;  // by file
  std::vector<std::filesystem::path> created_;  // output directories made by `begin`, outermost first
  std::vector<std::string> paths_;              // the generated paths, each once, in first-seen order
  std::set<std::string, std::less<>> placed_;      // staged entries moved into place whole
  std::set<std::string> directories_on_the_way_;  // output directories found on a file's way
  // The removals that the commit moves aside, by path, with their place in its list of moves.
  std::map<std::string, std::size_t, std::less<>> removed_;
  std::size_t moved_aside_ = 0;
  std::vector<std::string> put_back_;
  bool committed_ = false;
  bool registered_ = false;    // the staging directory is removed by a signal that ends the process
  bool keep_staging_ = false;  // a move could not be undone: the staging directory holds earlier files
};

}  // namespace tolvane::pipeline

// Writing a generated tree so that a failure leaves the previous tree as it was: every file is first written
// into a fresh staging directory inside the output directory (so on the same file system), and only then
// moved into place with renames; a failed move undoes the moves made before it. The staging directory is held
// while the process lives (platform/held_directory.h): the staging directories in the output directory that no
// running generation holds were left by generations that were killed, and are removed with the earlier tree.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/finished_files.h"
#include "base/generated_file.h"
#include "base/result.h"
#include "platform/background_removal.h"
#include "platform/held_directory.h"

namespace tolvane::pipeline {

// The name of a staging directory, before six random letters and digits.
inline constexpr std::string_view kStagingPrefix = ".tolvane-staging-";

class StagingWriter : public base::FinishedFiles {
 public:
  // Stages the files of `files`, which must outlive the writer.
  StagingWriter(std::filesystem::path output, const std::vector<base::GeneratedFile>& files);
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
  // a file or link at a file's place is moved aside first (a link is replaced, never followed). Every directory
  // on a file's way must be a directory and not a link. The ending signals wait meanwhile. On failure every move
  // is undone, latest first; should one of those fail too, the error says where the earlier files are kept.
  [[nodiscard]] base::Status commit(const std::vector<std::filesystem::path>& removals);

  // After a commit, leaves the removal of the staging directory, with the earlier files moved aside into it, to
  // `removal`, while the caller goes on.
  void remove_in(platform::BackgroundRemoval& removal);

 private:
  struct Move {
    std::filesystem::path from;
    std::filesystem::path to;
  };

  base::Status place(const std::string& relative, std::vector<Move>& done);
  std::filesystem::path aside();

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
  bool earlier_tree_ = false;    // the output directory was there before
  mode_t fresh_mode_ = 0;        // what a file staged new gets
  uid_t fresh_owner_ = 0;
  gid_t fresh_group_ = 0;
  std::vector<std::optional<base::Error>> failures_;  // by file
  std::vector<std::filesystem::path> created_;  // output directories made by `begin`, outermost first
  std::vector<std::string> paths_;              // the generated paths, each once, in first-seen order
  std::set<std::string, std::less<>> placed_;      // staged entries moved into place whole
  std::set<std::string> directories_on_the_way_;  // output directories found on a file's way
  std::size_t moved_aside_ = 0;
  bool committed_ = false;
  bool registered_ = false;    // the staging directory is removed by a signal that ends the process
  bool keep_staging_ = false;  // a move could not be undone: the staging directory holds earlier files
};

}  // namespace tolvane::pipeline

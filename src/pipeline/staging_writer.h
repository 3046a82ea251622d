// Writing a generated tree so that a failure leaves the previous tree as it was: every file is first written
// into a fresh staging directory inside the output directory (so on the same file system), and only then
// moved into place with renames; a failed move undoes the moves made before it.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/generated_file.h"
#include "base/result.h"

namespace tolvane::pipeline {

class StagingWriter {
 public:
  explicit StagingWriter(std::filesystem::path output);
  // Removes the staging directory with everything moved aside into it (unless a failed commit could not move
  // it all back); when nothing was committed, also the output directories that `stage` created.
  ~StagingWriter();
  StagingWriter(const StagingWriter&) = delete;
  StagingWriter& operator=(const StagingWriter&) = delete;

  // Creates the output directory with its missing parents and a fresh staging directory in it, then writes
  // every file below the staging directory; a later file of the same path replaces an earlier one. Nothing
  // outside the staging directory changes but the directories created. An error names the file's place under
  // the output directory.
  [[nodiscard]] base::Status stage(const std::vector<base::GeneratedFile>& files);

  // Moves each of `removals` (paths relative to the output directory; missing ones are skipped) aside into the
  // staging directory, then every staged file into place: a staged directory whose place is free moves whole,
  // a file or link at a file's place is moved aside first (a link is replaced, never followed). Every directory
  // on a file's way must be a directory and not a link. The ending signals wait meanwhile. On failure every move
  // is undone, latest first; should one of those fail too, the error says where the earlier files are kept.
  [[nodiscard]] base::Status commit(const std::vector<std::filesystem::path>& removals);

 private:
  struct Move {
    std::filesystem::path from;
    std::filesystem::path to;
  };

  base::Status place(const std::string& relative, std::vector<Move>& done);
  std::filesystem::path aside();

  std::filesystem::path output_;
  std::filesystem::path staging_;
  std::vector<std::filesystem::path> created_;  // output directories made by `stage`, outermost first
  std::vector<std::string> paths_;              // the generated paths, each once, in first-seen order
  std::set<std::string> placed_;                   // staged entries moved into place whole
  std::set<std::string> directories_on_the_way_;  // output directories found on a file's way
  std::size_t moved_aside_ = 0;
  bool committed_ = false;
  bool registered_ = false;    // the staging directory is removed by a signal that ends the process
  bool keep_staging_ = false;  // a move could not be undone: the staging directory holds earlier files
};

}  // namespace tolvane::pipeline

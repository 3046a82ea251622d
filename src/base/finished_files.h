// Where the files of a list go one by one as each one's text becomes final, so that they can be written while
// the others are still being finished.
#pragma once

#include <cstddef>

namespace tolvane::base {

class FinishedFiles {
 public:
  virtual ~FinishedFiles() = default;
  // Once, before any file is taken; the others may be being finished meanwhile.
  virtual void begin() = 0;
  // A file (by its position in the list) whose text is final; called from several threads at once, never for
  // one file at once. A later call for the same file means its text changed since.
  virtual void take(std::size_t index) = 0;
};

}  // namespace tolvane::base

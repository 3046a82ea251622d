// The files that others finish writing in a few directories, reported as each is closed, so that threads can take
// each one as soon as it is done.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tolvane::platform {

class WrittenFilesWatch {
 public:
  struct Written {
    std::size_t directory;  // position in the list of watched directories
    std::string name;
  };

  // Watches the directories from now on (files closed before are not reported). Where the system gives no
  // watch, or not for every directory, nothing is reported at all. Letting go of a watch can take the system
  // several milliseconds.
  explicit WrittenFilesWatch(const std::vector<std::filesystem::path>& directories);
  ~WrittenFilesWatch();
  WrittenFilesWatch(const WrittenFilesWatch&) = delete;
  WrittenFilesWatch& operator=(const WrittenFilesWatch&) = delete;

  bool watching() const { return watch_ >= 0; }

  // Waits for files closed after writing, from any number of threads at once; each report goes to one of them.
  // Empty once `stop` was called. A file written more than once may be reported more than once; when the
  // system drops reports (its queue is full), a file may be left unreported. Without `wait`, returns at once
  // what has been reported already, maybe nothing.
  std::vector<Written> next(bool wait = true);

  // Ends every wait in `next`, now and later, until `resume`.
  void stop();
  // Lets `next` wait again, once no thread waits there. Reports that came meanwhile are kept.
  void resume();
  // Stops for good: ends every wait in `next`, now and later, and takes the watches off the directories. The
  // system lets go of them in the background from then on, so that letting go of the watch a little later hardly
  // waits.
  void end();

 private:
  int watch_ = -1;
  int wake_ = -1;
  std::vector<int> descriptors_;  // by directory
  std::atomic<bool> stopped_{false};
};

}  // namespace tolvane::platform

// The files that others finish writing in a few directories, through inotify.
#include "platform/written_files_watch.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tolvane::platform {

WrittenFilesWatch::WrittenFilesWatch(const std::vector<std::filesystem::path>& directories) {
  watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ < 0) return;
  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  bool complete = wake_ >= 0;
  for (std::size_t i = 0; complete && i < directories.size(); ++i) {
    const int descriptor = ::inotify_add_watch(watch_, directories[i].c_str(), IN_CLOSE_WRITE | IN_ONLYDIR);
    complete = descriptor >= 0;
    descriptors_.push_back(descriptor);
  }
  if (complete) return;
  ::close(watch_);
  watch_ = -1;
}

WrittenFilesWatch::~WrittenFilesWatch() {
  if (watch_ >= 0) ::close(watch_);
  if (wake_ >= 0) ::close(wake_);
}

std::vector<WrittenFilesWatch::Written> WrittenFilesWatch::next(bool wait) {
  std::vector<Written> written;
  if (watch_ < 0) return written;
  // Room for many events at once; every event is whole in one read.
  alignas(struct inotify_event) char buffer[16384];
  while (written.empty() && !stopped_.load()) {
    if (wait) {
      struct pollfd fds[2] = {{watch_, POLLIN, 0}, {wake_, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[1].revents != 0) break;
    }
    // Without waiting, the read finds nothing to report at once (the watch does not block).
    const ssize_t got = ::read(watch_, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR || (errno == EAGAIN && wait)) continue;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      struct inotify_event event {};
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      at += static_cast<ssize_t>(sizeof event + event.len);
      if ((event.mask & IN_CLOSE_WRITE) == 0 || event.len == 0) continue;
      const auto found = std::find(descriptors_.begin(), descriptors_.end(), event.wd);
      if (found == descriptors_.end()) continue;
      written.push_back({static_cast<std::size_t>(found - descriptors_.begin()), std::string(name)});
    }
  }
  return written;
}

void WrittenFilesWatch::stop() {
  stopped_.store(true);
  if (wake_ < 0) return;
  const std::uint64_t one = 1;
  // The counter stays above zero, so every wait, now and later, ends.
  while (::write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void WrittenFilesWatch::resume() {
  std::uint64_t count = 0;
  if (wake_ >= 0) {
    while (::read(wake_, &count, sizeof count) < 0 && errno == EINTR) {
    }
  }
  stopped_.store(false);
}

void WrittenFilesWatch::end() {
  stop();
  if (watch_ < 0) return;
  for (const int descriptor : descriptors_) ::inotify_rm_watch(watch_, descriptor);
}

}  // namespace tolvane::platform

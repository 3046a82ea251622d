// The process entry: prepares descriptors and signals, runs the command line on the worker thread.
#include "cli/process_entry.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

#include "base/io_error.h"
#include "cli/run_cli.h"
#include "platform/child_signals.h"
#include "platform/stack_size.h"

namespace tolvane::cli {

namespace {

constexpr char kThreadName[] = "tolvane";

// A closed standard descriptor would let the next file we open take its number, and our messages would
// land in that file; reopen each closed one on /dev/null first.
void ensure_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = open("/dev/null", O_RDWR);
    if (opened != fd) std::abort();
  }
}

struct WorkerTask {
  const std::function<ExitStatus()>* work;
  ExitStatus status = 0;
};

constexpr std::string_view kOutOfMemoryLine =
    "tolvane: out of memory; free memory or raise the process's memory limit, then retry\n";

void* worker_main(void* raw) {
  auto* task = static_cast<WorkerTask*>(raw);
  pthread_setname_np(pthread_self(), kThreadName);
  try {
    task->status = (*task->work)();
  } catch (const std::bad_alloc&) {
    // A document too large for the memory at hand ends as a failure of its own, not as an abort. The line
    // is written without allocating; nothing has been written to the output yet unless the writing itself
    // ran out, and then the run still fails.
    std::fflush(stdout);
    std::fflush(stderr);
    ssize_t ignored = ::write(STDERR_FILENO, kOutOfMemoryLine.data(), kOutOfMemoryLine.size());
    (void)ignored;
    task->status = 1;
  }
  return nullptr;
}

std::string start_failure_line(std::size_t stack_bytes, int code) {
  return "tolvane: could not start a thread with a " + std::to_string(stack_bytes / (1024 * 1024)) +
         " MiB stack: " + base::IoError::from_errno(code).display() +
         "; free memory or raise the process's virtual memory limit, then retry";
}

}  // namespace

WorkerRun run_on_worker_thread(std::size_t stack_bytes, const std::function<ExitStatus()>& work) {
  pthread_attr_t attributes;
  if (int code = pthread_attr_init(&attributes); code != 0) return {std::nullopt, start_failure_line(stack_bytes, code)};
  WorkerTask task{&work};
  pthread_t thread;
  int code = pthread_attr_setstacksize(&attributes, platform::usable_stack_size(stack_bytes));
  if (code == 0) code = pthread_create(&thread, &attributes, worker_main, &task);
  pthread_attr_destroy(&attributes);
  if (code != 0) return {std::nullopt, start_failure_line(stack_bytes, code)};
  {
    // The worker runs every child, so the ending signals go to it: its handler then ends the running child.
    platform::ChildSignalBlock block;
    pthread_join(thread, nullptr);
  }
  return {task.status, {}};
}

int process_entry(int argc, char** argv) {
  ensure_standard_descriptors();
  std::signal(SIGPIPE, SIG_IGN);
  platform::install_child_ending_signal_handlers();
  std::vector<std::string> args(argv, argv + argc);
  WorkerRun run = run_on_worker_thread(kWorkerStackBytes, [&args] { return run_cli(args); });
  if (!run.status) {
    std::string line = run.start_failure + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 1;
  }
  return *run.status;
}

}  // namespace tolvane::cli

// The process entry: prepares descriptors and signals, runs the command line on the worker thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "cli/command_outcome.h"
#include "platform/stack_size.h"

namespace tolvane::cli {

int process_entry(int argc, char** argv);

// The stack the worker thread asks for.
inline constexpr std::size_t kWorkerStackBytes = platform::kDeepStackBytes;

// Runs `work` on a thread named "tolvane" with the given stack and waits for it. When the thread cannot be
// started, gives the line to print instead (without its newline).
struct WorkerRun {
  std::optional<ExitStatus> status;
  std::string start_failure;
};
WorkerRun run_on_worker_thread(std::size_t stack_bytes, const std::function<ExitStatus()>& work);

}  // namespace tolvane::cli

// Emission jobs that run side by side and yet give their files, and their first failure, as if they had run one
// after the other.
#include "emit/ordered_jobs.h"

#include <exception>
#include <utility>

#include "platform/parallel_for.h"

namespace tolvane::emit {
namespace {

// Jobs too small to be worth a thread of their own are taken several at a time by the same thread.
constexpr std::size_t kJobsPerThread = 8;

}  // namespace

base::Status run_in_order(const std::vector<EmissionJob>& jobs, const std::vector<std::size_t>& start_order,
                          std::vector<base::GeneratedFile>& files) {
  struct Outcome {
    std::vector<base::GeneratedFile> files;
    base::Status status;
    std::exception_ptr thrown;
  };
  std::vector<Outcome> outcomes(jobs.size());
  platform::parallel_for(
      jobs.size(),
      [&](std::size_t started) {
        const std::size_t i = start_order[started];
        try {
          outcomes[i].status = jobs[i](outcomes[i].files);
          // A text that grew by doubling may hold up to as much room again until it is written.
          for (base::GeneratedFile& file : outcomes[i].files) {
            if (file.contents.capacity() - file.contents.size() > file.contents.size() / 8) {
              file.contents.shrink_to_fit();
            }
          }
        } catch (...) {
          outcomes[i].thrown = std::current_exception();
        }
      },
      kJobsPerThread);
  std::size_t count = files.size();
  for (const Outcome& outcome : outcomes) count += outcome.files.size();
  files.reserve(count);
  for (Outcome& outcome : outcomes) {
    if (outcome.thrown) std::rethrow_exception(outcome.thrown);
    TOLVANE_TRY(std::move(outcome.status));
    for (base::GeneratedFile& file : outcome.files) files.push_back(std::move(file));
  }
  return {};
}

}  // namespace tolvane::emit

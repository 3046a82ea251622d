// Emission jobs that run side by side and yet give their files, and their first failure, as if they had run one
// after the other.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "base/generated_file.h"
#include "base/result.h"

namespace tolvane::emit {

// One piece of emission: appends its files, in their order, to a list of its own.
using EmissionJob = std::function<base::Status(std::vector<base::GeneratedFile>&)>;

// Runs the jobs on several threads, starting them in `start_order` (a permutation of their positions), then
// appends their files to `files` in the jobs' order. The first job in that order to fail (or throw) decides the
// outcome: a later job's failure never hides an earlier one's.
[[nodiscard]] base::Status run_in_order(const std::vector<EmissionJob>& jobs,
                                        const std::vector<std::size_t>& start_order,
                                        std::vector<base::GeneratedFile>& files);

}  // namespace tolvane::emit

// Benchmark: whole generations of one document into one output directory, as `tolvane --no-config generate`
// runs them (packaged layout, default settings), timing each stage on the wall clock. Our own time (load,
// refusals, lowering, emission) is printed apart from formatting through ruff, from writing the files and from
// the removal of what a generation replaced, which goes on after it has returned.
// Usage: bench-generate [--fresh] SPEC OUTPUT [RUNS]  (RUNS defaults to 3; the median of each stage is printed;
// with --fresh, OUTPUT is removed before each run, untimed, so that no run finds an earlier tree there)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "pipeline/generate_sdk.h"
#include "tools/bench_documents.h"

namespace {

namespace fs = std::filesystem;
using namespace tolvane;

double ms(pipeline::StageTimes::Duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

struct Timings {
  std::vector<double> load, refusals, lowering, emission, formatting, writing, own, leftovers;
};

}  // namespace

int main(int argc, char** argv) {
  const bool fresh = argc > 1 && std::string(argv[1]) == "--fresh";
  if (fresh) {
    --argc;
    ++argv;
  }
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: bench-generate [--fresh] SPEC OUTPUT [RUNS]\n");
    return 2;
  }
  const int runs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 3;
  Timings timings;
  std::size_t files = 0;
  for (int run = 0; run < runs; ++run) {
    if (fresh) {
      std::error_code error;
      fs::remove_all(argv[2], error);
      if (error) {
        std::fprintf(stderr, "bench-generate: cannot remove %s: %s\n", argv[2], error.message().c_str());
        return 1;
      }
    }
    settings::ResolvedSettings resolved;
    resolved.spec = argv[1];
    resolved.output = argv[2];
    pipeline::StageTimes times;
    base::Result<pipeline::GeneratedSdk> written = pipeline::generate_sdk_timed(resolved, {}, times);
    if (!written) {
      std::fprintf(stderr, "bench-generate: %s\n", base::error_message(written.error()).c_str());
      return 1;
    }
    files = written->files.size();
    // What the generation still removes (the earlier tree, the copies) once it has returned.
    const auto leftovers_start = std::chrono::steady_clock::now();
    written->leftovers.reset();
    timings.leftovers.push_back(ms(std::chrono::steady_clock::now() - leftovers_start));
    timings.load.push_back(ms(times.load));
    timings.refusals.push_back(ms(times.refusals));
    timings.lowering.push_back(ms(times.lowering));
    timings.emission.push_back(ms(times.emission));
    timings.formatting.push_back(ms(times.formatting));
    timings.writing.push_back(ms(times.writing));
    timings.own.push_back(ms(times.own));
  }
  std::printf("%s (%ju bytes, %zu files): own %.1f ms (load %.1f, refusals %.1f, lowering %.1f, emission %.1f); "
              "formatting %.1f ms; writing %.1f ms; removal after %.1f ms (median of %d)\n",
              fs::path(argv[1]).filename().c_str(), static_cast<std::uintmax_t>(fs::file_size(argv[1])), files,
              tools::median_of(timings.own), tools::median_of(timings.load), tools::median_of(timings.refusals),
              tools::median_of(timings.lowering), tools::median_of(timings.emission),
              tools::median_of(timings.formatting), tools::median_of(timings.writing),
              tools::median_of(timings.leftovers), runs);
  return 0;
}

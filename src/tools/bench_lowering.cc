// Benchmark: loading (reading and normalising) and then lowering whole documents: the generated JSON document
// of about 3 MB, then each document named on the command line. Prints the median CPU time of several runs of
// each stage. Usage: bench-lowering [SPEC]...
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"
#include "openapi/load/load_document.h"
#include "tools/bench_documents.h"

namespace {

namespace fs = std::filesystem;
using namespace tolvane;

// Puts the generated document into a temporary file, so that it takes the same path through
// load_document as the files named by the user. bench loads and lowers one document kRuns times
// and times the two stages separately; the counts it prints come from the last run. A document
// that fails to load does not stop the ones after it, but turns the exit status into 1.
constexpr int kRuns = 5;

// False when the document does not load.
bool bench(const fs::path& spec, const std::string& label) {
  std::vector<double> load_times;
  std::vector<double> lower_times;
  std::size_t schemas = 0;
  std::size_t endpoints = 0;
  std::size_t definitions = 0;
  for (int run = 0; run < kRuns; ++run) {
    const double start = tools::thread_cpu_ms();
    base::Result<openapi::OpenApi> loaded = openapi::load_document(spec);
    load_times.push_back(tools::thread_cpu_ms() - start);
    if (!loaded) {
      std::fprintf(stderr, "bench-lowering: %s: %s\n", label.c_str(), base::error_message(loaded.error()).c_str());
      return false;
    }
    const openapi::OpenApi document = std::move(loaded).value();
    // The options are built before the clock is read again, so their cost counts towards neither
    // stage.
    base::Result<ir::LoweringOptions> options = ir::build_lowering_options({.package_name = "bench"}, "");
    const double lower_start = tools::thread_cpu_ms();
    const ir::LoweredApi api = ir::lower_document(document, *options);
    lower_times.push_back(tools::thread_cpu_ms() - lower_start);
    schemas = document.components.schemas.size();
    endpoints = api.endpoints.size();
    definitions = api.type_definitions.size() + api.namespaced_types.size();
  }
  std::printf("%s (%ju bytes, %zu schemas): load %.1f ms, lower %.1f ms into %zu endpoints and %zu definitions "
              "(median of %d)\n",
              label.c_str(), static_cast<std::uintmax_t>(fs::file_size(spec)), schemas, tools::median_of(load_times),
              tools::median_of(lower_times), endpoints, definitions, kRuns);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The process id in the name keeps benchmarks that run at the same time from sharing one file.
  const fs::path generated = fs::temp_directory_path() / ("bench-lowering-" + std::to_string(::getpid()) + ".json");
  {
    // The inner scope closes the stream, which flushes it, before bench reads the file.
    std::ofstream out(generated, std::ios::binary);
    out << tools::generated_json_document(tools::kJsonDocumentBytes);
  }
  bool ok = bench(generated, "generated JSON document");
  std::error_code ignored;
  // The error_code overload reports a failed removal without throwing, so a file left behind does
  // not change the result.
  fs::remove(generated, ignored);
  // bench stands left of && so that it runs even when ok is already false; the other way round,
  // the first failure would skip the remaining documents.
  for (int i = 1; i < argc; ++i) ok = bench(argv[i], fs::path(argv[i]).filename().string()) && ok;
  return ok ? 0 : 1;
}

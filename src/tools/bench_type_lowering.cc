// Benchmark: lowering every component schema of a generated document of 2,000 schemas (10-deep allOf chains
// and a 5-way fan-out of allOf references over 8 levels); prints the median of several runs.
#include <cstdio>
#include <string>
#include <vector>

#include "ir/api/component_types.h"
#include "ir/api/lowering_options.h"
#include "openapi/load/document_readers.h"
#include "tools/bench_documents.h"
#include "tools/type_lowering_documents.h"

int main() {
  using namespace tolvane;
  const std::string text = tools::type_lowering_benchmark_document();
  base::Result<openapi::OpenApi, openapi::ReadError> read = openapi::read_openapi_yaml(text);
  if (!read) {
    std::fprintf(stderr, "bench-type-lowering: the generated document does not read: %s\n",
                 read.error().text().c_str());
    return 1;
  }
  const openapi::OpenApi document = std::move(read).value();
  std::vector<double> times;
  std::size_t definitions = 0;
  for (int run = 0; run < 7; ++run) {
    const double start = tools::thread_cpu_ms();
    const ir::LoweringState state = ir::lower_component_types(document, {}, ir::LoweringSpread{}.least_components);
    times.push_back(tools::thread_cpu_ms() - start);
    definitions = state.definitions.size();
  }
  std::printf("lower %zu component schemas into %zu definitions: %.1f ms (median of %zu)\n",
              document.components.schemas.size(), definitions, tools::median_of(times), times.size());
  return 0;
}

// Times reading a whole document written as JSON text into the model: bench-json-document [FILE] [ROUNDS].
// Without FILE the generated JSON document of about 3 MB is read.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "openapi/read/json_text_document.h"
#include "tools/bench_documents.h"

// Gets the text ready before any clock starts, then parses the same text anew in each round and
// keeps one wall-clock and one CPU time per round. An unreadable file or a document that the
// reader rejects ends the program with status 1 and no summary.
int main(int argc, char** argv) {
  namespace tools = tolvane::tools;
  std::string text;
  if (argc > 1) {
    std::optional<std::string> file = tools::read_whole_file(argv[1]);
    if (!file) {
      std::fprintf(stderr, "bench-json-document: cannot read %s\n", argv[1]);
      return 1;
    }
    text = std::move(*file);
  } else {
    text = tools::generated_json_document(tools::kJsonDocumentBytes);
  }
  // atoi gives 0 for a word that is not a number; raising it to 1 keeps the lists non-empty, which
  // min_element and median_of need.
  int rounds = std::max(argc > 2 ? std::atoi(argv[2]) : 10, 1);

  std::vector<double> times;
  std::vector<double> cpu_times;
  for (int round = 0; round < rounds; ++round) {
    // The CPU clock is read outside the wall-clock span, so its calls do not add to the wall time.
    double cpu_start = tools::thread_cpu_ms();
    auto start = std::chrono::steady_clock::now();
    auto document = tolvane::openapi::read_document_from_text(text);
    auto stop = std::chrono::steady_clock::now();
    cpu_times.push_back(tools::thread_cpu_ms() - cpu_start);
    if (!document) {
      std::fprintf(stderr, "bench-json-document: %s\n", document.error().text().c_str());
      return 1;
    }
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  double best = *std::min_element(times.begin(), times.end());
  double median = tools::median_of(times);
  double cpu_median = tools::median_of(cpu_times);
  // Bytes / 1e3 / ms is MB/s: 3,000,000 bytes in 10 ms give 300.
  std::printf("%zu bytes: read into the model in %.2f ms median, %.2f ms best (%.0f MB/s); %.2f ms CPU median; "
              "%d rounds\n",
              text.size(), median, best, static_cast<double>(text.size()) / 1e3 / median, cpu_median, rounds);
  return 0;
}

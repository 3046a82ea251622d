// Times composing and reading a large YAML document (the generated one of about 3 MB, or the file given).
// Usage: read-benchmark [FILE] [--repeat N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "openapi/read/document_reader.h"
#include "openapi/read/yaml_source.h"
#include "tools/bench_documents.h"
#include "yaml/compose.h"

namespace {

// Reads the clock when called, so main calls it right after the measured step, before any error
// check.
double milliseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string text;
  int repeat = 5;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--repeat" && i + 1 < argc) {
      repeat = std::atoi(argv[++i]);
    } else {
      // An argument not taken as --repeat with its value is a file name; a later file replaces the
      // text of an earlier one.
      std::optional<std::string> file = tolvane::tools::read_whole_file(argv[i]);
      if (!file) {
        std::fprintf(stderr, "read-benchmark: cannot read %s\n", arg.c_str());
        return 1;
      }
      text = std::move(*file);
    }
  }
  // Applies without FILE, and also when the given file is empty.
  if (text.empty()) text = tolvane::tools::generated_yaml_document(tolvane::tools::kYamlDocumentBytes);

  // Starting values in ms, far above a realistic round, so the first round replaces both.
  double best_compose = 1e9, best_read = 1e9;
  for (int r = 0; r < repeat; ++r) {
    auto start = std::chrono::steady_clock::now();
    tolvane::yaml::Result<tolvane::yaml::Document> document = tolvane::yaml::compose(text);
    double compose_ms = milliseconds_since(start);
    if (!document) {
      std::fprintf(stderr, "read-benchmark: %s\n", tolvane::yaml::describe(document.error()).c_str());
      return 1;
    }
    start = std::chrono::steady_clock::now();
    // A fresh model each round, constructed inside the measured span, so its construction counts
    // as read time.
    tolvane::openapi::OpenApi model;
    tolvane::openapi::ReadStatus status = tolvane::openapi::read_document_from_yaml(document->root(), model);
    double read_ms = milliseconds_since(start);
    if (status.failed()) {
      std::fprintf(stderr, "read-benchmark: %s\n", status.error().text().c_str());
      return 1;
    }
    // The minima are kept separately and may come from different rounds: rounds of 20 + 12 and 18
    // + 15 ms print a total of 18 + 12 = 30, less than either round took.
    best_compose = std::min(best_compose, compose_ms);
    best_read = std::min(best_read, read_ms);
  }
  std::printf("%zu bytes: compose %.1f ms, read %.1f ms, total %.1f ms (best of %d)\n", text.size(), best_compose,
              best_read, best_compose + best_read, repeat);
  return 0;
}

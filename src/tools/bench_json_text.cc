// Times the JSON-text cursor: bench-json-text [FILE] [ROUNDS]. A FILE (one JSON document) is repeated inside one
// array up to at least 3 MB; without FILE the generated JSON document that bench-json-document reads is read.
// Each round skips the whole text and reads it whole as a raw value.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "openapi/json_text/json_text_reader.h"
#include "openapi/json_text/raw_value.h"
#include "tools/bench_documents.h"

namespace {

namespace jt = tolvane::openapi::json_text;

// Compares two ways of going through the same JSON text: skipping it and building a raw value from
// it. repeat_to_size wraps copies of a small file in one array, so that the text stays a single
// JSON value and is long enough to time. Both passes run back to back in each round, and the first
// error ends the program with status 1.
std::string repeat_to_size(const std::string& document) {
  std::string out = "[";
  // The loop body runs before the size test, so a file already over the limit still goes in once.
  // A document of 1,000,000 bytes goes in three times, ending at 3,000,005 bytes before the
  // closing bracket.
  do {
    // A size of 1 means that only the opening bracket is there, so no comma precedes the first
    // copy.
    if (out.size() > 1) out += ",\n";
    out += document;
  } while (out.size() < tolvane::tools::kJsonDocumentBytes);
  out += "]";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  namespace tools = tolvane::tools;
  std::string text;
  if (argc > 1) {
    std::optional<std::string> file = tools::read_whole_file(argv[1]);
    if (!file) {
      std::fprintf(stderr, "bench-json-text: cannot read %s\n", argv[1]);
      return 1;
    }
    text = repeat_to_size(*file);
  } else {
    text = tools::generated_json_document(tools::kJsonDocumentBytes);
  }
  int rounds = std::max(argc > 2 ? std::atoi(argv[2]) : 10, 1);

  std::vector<double> skip_times;
  std::vector<double> raw_times;
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    jt::JsonTextReader skipper(text);
    jt::JsonTextStatus skipped = skipper.skip_value();
    if (skipped) skipped = skipper.finish();
    auto middle = std::chrono::steady_clock::now();
    // The second pass needs a reader of its own, as the first one has already moved through the
    // text.
    jt::JsonTextReader reader(text);
    auto value = jt::read_raw_value(reader);
    // After a failed read the default status is a mere filler: the test below stops on value
    // first.
    jt::JsonTextStatus finished = value ? reader.finish() : jt::JsonTextStatus();
    auto stop = std::chrono::steady_clock::now();
    // Errors are looked at after the last clock reading, so reporting them is not timed.
    if (!skipped || !value || !finished) {
      std::fprintf(stderr, "bench-json-text: %s\n",
                   !skipped ? skipped.error().text().c_str()
                            : (!value ? value.error().text().c_str() : finished.error().text().c_str()));
      return 1;
    }
    skip_times.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
    raw_times.push_back(std::chrono::duration<double, std::milli>(stop - middle).count());
  }
  double skip_ms = tools::median_of(skip_times);
  double raw_ms = tools::median_of(raw_times);
  std::printf("%zu bytes: skip median %.2f ms (%.0f MB/s), raw value median %.2f ms (%.0f MB/s)\n", text.size(),
              skip_ms, static_cast<double>(text.size()) / 1e3 / skip_ms, raw_ms,
              static_cast<double>(text.size()) / 1e3 / raw_ms);
  return 0;
}

// Times the YAML composer: bench-yaml [FILE] [ROUNDS]; without FILE it composes the generated YAML document
// that read-benchmark reads.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tools/bench_documents.h"
#include "yaml/compose.h"
#include "yaml/merge.h"

namespace {

// Counts the node itself plus all below it by recursion: a sequence adds its items, a mapping the
// key and value of each effective entry. {a: [1, 2]} gives 5: the mapping, the key, the sequence
// and two items. Visited nodes are not remembered, so one reached twice counts twice.
std::size_t walk(tolvane::yaml::Node node) {
  std::size_t count = 1;
  if (node.is_sequence()) {
    for (tolvane::yaml::Node item : node.items()) count += walk(item);
  } else if (node.is_mapping()) {
    for (tolvane::yaml::Entry entry : tolvane::yaml::effective_entries(node)) {
      count += walk(entry.key) + walk(entry.value);
    }
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  namespace tools = tolvane::tools;
  std::string text;
  if (argc > 1) {
    std::optional<std::string> file = tools::read_whole_file(argv[1]);
    if (!file) {
      std::fprintf(stderr, "bench-yaml: cannot read %s\n", argv[1]);
      return 1;
    }
    text = std::move(*file);
  } else {
    text = tools::generated_yaml_document(tools::kYamlDocumentBytes);
  }
  int rounds = argc > 2 ? std::atoi(argv[2]) : 10;
  std::vector<double> times;
  std::size_t nodes = 0;
  // atoi gives 0 for text that is not a number; the clamp still runs one round, so times is not
  // empty below.
  for (int round = 0; round < std::max(rounds, 1); ++round) {
    auto start = std::chrono::steady_clock::now();
    auto document = tolvane::yaml::compose(text);
    auto stop = std::chrono::steady_clock::now();
    if (!document) {
      std::fprintf(stderr, "bench-yaml: %s\n", tolvane::yaml::describe(document.error()).c_str());
      return 1;
    }
    // Walked after stop is taken, so counting adds nothing to the measured time.
    nodes = walk(document->root());
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  // Must precede the print: times.front() is the best time only once times is in ascending order.
  double median = tools::median_of(times);
  // Bytes / 1e3 / ms equals MB/s: 3,000,000 bytes in 20 ms give 150.
  std::printf("%zu bytes, %zu nodes walked, median %.1f ms, best %.1f ms, %.0f MB/s\n", text.size(), nodes,
              median, times.front(), static_cast<double>(text.size()) / 1e3 / median);
  return 0;
}

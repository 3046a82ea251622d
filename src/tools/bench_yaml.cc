// Times the YAML composer: bench-yaml [FILE] [ROUNDS]; without FILE it composes a generated 3 MB document.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "yaml/compose.h"
#include "yaml/merge.h"

namespace {

// An OpenAPI-shaped document of about `bytes` bytes: many paths with parameters, responses and examples.
std::string generate(std::size_t bytes) {
  std::string out = "openapi: 3.0.3\ninfo:\n  title: Bench\n  version: '1'\npaths:\n";
  for (int i = 0; out.size() < bytes; ++i) {
    std::string n = std::to_string(i);
    out += "  /items/" + n + "/{id}:\n";
    out += "    get:\n      operationId: getItem" + n + "\n      summary: \"Fetch one item\"\n";
    out += "      parameters:\n        - name: id\n          in: path\n          required: true\n";
    out += "          schema: {type: integer, format: int64}\n";
    out += "      responses:\n        '200':\n          description: |\n            The item.\n";
    out += "          content:\n            application/json:\n              schema:\n";
    out += "                $ref: '#/components/schemas/Item" + n + "'\n";
    out += "              example: [1, 2.5, true, null, {a: b}]\n";
  }
  return out;
}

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
  std::string text;
  if (argc > 1) {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "bench-yaml: cannot read %s\n", argv[1]);
      return 1;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
  } else {
    text = generate(3'000'000);
  }
  int rounds = argc > 2 ? std::atoi(argv[2]) : 10;
  std::vector<double> times;
  std::size_t nodes = 0;
  for (int round = 0; round < std::max(rounds, 1); ++round) {
    auto start = std::chrono::steady_clock::now();
    auto document = tolvane::yaml::compose(text);
    auto stop = std::chrono::steady_clock::now();
    if (!document) {
      std::fprintf(stderr, "bench-yaml: %s\n", tolvane::yaml::describe(document.error()).c_str());
      return 1;
    }
    nodes = walk(document->root());
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  std::sort(times.begin(), times.end());
  double median = times[times.size() / 2];
  std::printf("%zu bytes, %zu nodes walked, median %.1f ms, best %.1f ms, %.0f MB/s\n", text.size(), nodes,
              median, times.front(), static_cast<double>(text.size()) / 1e3 / median);
  return 0;
}

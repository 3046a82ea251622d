// Benchmark: the refusal checks on the raw value tree of two generated documents, a chain of 20 reference
// diamonds under a union (2^20 reference paths) and 50,000 component schemas used by 2,000 operations; prints
// the time of parsing and of the checks. `--write DIR` also writes both documents there (for timing the binary).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "document_refusals/raw/document_value.h"
#include "pipeline/refusal_checks.h"
#include "tools/bench_documents.h"

namespace {

// Builds two JSON documents as text, parses each into a value tree and times the raw-document
// refusal checks on it one by one. The documents strain the checks in different ways:
// diamond_document has few schemas but a number of reference paths that doubles with each level,
// while wide_document has a great many schemas that refer to one another in cycles. time_checks
// prints the figures and fails only when a text does not parse; a refusal is merely marked in the
// output.
std::string diamond_document(int levels) {
  std::string out = "{\"openapi\": \"3.0.3\", \"info\": {\"title\": \"Diamonds\", \"version\": \"1\"}, \"paths\": {";
  out += "\"/top\": {\"get\": {\"responses\": {\"200\": {\"description\": \"ok\", \"content\": {\"application/json\":";
  out += " {\"schema\": {\"$ref\": \"#/components/schemas/Top\"}}}}}}}}, \"components\": {\"schemas\": {";
  out += "\"Top\": {\"oneOf\": [{\"$ref\": \"#/components/schemas/L0a\"}, {\"$ref\": \"#/components/schemas/L0b\"}]}";
  // Both schemas of a level refer to both of the next. With 20 levels there are just 41 schemas,
  // Top included, yet 2^20 routes lead from Top down to the last level, counted by the schemas
  // they pass.
  for (int level = 0; level < levels; ++level) {
    for (const char* side : {"a", "b"}) {
      out += ", \"L" + std::to_string(level) + side + "\": ";
      if (level + 1 < levels) {
        const std::string next = "#/components/schemas/L" + std::to_string(level + 1);
        out += "{\"type\": \"object\", \"required\": [\"x\", \"y\"], \"properties\": {\"x\": {\"$ref\": \"" + next +
               "a\"}, \"y\": {\"$ref\": \"" + next + "b\"}}, \"allOf\": [{\"$ref\": \"" + next + "a\"}, {\"$ref\": \"" +
               next + "b\"}]}";
      } else {
        // The last level has no next one to point at, so it ends the chain with a plain object and
        // leaves no reference without a target.
        out += "{\"type\": \"object\", \"properties\": {\"z\": {\"type\": \"string\"}}}";
      }
    }
  }
  return out + "}}}";
}

std::string wide_document(int schemas, int operations) {
  std::string out = "{\"openapi\": \"3.0.3\", \"info\": {\"title\": \"Wide\", \"version\": \"1\"}, \"paths\": {";
  for (int i = 0; i < operations; ++i) {
    // Spreads the references evenly over the schemas: 50,000 / 2,000 is 25, so path 3 uses S75 in
    // both its get and its post.
    const std::string ref = "#/components/schemas/S" + std::to_string(i * (schemas / operations));
    out += std::string(i == 0 ? "" : ", ") + "\"/items" + std::to_string(i) + "/{id}\": {\"get\": {" +
           "\"parameters\": [{\"name\": \"id\", \"in\": \"path\", \"required\": true, \"schema\": {\"type\": " +
           "\"integer\"}, \"example\": 3}, {\"name\": \"X-Tenant\", \"in\": \"header\", \"schema\": {\"type\": " +
           "\"string\"}}], \"responses\": {\"200\": {\"description\": \"ok\", \"content\": {\"application/json\": " +
           "{\"schema\": {\"$ref\": \"" + ref + "\"}}}}}}, \"post\": {\"requestBody\": {\"content\": " +
           "{\"application/json\": {\"schema\": {\"$ref\": \"" + ref + "\"}, \"example\": {\"id\": 1}}}}, " +
           "\"responses\": {\"204\": {\"description\": \"done\"}}}}";
  }
  out += "}, \"components\": {\"schemas\": {";
  for (int i = 0; i < schemas; ++i) {
    const std::string n = std::to_string(i);
    auto ref = [](int k) { return "{\"$ref\": \"#/components/schemas/S" + std::to_string(k) + "\"}"; };
    out += std::string(i == 0 ? "" : ", ") + "\"S" + n + "\": {\"type\": \"object\", \"required\": [\"id\"], " +
           "\"properties\": {\"id\": {\"type\": \"integer\", \"default\": 1}, \"kind\": {\"type\": \"string\", " +
           "\"enum\": [\"a\", \"b\"]}, \"tags\": {\"type\": \"array\", \"items\": {\"type\": \"string\"}}";
    // The schemas form a binary tree numbered from 0, where S2 has the children S5 and S6. The
    // guard adds both children or neither, so no reference goes past the last schema.
    if (2 * i + 2 < schemas) out += ", \"left\": " + ref(2 * i + 1) + ", \"right\": " + ref(2 * i + 2);
    // Every tenth schema also gets a union of the two after it, such as S11 and S12 for S10.
    if (i % 10 == 0 && i + 2 < schemas) out += ", \"either\": {\"oneOf\": [" + ref(i + 1) + ", " + ref(i + 2) + "]}";
    // Closes the properties, so that allOf becomes a keyword of the schema and not another
    // property.
    out += "}";
    // Points back to the parent: S5 names S2, which already names S5 as its left child. A check
    // that follows references therefore meets cycles here and has to remember where it has been.
    if (i > 0) out += ", \"allOf\": [" + ref((i - 1) / 2) + "]";
    out += "}";
  }
  return out + "}}}";
}

int time_checks(const char* name, const std::string& text) {
  using namespace tolvane;
  const double start = tools::thread_cpu_ms();
  auto tree = document_refusals::parse_document_value(text);
  if (!tree) {
    std::fprintf(stderr, "bench-raw-refusals: %s does not parse\n", name);
    return 1;
  }
  const double parsed = tools::thread_cpu_ms();
  std::printf("%s (%zu bytes): parse %.1f ms\n", name, text.size(), parsed - start);
  // Just a name for the inputs: the document itself comes from the tree, and this function creates
  // no such file.
  const std::filesystem::path spec = "bench.json";
  const pipeline::RefusalInputs inputs{.spec = spec, .departures = {}, .tree = &*tree};
  double total = 0;
  for (const pipeline::RefusalCheck& check : pipeline::refusal_checks()) {
    // Checks of other stages are passed over, since the inputs carry only the raw tree.
    if (check.stage != pipeline::RefusalStage::RawDocument) continue;
    const double before = tools::thread_cpu_ms();
    const pipeline::RefusalCheckOutcome outcome = check.run(inputs);
    // A check that fails and one that returns a value both count as refused.
    const bool refused = !outcome.ok() || outcome->has_value();
    const double taken = tools::thread_cpu_ms() - before;
    total += taken;
    std::printf("  %s: %.1f ms%s\n", std::string(check.name).c_str(), taken, refused ? " (refused)" : "");
  }
  std::printf("  raw-document checks: %.1f ms\n", total);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string diamonds = diamond_document(20);
  const std::string wide = wide_document(50'000, 2'000);
  // Writing the files is an extra; the timings below run either way.
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    std::ofstream(std::filesystem::path(argv[2]) / "diamonds.json") << diamonds;
    std::ofstream(std::filesystem::path(argv[2]) / "wide.json") << wide;
  }
  // Unlike ||, the | operator evaluates both sides, so a failure on one document does not skip the
  // other, and the status is 1 if either fails.
  return time_checks("2^20 reference paths", diamonds) | time_checks("50,000 schemas", wide);
}

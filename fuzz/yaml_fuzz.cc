// libFuzzer target for the YAML composer and the document readers: any bytes must compose or fail cleanly,
// the tree must hold up, and reading it as a document, from YAML and as a JSON value, must not crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "openapi/model/open_api.h"
#include "openapi/read/document_reader.h"
#include "openapi/read/document_value_reader.h"
#include "openapi/read/yaml_source.h"
#include "yaml/compose.h"
#include "yaml/merge.h"

namespace {

using tolvane::yaml::Entry;
using tolvane::yaml::Node;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Walks the tree as a reader would (aliases expanded, merges applied) and checks what readers rely on.
void walk(Node node, std::uint32_t depth) {
  check(node.valid());
  check(node.mark().line >= 1 && node.mark().column >= 1);
  if (node.is_scalar()) {
    check(node.height() == 0 && node.size() == 0);
    return;
  }
  check(depth + node.height() <= 64);
  if (node.is_sequence()) {
    for (Node item : node.items()) walk(item, depth + 1);
    return;
  }
  for (std::size_t i = 0; i < node.size(); ++i) {
    for (std::size_t j = 0; j < i && j < 8; ++j) check(!tolvane::yaml::same_key(node.key(i), node.key(j)));
  }
  for (Entry entry : tolvane::yaml::effective_entries(node)) {
    check(!tolvane::yaml::is_merge_key(entry.key));
    check(tolvane::yaml::same_key(entry.key, entry.key));
    walk(entry.key, depth + 1);
    walk(entry.value, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tolvane::yaml::ComposeOptions options;
  options.max_alias_nodes = 20'000;  // keeps every run short; the limit itself is what is tested
  auto result = tolvane::yaml::compose(text, options);
  if (!result.ok()) {
    check(!result.error().message.empty());
    check(!tolvane::yaml::describe(result.error()).empty());
    return 0;
  }
  check(result->alias_nodes() <= options.max_alias_nodes);
  walk(result->root(), 0);
  // The document reader must take any composed tree without crashing, whatever it makes of it.
  tolvane::openapi::OpenApi document;
  (void)tolvane::openapi::read_document_from_yaml(result->root(), document);
  // So must the value-tree reader, given the tree as a JSON value.
  tolvane::openapi::YamlSource source;
  tolvane::json::Value value;
  if (!tolvane::openapi::Raw::read(source, result->root(), value).failed())
    (void)tolvane::openapi::read_document_from_value(value, document);
  return 0;
}

// libFuzzer target for the schema readers: any YAML text read as a schema, straight and through buffered
// content, must read or fail with a message, and what reads must copy, compare, dump and render.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "openapi/model/schema.h"
#include "openapi/model/schema_debug.h"
#include "openapi/read/schema_reader.h"
#include "openapi/read/yaml_source.h"
#include "yaml/compose.h"

namespace {

using namespace tolvane::openapi;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void check_value(const Schema& schema) {
  Schema copy = schema;
  check(copy == schema);
  check(dump_record(copy) == dump_record(schema));
  check(!debug_text(schema).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tolvane::yaml::ComposeOptions options;
  options.max_alias_nodes = 20'000;
  auto document = tolvane::yaml::compose(text, options);
  if (!document.ok()) return 0;

  Schema schema;
  ReadStatus status = read_schema(document->root(), schema);
  if (status.failed()) check(!status.error().message.empty() && status.error().has_position());
  else check_value(schema);

  YamlSource source;
  Captured captured;
  if (source.capture(document->root(), captured).failed()) return 0;
  Schema buffered;
  ReadStatus from_content = read_schema_from_content(captured.owned, buffered);
  if (from_content.failed()) check(!from_content.error().message.empty() && !from_content.error().has_position());
  else check_value(buffered);
  check_value([&] {
    Schema any;
    return read_maybe_schema_from_content(captured.owned, any).failed() ? Schema() : any;
  }());
  std::optional<std::vector<Schema>> members;
  if (!read_composition_from_content(captured.owned, members).failed() && members)
    for (const Schema& member : *members) check_value(member);
  return 0;
}

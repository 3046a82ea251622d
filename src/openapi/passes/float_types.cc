// The type word "float", which OpenAPI does not have, read as "number".
#include "openapi/passes/float_types.h"

#include <variant>

#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

namespace {

// Rewrites the words of one schema's type; true when any was "float".
bool rewrite_words(TypeField& type) {
  bool found = false;
  const auto rewrite = [&](std::string& word) {
    if (word != "float") return;
    word = "number";
    found = true;
  };
  if (std::string* single = std::get_if<kTypeFieldSingle>(&type)) {
    rewrite(*single);
  } else {
    for (std::string& word : std::get<kTypeFieldMultiple>(type)) rewrite(word);
  }
  return found;
}

}  // namespace

void rewrite_float_type(Schema& schema) {
  walk_schema_tree(schema, [](Schema& s, const SchemaEdge&) {
    if (s.ty && rewrite_words(*s.ty)) s.format.reset();
  });
}

void rewrite_float_types(OpenApi& document) { for_each_schema_place(document, rewrite_float_type); }

}  // namespace tolvane::openapi

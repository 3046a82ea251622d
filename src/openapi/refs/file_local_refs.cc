// A `$ref` written `#/...` in a referenced file names a node of that file: the pointers of what is copied out of
// it are rewritten to name the file.
#include "openapi/refs/file_local_refs.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "json/json_pointer.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_walker.h"
#include "openapi/refs/ref_resolver.h"

namespace tolvane::openapi::refs {

namespace {

constexpr std::string_view kComponentSchemasAt = "/components/schemas/";

// Chains of `$ref`s that the root's reading follows end here: the answer is then "not the same node", and the
// pointer is read in its own file.
constexpr int kMostReferencesFollowed = 16;

const json::Value* loaded_document(RefResolver& resolver, const DocumentKey& key, std::string_view reference) {
  if (key.is_url() || (key.is_file() && file_is_missing(key.path))) return nullptr;
  base::Result<const json::Value*> document = resolver.documents.load(key, reference);
  return document ? *document : nullptr;
}

// The `$ref` text of an object node, when it has one.
const std::string* reference_of(const json::Value& node) {
  if (!node.is_object()) return nullptr;
  const json::Value* text = node.as_object().get("$ref");
  return text != nullptr && text->is_text() ? &text->as_text() : nullptr;
}

// A pointer below a component schema of the file (`#/components/schemas/Box/$defs/Loc`) reads as the same pointer
// below the component the file's schema is inlined as, once it is: it is inlined here when its name is free, so
// that the pointer is kept as written, as it reads once that schema is a component. Where it cannot be (another
// schema holds the name, or the inlining fails), the pointer is rewritten to name the file.
void inline_enclosing_component(RefResolver& resolver, const DocumentKey& own, std::string_view pointer,
                                 std::string_view local) {
  if (!pointer.starts_with(kComponentSchemasAt)) return;
  const std::string_view rest = pointer.substr(kComponentSchemasAt.size());
  const std::size_t slash = rest.find('/');
  if (slash == 0 || slash == std::string_view::npos) return;
  const std::string name(rest.substr(0, slash));
  if (resolver.root_component_names.contains(name) || resolver.inline_origins.contains(name)) return;
  const std::string at = std::string(kComponentSchemasAt) + name;
  // A failure is met again where the pointer, rewritten, is followed.
  (void)inline_external_schema(resolver, own, name, at, std::nullopt, local);
}

// How a file is named from the directory of the walk's base: relative when the two paths allow it.
std::string path_from(const DocumentKey& file, const DocumentKey& walk_base) {
  std::filesystem::path directory = walk_base.path.parent_path();
  if (directory.empty()) directory = ".";
  std::filesystem::path relative = file.path.lexically_normal().lexically_relative(directory.lexically_normal());
  if (relative.empty()) relative = std::filesystem::absolute(file.path).lexically_normal();
  return relative.generic_string();
}

// The text `path` + `rest` when classify_ref reads it back as a reference into `path`.
std::optional<std::string> reference_into(const std::string& path, std::string_view rest) {
  std::string text = path + std::string(rest);
  const std::optional<ExternalRef> external = classify_ref(text);
  if (!external || external->document != path) return std::nullopt;
  return text;
}

// A reference to another file written in `own`, rewritten to lead to the same file from the directory of
// `walk_base` (both files); other texts are left.
void rebase_file_reference(std::optional<std::string>& reference, const DocumentKey& own, const DocumentKey& walk_base) {
  if (!reference || !own.is_file() || !walk_base.is_file() || is_http_url(*reference)) return;
  const std::optional<ExternalRef> external = classify_ref(*reference);
  if (!external || std::filesystem::path(external->document).is_absolute()) return;
  const DocumentKey target = target_document_key(*reference, own);
  if (std::optional<std::string> rebased =
          reference_into(path_from(target, walk_base), std::string_view(*reference).substr(external->document.size()))) {
    reference = std::move(rebased);
  }
}

template <class Content>
void localise_content(RefResolver& resolver, Content& content, const CopiedFrom& from) {
  for (auto& [media_type, declaration] : content) {
    if (declaration.schema) localise_refs(resolver, *declaration.schema, from);
    for (auto& [name, example] : declaration.examples) localise_reference(resolver, example.reference, from);
  }
}

// The steps of a pointer below which a node is part of a schema or of an operation rather than a named entry of
// the file: a pointer through them is copied in place, as the same pointer of the root document is.
bool is_step_inside_a_schema_or_operation(std::string_view step) {
  static constexpr std::string_view kSteps[] = {
      "properties", "items", "additionalProperties", "patternProperties", "allOf", "oneOf", "anyOf", "not", "$defs",
      "prefixItems", "contains", "propertyNames", "if", "then", "else", "dependentSchemas", "unevaluatedItems",
      "unevaluatedProperties", "paths", "webhooks", "content", "schema"};
  return std::find(std::begin(kSteps), std::end(kSteps), step) != std::end(kSteps);
}

bool is_name_step(std::string_view step) {
  return !step.empty() && step.find('/') == std::string_view::npos &&
         !std::all_of(step.begin(), step.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool root_reading_reaches(RefResolver& resolver, std::string_view pointer, const json::Value& target) {
  DocumentKey current = DocumentKey::of_file(resolver.documents.spec_path());
  const json::Value* node = nullptr;
  if (pointer.starts_with(kComponentSchemasAt)) {
    const std::string_view rest = pointer.substr(kComponentSchemasAt.size());
    const std::size_t slash = rest.find('/');
    const auto origin = resolver.inline_origins.find(std::string(rest.substr(0, slash)));
    if (origin != resolver.inline_origins.end()) {
      const std::string_view below = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
      node = json::follow_json_pointer(*origin->second.second, below, json::PointerForm::Strict);
    }
  }
  if (node == nullptr) {
    const json::Value* root = loaded_document(resolver, current, "#");
    if (root == nullptr) return false;
    node = json::follow_fragment_pointer(*root, pointer, json::PointerForm::Strict);
  }
  for (int step = 0; node != nullptr && step <= kMostReferencesFollowed; ++step) {
    if (node == &target || *node == target) return true;
    const std::string* text = reference_of(*node);
    if (text == nullptr) return false;
    const std::size_t hash = text->find('#');
    if (!text->starts_with('#')) {
      if (is_http_url(*text) || !classify_ref(*text)) return false;
      current = target_document_key(*text, current);
    }
    const json::Value* document = loaded_document(resolver, current, *text);
    if (document == nullptr) return false;
    node = json::follow_fragment_pointer(
        *document, hash == std::string::npos ? std::string_view() : std::string_view(*text).substr(hash + 1),
        json::PointerForm::Lenient);
  }
  return false;
}

std::optional<std::string> file_pointer_key_name(const RefResolver& resolver, const DocumentKey& own,
                                                 std::string_view pointer) {
  if (!resolver.file_local_pointers.contains({document_identity(own), std::string(pointer)})) return std::nullopt;
  const std::optional<std::vector<std::string>> steps = openapi::decoded_segments_after_prefix(pointer, "/");
  if (!steps || steps->size() < 2 || !is_name_step(steps->back())) return std::nullopt;
  // The components of a file that is a document of its own are read by their own rules.
  if (steps->front() == "components") return std::nullopt;
  for (std::size_t i = 0; i + 1 < steps->size(); ++i) {
    if (is_step_inside_a_schema_or_operation((*steps)[i])) return std::nullopt;
  }
  return steps->back();
}

void note_split_tree_name(RefResolver& resolver, std::string_view reference) {
  const std::string_view last = reference.substr(reference.rfind('/') + 1);
  if (!last.empty() && last.find('#') == std::string_view::npos) resolver.split_tree_names.emplace(last);
}

std::optional<std::string> own_file_reference(RefResolver& resolver, const DocumentKey& own, std::string_view local,
                                              const DocumentKey& walk_base) {
  if (!resolver.follows_split_tree || !local.starts_with("#/") || local.size() < 3 || !own.is_file() ||
      !walk_base.is_file()) {
    return std::nullopt;
  }
  const json::Value* document = loaded_document(resolver, own, local);
  const json::Value* root = loaded_document(resolver, DocumentKey::of_file(resolver.documents.spec_path()), "#");
  if (document == nullptr || document == root) return std::nullopt;
  const std::string_view pointer = local.substr(1);
  const json::Value* node = json::follow_fragment_pointer(*document, pointer, json::PointerForm::Strict);
  if (node == nullptr) return std::nullopt;
  inline_enclosing_component(resolver, own, pointer, local);
  if (root_reading_reaches(resolver, pointer, *node)) return std::nullopt;
  std::optional<std::string> named = reference_into(path_from(own, walk_base), local);
  if (named) {
    note_split_tree_name(resolver, local);
    resolver.file_local_pointers.emplace(document_identity(own), std::string(pointer));
  }
  return named;
}

void localise_reference(RefResolver& resolver, std::optional<std::string>& reference,
                        const CopiedFrom& from) {
  if (!reference) return;
  if (!reference->starts_with('#')) {
    if (from.rebase_file_refs) rebase_file_reference(reference, from.own, from.walk_base);
    return;
  }
  if (std::optional<std::string> named = own_file_reference(resolver, from.own, *reference, from.walk_base)) {
    reference = std::move(named);
  }
}

void localise_refs(RefResolver& resolver, Schema& schema, const CopiedFrom& from) {
  localise_reference(resolver, schema.reference, from);
  openapi::for_each_subschema(schema, [&](Schema& child, const SchemaEdge&) {
    localise_refs(resolver, child, from);
  });
}

void localise_refs(RefResolver& resolver, Parameter& parameter, const CopiedFrom& from) {
  localise_reference(resolver, parameter.reference, from);
  if (parameter.schema) localise_refs(resolver, *parameter.schema, from);
  localise_content(resolver, parameter.content, from);
  for (auto& [name, example] : parameter.examples) localise_reference(resolver, example.reference, from);
}

void localise_refs(RefResolver& resolver, RequestBody& body, const CopiedFrom& from) {
  localise_reference(resolver, body.reference, from);
  localise_content(resolver, body.content, from);
}

void localise_refs(RefResolver& resolver, Response& response, const CopiedFrom& from) {
  localise_reference(resolver, response.reference, from);
  localise_content(resolver, response.content, from);
}

void localise_refs(RefResolver& resolver, PathItem& item, const CopiedFrom& from) {
  for (Parameter& parameter : item.parameters) localise_refs(resolver, parameter, from);
  for (const auto& [method, operation] : openapi::path_item_operations(item)) {
    for (Parameter& parameter : operation->parameters) localise_refs(resolver, parameter, from);
    if (operation->request_body) localise_refs(resolver, *operation->request_body, from);
    for (auto& [status, response] : operation->responses) localise_refs(resolver, response, from);
  }
}

void localise_refs(RefResolver& resolver, ParameterExample& example, const CopiedFrom& from) {
  localise_reference(resolver, example.reference, from);
}

}  // namespace tolvane::openapi::refs

// Resolution of `$ref`s into other files and URLs: makes a loaded document self-contained by inlining
// referenced schemas as components or copying them in place.
#include "openapi/refs/ref_resolver.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/departure.h"
#include "json/json_pointer.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/operation_place.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_place_names.h"
#include "openapi/query/schema_places.h"
#include "openapi/query/schema_walker.h"
#include "openapi/query/unread_operation_warnings.h"
#include "openapi/refs/file_local_refs.h"
#include "openapi/refs/files_read_outside.h"
#include "openapi/refs/objects_in_files.h"

namespace tolvane::openapi::refs {

namespace {

using openapi::component_schema_ref;
using openapi::kComponentSchemasPrefix;
using openapi::Schema;
using openapi::SchemaEdge;

constexpr std::string_view kSchemasPointer = "/components/schemas/";

// A non-empty name without "/".
bool is_plain_name(std::string_view name) { return !name.empty() && name.find('/') == std::string_view::npos; }

// The document part's stem: the text after its last "/", cut before its first ".".
std::string document_stem(std::string_view document) {
  const std::size_t slash = document.rfind('/');
  std::string_view name = slash == std::string_view::npos ? document : document.substr(slash + 1);
  return std::string(name.substr(0, name.find('.')));
}

std::size_t count_schemas(const Schema& schema) {
  std::size_t count = 1;
  openapi::for_each_subschema(schema, [&](const Schema& child, const SchemaEdge&) { count += count_schemas(child); });
  if (schema.defs) {
    for (const auto& [name, definition] : *schema.defs) count += count_schemas(definition);
  }
  if (schema.definitions) {
    for (const auto& [name, definition] : *schema.definitions) count += count_schemas(definition);
  }
  return count;
}

// Entering one more level of a chain of references.
class DepthGuard {
 public:
  explicit DepthGuard(RefResolver& resolver) : resolver_(resolver) { ++resolver_.depth; }
  ~DepthGuard() { --resolver_.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool too_deep() const { return resolver_.depth > resolver_.limits.max_depth; }

 private:
  RefResolver& resolver_;
};

base::Error too_deep_error(const RefResolver& resolver, std::string_view reference) {
  return remote_ref_error(resolver.documents.spec_path(), reference,
                          "references nest more than " + std::to_string(resolver.limits.max_depth) + " levels deep");
}

// Reads a schema out of a referenced document, counting it against the bound on copies.
base::Result<Schema> copy_schema(RefResolver& resolver, const json::Value& node, std::string_view reference) {
  base::Result<Schema> schema = schema_from_node(resolver.documents.spec_path(), node, reference);
  if (!schema) return schema;
  resolver.copied_schemas += count_schemas(*schema);
  if (resolver.copied_schemas > resolver.limits.max_copied_schemas) {
    return remote_ref_error(resolver.documents.spec_path(), reference,
                            "the references copy more than " + std::to_string(resolver.limits.max_copied_schemas) +
                                " schemas");
  }
  return schema;
}

// Lengthens the resolver's place while it lives, or sets it to a place of its own.
class PlaceGuard {
 public:
  PlaceGuard(RefResolver& resolver, const SchemaEdge& edge) : place_(resolver.place), saved_(place_.size()) {
    openapi::append_edge_name(place_, edge);
  }
  PlaceGuard(RefResolver& resolver, const std::string& place) : place_(resolver.place), saved_(place_) {
    place_ = place;
  }
  ~PlaceGuard() {
    if (const std::size_t* size = std::get_if<std::size_t>(&saved_)) {
      place_.resize(*size);
    } else {
      place_ = std::move(std::get<std::string>(saved_));
    }
  }
  PlaceGuard(const PlaceGuard&) = delete;
  PlaceGuard& operator=(const PlaceGuard&) = delete;

 private:
  std::string& place_;
  std::variant<std::size_t, std::string> saved_;
};

std::string component_place(std::string_view name) { return "components/schemas/" + std::string(name); }

// A failed resolution says where in the document the reference that failed is: its place, as a warning would
// name it, leads the message. The place is the innermost one in the document itself: a reference in another
// file that fails is named by the place of the reference that led there.
base::Error placed(RefResolver& resolver, base::Error error) {
  if (resolver.error_placed) return error;
  resolver.error_placed = true;
  const auto* remote = error.get_if<base::errors::RemoteRef>();
  if (remote == nullptr || resolver.place.empty()) return error;
  return base::errors::RemoteRef{remote->path, remote->reference, resolver.place + ": " + remote->message};
}

base::Status placed(RefResolver& resolver, base::Status status) {
  if (status.ok()) return status;
  return placed(resolver, std::move(status).error());
}

// The node of the root document's own component schema of that name, when it is written out (not a `$ref`).
const json::Value* root_component_node(RefResolver& resolver, std::string_view name) {
  if (!resolver.root_component_names.contains(std::string(name))) return nullptr;
  base::Result<const json::Value*> root =
      resolver.documents.load(DocumentKey::of_file(resolver.documents.spec_path()), "#");
  if (!root) return nullptr;
  const json::Value* node =
      json::follow_json_pointer(**root, std::string(kSchemasPointer) + std::string(name), json::PointerForm::Lenient);
  if (node == nullptr || !node->is_object() || node->as_object().contains("$ref")) return nullptr;
  return node;
}

// Whether the component name that a schema of the document `key` would be inlined under already stands for a
// different schema: one inlined from another place, or the root document's own.
bool name_taken_by_another_schema(RefResolver& resolver, const std::string& name, const json::Value& node) {
  if (const auto origin = resolver.inline_origins.find(name); origin != resolver.inline_origins.end()) {
    return origin->second.second != &node && !(*origin->second.second == node);
  }
  if (!resolver.root_component_names.contains(name)) return false;
  if (const json::Value* own = root_component_node(resolver, name)) return own != &node && !(*own == node);
  // The root's component of that name refers on (to a file, as a split tree's root does): the name is this
  // schema's only where that reference leads to it, else another file's schema of the same key would take it.
  return !root_reading_reaches(resolver, std::string(kSchemasPointer) + name, node);
}

std::string two_schemas_one_name(RefResolver& resolver, const DocumentKey& key, const std::string& name) {
  const auto origin = resolver.inline_origins.find(name);
  const std::string other = origin != resolver.inline_origins.end() ? "the schema `" + name + "` of " + origin->second.first
                                                                    : "the document's own component schema `" + name + "`";
  return "the schema `" + name + "` of " + document_key_text(key) + " is referred to by its component name, which " +
         other + " already holds, and the two differ; give one of them another name";
}

// The schema walk proper; inline_schema_refs enters it only where it has something to do.
base::Status resolve_schema_refs(RefResolver& resolver, Schema& schema, const DocumentKey& base);

base::Status walk_children(RefResolver& resolver, Schema& schema, const DocumentKey& base) {
  return openapi::for_each_subschema(schema, [&](Schema& child, const SchemaEdge& edge) {
    const PlaceGuard place(resolver, edge);
    return resolve_schema_refs(resolver, child, base);
  });
}

// Whether the walk does anything with the schema's own reference: a reference into another document, or one
// to the components of a URL document. Every other schema the walk only passes through.
bool has_reference_to_resolve(const Schema& schema, const DocumentKey& base) {
  if (!schema.reference) return false;
  return (base.is_url() && schema.reference->starts_with(kComponentSchemasPrefix)) ||
         classify_ref(*schema.reference).has_value();
}

// Whether the walk of the tree changes anything. Most trees have nothing for it, and the walk names each
// place that it passes, which costs many times this look.
bool has_any_reference_to_resolve(const Schema& schema, const DocumentKey& base) {
  return openapi::any_schema_in_tree(schema,
                                     [&](const Schema& below) { return has_reference_to_resolve(below, base); });
}

// Runs the schema walk on each place that for_each(f) names, with the resolver's place set to it, until the
// first failure.
template <class ForEachNamed>
base::Status walk_named_places(RefResolver& resolver, const DocumentKey& base, ForEachNamed for_each) {
  base::Status status;
  for_each([&](Schema& schema, const std::string& place) {
    if (!status.ok()) return;
    const PlaceGuard guard(resolver, place);
    status = placed(resolver, inline_schema_refs(resolver, schema, base));
  });
  return status;
}

// A reference written in a referenced document leads from that document's directory, but the schemas of a
// parameter read out of one are resolved later against the document that refers to the parameter. A file
// reference that leads to no file from there, but to one from the parameter's own document, is rewritten to
// lead to that file; every reference that resolved before is left as it is, and so is one to the component
// schemas of a missing file, which stands for nothing.
void rebase_missing_file_refs(openapi::Parameter& parameter, const DocumentKey& own, const DocumentKey& base) {
  if (!own.is_file() || !base.is_file()) return;
  openapi::for_each_parameter_schema(parameter, [&](Schema& place) {
    openapi::walk_schema_tree(place, [&](Schema& schema, const SchemaEdge&) {
      if (!schema.reference || is_http_url(*schema.reference)) return;
      const std::optional<ExternalRef> external = classify_ref(*schema.reference);
      if (!external || external->pointer.starts_with(kSchemasPointer)) return;
      const DocumentKey from_base = target_document_key(*schema.reference, base);
      const DocumentKey from_own = target_document_key(*schema.reference, own);
      if (!file_is_missing(from_base.path) || file_is_missing(from_own.path)) return;
      std::filesystem::path base_directory = base.path.parent_path();
      if (base_directory.empty()) base_directory = ".";
      std::filesystem::path rebased =
          from_own.path.lexically_normal().lexically_relative(base_directory.lexically_normal());
      if (rebased.empty()) rebased = std::filesystem::absolute(from_own.path);
      *schema.reference = rebased.generic_string() + schema.reference->substr(external->document.size());
    });
  });
}

// Resolves the parameters of a list, each named at its place below `place` ("paths//pets/get").
base::Status resolve_parameters(RefResolver& resolver, std::vector<openapi::Parameter>& parameters,
                                const std::string& place, const DocumentKey& base) {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const PlaceGuard guard(resolver, place + "/parameters/" + std::to_string(i));
    TOLVANE_TRY(placed(resolver, resolve_external_parameter(resolver, parameters[i], base)));
  }
  return {};
}

base::Status resolve_path_item(RefResolver& resolver, const std::string& path_key, openapi::PathItem& item,
                               const DocumentKey& root) {
  DocumentKey base = root;
  const std::string item_place = "paths/" + path_key;
  if (item.reference) {
    const PlaceGuard guard(resolver, item_place);
    // A path item read out of a file may itself be a `$ref` written in that file: it is followed from there.
    for (std::size_t hops = 0; item.reference; ++hops) {
      if (hops > 0) {
        if (!resolver.follows_split_tree) break;
        localise_reference(resolver, item.reference, {.own = base, .walk_base = base});
      }
      const std::optional<ExternalRef> external = classify_ref(*item.reference);
      if (!external) break;
      const std::string reference = *item.reference;
      if (hops >= resolver.limits.max_depth) return placed(resolver, too_deep_error(resolver, reference));
      DocumentKey key = target_document_key(reference, base);
      if (key.is_file() && file_is_missing(key.path)) {
        item = openapi::PathItem{};
        resolver.warnings.push_back({item_place,
                                     "its $ref `" + reference +
                                         "` names a file that does not exist, so the path item is read as empty and "
                                         "its operations are left out",
                                     base::WarningKind::OperationLeftOut});
        return {};
      }
      base::Result<const json::Value*> document = resolver.documents.load(key, reference);
      if (!document) return placed(resolver, std::move(document).error());
      const json::Value* node = json::follow_fragment_pointer(**document, external->pointer, json::PointerForm::Lenient);
      if (node == nullptr) {
        return placed(resolver, remote_ref_error(resolver.documents.spec_path(), reference,
                                                 "the referenced document has no Path Item at that pointer"));
      }
      openapi::add_unread_operation_warnings(path_key, *node, resolver.warnings);
      base::Result<openapi::PathItem> read = path_item_from_node(resolver.documents.spec_path(), *node, reference);
      if (!read) return placed(resolver, std::move(read).error());
      item = std::move(read).value();
      base = std::move(key);
      localise_refs(resolver, item, {.own = base, .walk_base = base});
    }
  }
  TOLVANE_TRY(resolve_parameters(resolver, item.parameters, item_place, base));
  for (const auto& [method, operation] : openapi::path_item_operations(item)) {
    const std::string place = openapi::operation_place(path_key, method);
    TOLVANE_TRY(resolve_parameters(resolver, operation->parameters, place, base));
    const PlaceGuard guard(resolver, place);
    TOLVANE_TRY(placed(resolver, follow_operation_objects(resolver, *operation, base, place)));
  }
  return walk_named_places(resolver, base, [&](auto&& f) {
    openapi::for_each_named_path_item_schema(item, path_key, f);
  });
}

base::Status resolve_own_reference(RefResolver& resolver, Schema& schema, const DocumentKey& base);

base::Result<std::optional<std::string>> inline_apart(RefResolver& resolver, const DocumentKey& key,
                                                      const std::string& name, const std::string& pointer,
                                                      const std::optional<std::string>& document_name,
                                                      std::string_view reference);

// The schema at a file-local `pointer` of `key`, inlined as a component under its key `name`: the root's component
// of that name where it is this schema, else the root's component that refers to it, else `name` where no other
// schema holds it, else the first of `name`
// followed by 2, 3, ... that none holds. None when the pointer names nothing.
base::Result<std::optional<std::string>> inline_by_key(RefResolver& resolver, const DocumentKey& key,
                                                       const std::string& name, const std::string& pointer,
                                                       std::string_view reference) {
  base::Result<const json::Value*> document = resolver.documents.load(key, reference);
  if (!document) return std::move(document).error();
  const json::Value* node = json::follow_json_pointer(**document, pointer, json::PointerForm::Lenient);
  if (node == nullptr) return std::optional<std::string>();
  if (resolver.root_component_names.contains(name)) {
    if (root_reading_reaches(resolver, std::string(kSchemasPointer) + name, *node)) {
      return std::optional<std::string>(name);
    }
  }
  // A root component of another name that refers to this schema names it: two files may each declare a schema of
  // one key, which the root lists under names of its own.
  for (const std::string& component : resolver.root_component_names) {
    if (component == name || root_component_node(resolver, component) != nullptr) continue;
    if (root_reading_reaches(resolver, std::string(kSchemasPointer) + component, *node)) {
      return std::optional<std::string>(component);
    }
  }
  if (!resolver.root_component_names.contains(name)) {
    base::Result<std::optional<std::string>> inlined =
        inline_external_schema(resolver, key, name, pointer, std::nullopt, reference);
    if (!inlined || inlined->has_value()) return inlined;
  }
  base::Result<std::optional<std::string>> apart = inline_apart(resolver, key, name, pointer, std::nullopt, reference);
  if (apart && apart->has_value()) note_split_tree_name(resolver, **apart);
  return apart;
}

base::Status resolve_schema_refs(RefResolver& resolver, Schema& schema, const DocumentKey& base) {
  if (!schema.reference) return walk_children(resolver, schema, base);
  base::Status status = resolve_own_reference(resolver, schema, base);
  const bool in_document = base.is_file() && base.path == resolver.documents.spec_path();
  return in_document ? placed(resolver, std::move(status)) : status;
}

// The schema walk at a schema that has a reference.
base::Status resolve_own_reference(RefResolver& resolver, Schema& schema, const DocumentKey& base) {
  const std::string reference = *schema.reference;

  // A URL document's references to its own components are inlined from that document.
  if (base.is_url() && reference.starts_with(kComponentSchemasPrefix)) {
    const std::string name = reference.substr(kComponentSchemasPrefix.size());
    if (is_plain_name(name)) {
      base::Result<const json::Value*> document = resolver.documents.load(base, reference);
      if (!document) return std::move(document).error();
      const std::string pointer = std::string(kSchemasPointer) + name;
      if (json::follow_json_pointer(**document, pointer, json::PointerForm::Lenient) != nullptr) {
        base::Result<std::optional<std::string>> inlined =
            inline_external_schema(resolver, base, name, pointer, std::nullopt, reference);
        if (!inlined) return std::move(inlined).error();
        schema.reference = component_schema_ref(name);
        return {};
      }
    }
  }

  const std::optional<ExternalRef> external = classify_ref(reference);
  if (!external) return walk_children(resolver, schema, base);
  const std::string& pointer = external->pointer;
  const DocumentKey key = target_document_key(reference, base);

  // A component of a file that does not exist stands for nothing.
  if (pointer.starts_with(kSchemasPointer) && key.is_file() && file_is_missing(key.path)) {
    schema = Schema{};
    resolver.warnings.push_back({resolver.place,
                                 "its $ref `" + reference +
                                     "` names a file that does not exist, so the schema is read without a type "
                                     "(typing.Any)",
                                 base::WarningKind::SchemaWithoutType});
    return {};
  }

  auto inline_as_component = [&](const std::string& name, const std::string& at,
                                 const std::optional<std::string>& document_name) -> base::Result<bool> {
    base::Result<std::optional<std::string>> inlined =
        inline_external_schema(resolver, key, name, at, document_name, reference);
    if (!inlined) return std::move(inlined).error();
    if (!inlined->has_value()) return false;
    schema.reference = component_schema_ref(**inlined);
    return true;
  };

  if (base.is_file() && pointer.starts_with(kSchemasPointer)) {
    const std::string name = pointer.substr(kSchemasPointer.size());
    if (is_plain_name(name) && !resolver.root_component_names.contains(name)) {
      base::Result<bool> done = inline_as_component(name, pointer, std::nullopt);
      if (!done) return std::move(done).error();
      if (*done) return {};
    }
  }
  if (!is_http_url(reference) && pointer.starts_with('/') && is_plain_name(std::string_view(pointer).substr(1))) {
    base::Result<bool> done = inline_as_component(pointer.substr(1), pointer, std::nullopt);
    if (!done) return std::move(done).error();
    if (*done) return {};
    // Another schema holds the key's name (the same key in another file): a pointer written in this file names
    // this file's schema, by the root's component that refers to it or by a name apart.
    if (resolver.file_local_pointers.contains({document_identity(key), pointer})) {
      base::Result<std::optional<std::string>> named =
          inline_by_key(resolver, key, pointer.substr(1), pointer, reference);
      if (!named) return std::move(named).error();
      if (named->has_value()) {
        schema.reference = component_schema_ref(**named);
        return {};
      }
    }
  }
  if (std::optional<std::string> key_name = file_pointer_key_name(resolver, key, pointer)) {
    base::Result<std::optional<std::string>> named = inline_by_key(resolver, key, *key_name, pointer, reference);
    if (!named) return std::move(named).error();
    if (named->has_value()) {
      schema.reference = component_schema_ref(**named);
      return {};
    }
  }
  if (pointer.empty() || pointer == "/") {
    const std::string stem = document_stem(external->document);
    if (!stem.empty()) {
      base::Result<bool> done = inline_as_component(stem, std::string(), stem);
      if (!done) return std::move(done).error();
      if (*done) return {};
    }
  }
  base::Result<Schema> replacement = resolve_external_schema(resolver, reference, base);
  if (!replacement) return std::move(replacement).error();
  schema = std::move(replacement).value();
  return {};
}

// Whether a reference leads into another document.
bool leads_out(const std::optional<std::string>& reference) {
  return reference && !reference->starts_with('#') && classify_ref(*reference).has_value();
}

bool has_parameter_leading_out(const std::vector<openapi::Parameter>& parameters) {
  return std::any_of(parameters.begin(), parameters.end(),
                     [](const openapi::Parameter& parameter) { return leads_out(parameter.reference); });
}

// Whether anything the resolution reads of the root document leads out of it. Most documents refer only within
// themselves, and are spared the walks that name each place they pass.
bool has_reference_out(const openapi::OpenApi& document) {
  const openapi::Components& components = document.components;
  for (const auto& [name, scheme] : components.security_schemes) {
    if (leads_out(scheme.reference)) return true;
  }
  for (const auto& [name, parameter] : components.parameters) {
    if (leads_out(parameter.reference)) return true;
  }
  for (const auto& [path, item] : document.paths) {
    if (leads_out(item.reference) || has_parameter_leading_out(item.parameters)) return true;
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      if (has_parameter_leading_out(operation->parameters)) return true;
    }
  }
  if (has_object_leading_out(document)) return true;
  bool found = false;
  openapi::for_each_schema_place(document, [&](const Schema& schema) {
    found = found || openapi::any_schema_in_tree(schema, [](const Schema& below) { return leads_out(below.reference); });
  });
  return found;
}

}  // namespace

base::Status inline_schema_refs(RefResolver& resolver, Schema& schema, const DocumentKey& base) {
  if (!has_any_reference_to_resolve(schema, base)) return {};
  return resolve_schema_refs(resolver, schema, base);
}

namespace {

// The schema at `pointer` of the document `key`, whose component name `name` another schema holds, inlined under
// the first of `name` followed by 2, 3, ... that no other schema holds (the same one each time the file refers to
// it); none when the bound is reached.
base::Result<std::optional<std::string>> inline_apart(RefResolver& resolver, const DocumentKey& key,
                                                      const std::string& name, const std::string& pointer,
                                                      const std::optional<std::string>& document_name,
                                                      std::string_view reference) {
  constexpr int kMostNamesTried = 1000;
  for (int n = 2; n <= kMostNamesTried; ++n) {
    const std::string candidate = name + std::to_string(n);
    if (resolver.root_component_names.contains(candidate)) continue;
    base::Result<std::optional<std::string>> inlined =
        inline_external_schema(resolver, key, candidate, pointer, document_name, reference);
    if (!inlined || inlined->has_value()) return inlined;
  }
  return std::optional<std::string>();
}

}  // namespace

base::Result<std::optional<std::string>> inline_external_schema(RefResolver& resolver, const DocumentKey& key,
                                                                const std::string& name, const std::string& pointer,
                                                                const std::optional<std::string>& document_name,
                                                                std::string_view reference) {
  const DepthGuard depth(resolver);
  if (depth.too_deep()) return too_deep_error(resolver, reference);
  base::Result<const json::Value*> document = resolver.documents.load(key, reference);
  if (!document) return std::move(document).error();
  const json::Value* node = json::follow_json_pointer(**document, pointer, json::PointerForm::Lenient);
  if (node == nullptr) return std::optional<std::string>();
  if (name_taken_by_another_schema(resolver, name, *node)) return std::optional<std::string>();
  resolver.inline_origins.try_emplace(name, document_key_text(key), node);
  if (resolver.pending.contains(name)) return std::optional<std::string>(name);
  const std::pair<std::string, std::string> in_progress{document_identity(key), name};
  if (!resolver.inlines_in_progress.insert(in_progress).second) return std::optional<std::string>(name);

  base::Result<Schema> read = copy_schema(resolver, *node, reference);
  if (!read) return std::move(read).error();
  Schema schema = std::move(read).value();
  std::vector<std::pair<std::string, std::string>> worklist;
  std::vector<std::string*> left_local;
  collect_nested_refs(schema, document_name, pointer, worklist, &left_local);
  // A pointer that no rule names a component by is read in the file that holds it.
  for (std::string* text : left_local) {
    if (std::optional<std::string> own = own_file_reference(resolver, key, *text, key)) *text = std::move(*own);
  }
  for (const auto& [needed, at] : worklist) {
    base::Result<std::optional<std::string>> inlined =
        inline_external_schema(resolver, key, needed, at, document_name, reference);
    if (!inlined) return std::move(inlined).error();
    if (inlined->has_value() || json::follow_json_pointer(**document, at, json::PointerForm::Lenient) == nullptr) {
      continue;
    }
    // The schema refers to this one by its component name, which another document's schema holds: a pointer
    // names a schema of its own file, so this one is inlined under a name of its own, and the references follow.
    base::Result<std::optional<std::string>> apart = inline_apart(resolver, key, needed, at, document_name, reference);
    if (!apart) return std::move(apart).error();
    if (!apart->has_value()) {
      return remote_ref_error(resolver.documents.spec_path(), reference, two_schemas_one_name(resolver, key, needed));
    }
    const std::string from = component_schema_ref(needed);
    const std::string to = component_schema_ref(**apart);
    openapi::walk_schema_tree(schema, [&](Schema& below, const SchemaEdge&) {
      if (below.reference == from) below.reference = to;
    });
  }
  {
    const PlaceGuard place(resolver, component_place(name));
    TOLVANE_TRY(inline_schema_refs(resolver, schema, key));
  }
  resolver.pending.insert_or_assign(name, std::move(schema));
  resolver.inlines_in_progress.erase(in_progress);
  return std::optional<std::string>(name);
}

void collect_nested_refs(Schema& schema, const std::optional<std::string>& document_name, std::string_view pointer,
                         std::vector<std::pair<std::string, std::string>>& worklist,
                         std::vector<std::string*>* left_local) {
  if (schema.reference) {
    std::string& text = *schema.reference;
    auto leave = [&] {
      if (left_local != nullptr && text.starts_with('#')) left_local->push_back(&text);
    };
    // The first rule whose condition holds decides; a name that is empty or holds "/" leaves the text.
    auto named = [&](std::string_view prefix, std::string_view at, bool rewrite) {
      const std::string name = text.substr(prefix.size());
      if (!is_plain_name(name)) return leave();
      worklist.emplace_back(name, std::string(at) + name);
      if (rewrite) text = component_schema_ref(name);
    };
    if (document_name && (text == "#" || text == "#/")) {
      text = component_schema_ref(*document_name);
    } else if (document_name && text.starts_with("#/definitions/")) {
      named("#/definitions/", "/definitions/", true);
    } else if (pointer.starts_with(kSchemasPointer) && text.starts_with(kComponentSchemasPrefix)) {
      named(kComponentSchemasPrefix, kSchemasPointer, false);
    } else if (text.starts_with("#/")) {
      named("#/", "/", true);
    } else {
      leave();
    }
  }
  openapi::for_each_subschema(schema, [&](Schema& child, const SchemaEdge&) {
    collect_nested_refs(child, document_name, pointer, worklist, left_local);
  });
}

base::Result<Schema> resolve_external_schema(RefResolver& resolver, const std::string& reference,
                                             const DocumentKey& base) {
  for (const std::string& open : resolver.references_in_progress) {
    if (open == reference) return Schema{};
  }
  const DepthGuard depth(resolver);
  if (depth.too_deep()) return too_deep_error(resolver, reference);
  const DocumentKey key = target_document_key(reference, base);
  base::Result<const json::Value*> document = resolver.documents.load(key, reference);
  if (!document) return std::move(document).error();
  const std::optional<ExternalRef> external = classify_ref(reference);
  const json::Value* node = json::follow_fragment_pointer(
      **document, external ? std::string_view(external->pointer) : "", json::PointerForm::Lenient);
  if (node == nullptr) {
    return remote_ref_error(resolver.documents.spec_path(), reference,
                            "the referenced document has no node at that pointer");
  }
  base::Result<Schema> read = copy_schema(resolver, *node, reference);
  if (!read) return read;
  Schema schema = std::move(read).value();
  localise_refs(resolver, schema, {.own = key, .walk_base = key});
  resolver.references_in_progress.push_back(reference);
  base::Status status = inline_schema_refs(resolver, schema, key);
  resolver.references_in_progress.pop_back();
  TOLVANE_TRY(std::move(status));
  return schema;
}

base::Status resolve_external_parameter(RefResolver& resolver, openapi::Parameter& parameter, const DocumentKey& base) {
  if (!parameter.reference) return {};
  const std::optional<ExternalRef> external = classify_ref(*parameter.reference);
  if (!external) return {};
  // A chain of parameters that goes round is left where it turns, its `$ref` unfollowed.
  const DepthGuard depth(resolver);
  if (depth.too_deep()) return {};
  const std::string reference = *parameter.reference;
  const DocumentKey key = target_document_key(reference, base);
  base::Result<const json::Value*> document = resolver.documents.load(key, reference);
  if (!document) return std::move(document).error();
  const json::Value* node = json::follow_fragment_pointer(**document, external->pointer, json::PointerForm::Lenient);
  if (node == nullptr) {
    return remote_ref_error(resolver.documents.spec_path(), reference,
                            "the referenced document has no parameter at that pointer");
  }
  base::Result<openapi::Parameter> read = parameter_from_node(resolver.documents.spec_path(), *node, reference);
  if (!read) return std::move(read).error();
  parameter = std::move(read).value();
  rebase_missing_file_refs(parameter, key, base);
  // Its pointers name its own file's nodes; a parameter that is itself a `$ref` into a file is followed there (its
  // own `$ref` first, as written in its file; the rest then leaves that one as it is).
  localise_reference(resolver, parameter.reference, {.own = key, .walk_base = base, .rebase_file_refs = true});
  localise_refs(resolver, parameter, {.own = key, .walk_base = base});
  return resolve_external_parameter(resolver, parameter, base);
}

void rename_component_refs(Schema& schema, const std::vector<std::pair<std::string, std::string>>& renames) {
  if (schema.reference) {
    if (const std::optional<openapi::PrefixedReference> split =
            openapi::split_after_prefix(*schema.reference, kComponentSchemasPrefix)) {
      for (const auto& [old_name, new_name] : renames) {
        if (split->name == old_name) {
          schema.reference = component_schema_ref(new_name) + std::string(split->rest);
          break;
        }
      }
    }
  }
  openapi::for_each_subschema(schema, [&](Schema& child, const SchemaEdge&) { rename_component_refs(child, renames); });
}

base::Result<std::set<std::string>> resolve_external_refs(openapi::OpenApi& document,
                                                         const std::filesystem::path& spec_path,
                                                         ResolutionLimits limits, base::Warnings* warnings,
                                                         const base::DepartureOptions& departures) {
  if (!has_reference_out(document)) return std::set<std::string>();
  RefResolver resolver(spec_path, std::make_unique<CurlFetcher>(limits.fetch_budget), limits);
  resolver.follows_split_tree = departs(departures, base::Departure::kSplitTreeRefsFollowed);
  auto& schemas = document.components.schemas;
  for (const auto& [name, schema] : schemas) resolver.root_component_names.insert(name);
  const DocumentKey root = DocumentKey::of_file(spec_path);

  std::vector<std::pair<std::string, std::string>> renames;
  std::vector<std::pair<std::string, Schema>> added;
  std::set<std::string> inlined_names;

  // Component schemas that are themselves a reference into another document.
  for (const std::string& name : openapi::component_schema_names(schemas)) {
    const std::optional<std::string> reference = schemas.get(name)->reference;
    if (!reference) continue;
    const std::optional<ExternalRef> external = classify_ref(*reference);
    if (!external) continue;
    const PlaceGuard place(resolver, component_place(name));
    base::Result<Schema> resolved = resolve_external_schema(resolver, *reference, root);
    if (!resolved) return placed(resolver, std::move(resolved).error());
    const std::string last(openapi::last_segment(external->pointer));
    bool taken = last.empty() || last == name || schemas.contains(last);
    for (const auto& [added_name, added_schema] : added) taken = taken || added_name == last;
    if (taken) {
      *schemas.get(name) = std::move(resolved).value();
      inlined_names.insert(name);
    } else {
      Schema bare;
      bare.reference = component_schema_ref(last);
      *schemas.get(name) = std::move(bare);
      added.emplace_back(last, std::move(resolved).value());
      renames.emplace_back(name, last);
      inlined_names.insert(last);
    }
  }
  for (auto& [name, schema] : added) schemas.insert_or_assign(name, std::move(schema));
  if (!renames.empty()) {
    openapi::for_each_schema_place(document, [&](Schema& schema) { rename_component_refs(schema, renames); });
  }

  for (auto& [name, scheme] : document.components.security_schemes) {
    if (scheme.reference && classify_ref(*scheme.reference) && !is_http_url(*scheme.reference)) {
      resolve_security_scheme_chain(resolver, scheme);
    }
  }
  for (auto& [name, parameter] : document.components.parameters) {
    const PlaceGuard place(resolver, "components/parameters/" + name);
    TOLVANE_TRY(placed(resolver, resolve_external_parameter(resolver, parameter, root)));
  }
  {
    const PlaceGuard place(resolver, "components");
    TOLVANE_TRY(placed(resolver, follow_component_objects(resolver, document.components)));
  }
  for (auto& [path, item] : document.paths) TOLVANE_TRY(resolve_path_item(resolver, path, item, root));

  // First merge: what the path items inlined may replace a component of the same name in its place.
  json::OrderedMap<std::string, Schema> taken = std::move(resolver.pending);
  resolver.pending.clear();
  for (auto& [name, schema] : taken) schemas.insert_or_assign(name, std::move(schema));

  TOLVANE_TRY(walk_named_places(resolver, root, [&](auto&& f) { openapi::for_each_named_schema_place(document, f); }));

  // Later rounds: an existing component keeps its schema.
  while (!resolver.pending.empty()) {
    taken = std::move(resolver.pending);
    resolver.pending.clear();
    for (auto& [name, schema] : taken) {
      const PlaceGuard place(resolver, component_place(name));
      TOLVANE_TRY(placed(resolver, inline_schema_refs(resolver, schema, root)));
    }
    for (auto& [name, schema] : taken) {
      if (!schemas.contains(name)) schemas.insert_or_assign(name, std::move(schema));
    }
  }
  if (!resolver.split_tree_names.empty()) document.split_tree_names = std::move(resolver.split_tree_names);
  if (warnings != nullptr) {
    warnings->insert(warnings->end(), std::make_move_iterator(resolver.warnings.begin()),
                     std::make_move_iterator(resolver.warnings.end()));
    if (std::optional<base::Warning> outside =
            files_read_outside_warning(spec_path, resolver.documents.files_read())) {
      warnings->push_back(std::move(*outside));
    }
  }
  return inlined_names;
}

}  // namespace tolvane::openapi::refs

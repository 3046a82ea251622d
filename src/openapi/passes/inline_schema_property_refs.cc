// References that point inside a component schema become a copy of the schema they point to.
#include "openapi/passes/inline_schema_property_refs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "openapi/query/component_pointer.h"
#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

namespace {

std::size_t count_schemas(const Schema& schema) {
  std::size_t count = 1;
  for_each_subschema(schema, [&](const Schema& child, const SchemaEdge&) { count += count_schemas(child); });
  if (schema.defs) {
    for (const auto& [name, definition] : *schema.defs) count += count_schemas(definition);
  }
  if (schema.definitions) {
    for (const auto& [name, definition] : *schema.definitions) count += count_schemas(definition);
  }
  return count;
}

class PropertyRefInliner {
 public:
  // Every lookup reads a snapshot of the schemas as they were, never the schemas being rewritten. It is taken
  // at the first reference that may point inside a component: nothing is rewritten before such a reference
  // is found, and a document without one is spared a copy of all its component schemas.
  PropertyRefInliner(const SchemaEntries& schemas, PropertyRefLimits limits) : source_(&schemas), limits_(limits) {}

  // A limit was reached: the document is refused.
  bool exceeded() const { return exceeded_; }

  // `property`: the schema is a property, held by a parent whose required names are `parent_required`; whether
  // it is a required one is asked only of the rare reference that needs the answer.
  void rewrite(Schema& schema, const std::vector<std::string>* parent_required = nullptr,
               std::string_view property = {}) {
    if (!schema.reference && !schema.ty && schema.properties.values.empty() && !schema.one_of && !schema.any_of &&
        schema.all_of && schema.all_of->size() == 1 && (*schema.all_of)[0].reference) {
      const std::string reference = *(*schema.all_of)[0].reference;
      if (!in_progress(reference)) {
        if (const Schema* target = component_subschema(reference); target && may_copy(*target)) {
          std::optional<std::string> description = std::move(schema.description);
          const std::optional<bool> nullable = schema.nullable;
          schema = *target;
          if (description) schema.description = std::move(description);
          if (nullable) schema.nullable = nullable;
          rewrite_copy(schema, reference);
          return;
        }
      }
    } else if (schema.reference) {
      const std::string reference = *schema.reference;
      if (in_progress(reference)) {
        if (component_subschema(reference) != nullptr) {
          std::optional<std::string> description = std::move(schema.description);
          schema = Schema{};
          schema.description = std::move(description);
          return;
        }
      } else if (const Schema* target = component_subschema(reference)) {
        if (may_copy(*target)) {
          schema = *target;
          rewrite_copy(schema, reference);
          return;
        }
      } else if (const Schema* named = through_definitions(reference, parent_required, property);
                 named && may_copy(*named)) {
        schema = *named;
        schema.ref_origin = reference;
        rewrite_copy(schema, reference);
        return;
      }
    }
    const std::vector<std::string>& required = schema.required.names();
    for_each_subschema(schema, [&](Schema& child, const SchemaEdge& edge) {
      if (edge.kind == SchemaEdgeKind::Property) {
        rewrite(child, &required, edge.property);
      } else {
        rewrite(child);
      }
    });
  }

 private:
  const SchemaEntries& snapshot() {
    if (!snapshot_) snapshot_.emplace(*source_);
    return *snapshot_;
  }

  // The schema that a reference names inside a component (a pointer of two segments or more).
  const Schema* component_subschema(const std::string& reference) {
    const std::optional<std::vector<std::string>> segments = component_pointer_segments(reference);
    if (!segments || segments->size() < 2) return nullptr;
    return resolve_component_subschema(snapshot(), reference);
  }

  bool in_progress(const std::string& reference) const {
    return std::find(in_progress_.begin(), in_progress_.end(), reference) != in_progress_.end();
  }

  // A reference whose text holds "properties", "$defs" or "definitions" and that walks, "$defs" and
  // "definitions" steps included, from a component (with no step, the component itself): a schema kept in a
  // component's own definitions is as valid a target as one of its properties. A "definitions" step is taken
  // only for a required property whose reference holds no "properties", the one place where the reference
  // generator refuses such a reference instead of reading the property as Any; everywhere else its SDK works
  // and is kept as it is.
  const Schema* through_definitions(const std::string& reference, const std::vector<std::string>* parent_required,
                                    std::string_view property) {
    if (reference.find("properties") == std::string::npos && reference.find("/$defs/") == std::string::npos &&
        reference.find("/definitions/") == std::string::npos) {
      return nullptr;
    }
    const std::optional<std::vector<std::string>> segments = component_pointer_segments(reference);
    if (!segments) return nullptr;
    const Schema* component = snapshot().get((*segments)[0]);
    if (component == nullptr) return nullptr;
    if (takes_definitions_step(*segments) &&
        (!is_required(parent_required, property) || reference.find("properties") != std::string::npos)) {
      return nullptr;
    }
    return walk_component_path(*component, *segments, 1, true);
  }

  static bool is_required(const std::vector<std::string>* parent_required, std::string_view property) {
    return parent_required != nullptr &&
           std::find(parent_required->begin(), parent_required->end(), property) != parent_required->end();
  }

  bool may_copy(const Schema& target) {
    if (exceeded_) return false;
    const std::size_t size = count_schemas(target);
    if (in_progress_.size() >= limits_.max_depth || copied_ + size > limits_.max_copied_schemas) {
      exceeded_ = true;
      return false;
    }
    copied_ += size;
    return true;
  }

  void rewrite_copy(Schema& copy, const std::string& reference) {
    in_progress_.push_back(reference);
    rewrite(copy);
    in_progress_.pop_back();
  }

  const SchemaEntries* source_;
  std::optional<SchemaEntries> snapshot_;
  PropertyRefLimits limits_;
  std::vector<std::string> in_progress_;
  std::size_t copied_ = 0;
  bool exceeded_ = false;
};

}  // namespace

base::Status inline_schema_property_refs(OpenApi& document, const std::filesystem::path& spec,
                                         PropertyRefLimits limits) {
  PropertyRefInliner inliner(document.components.schemas, limits);
  for_each_schema_place(document, [&](Schema& schema) { inliner.rewrite(schema); });
  if (!inliner.exceeded()) return {};
  return base::errors::InvalidSpec{spec, "references into component schemas nest more than " +
                                             std::to_string(limits.max_depth) + " deep or expand into more than " +
                                             std::to_string(limits.max_copied_schemas) +
                                             " copied schemas; tolvane does not expand them further"};
}

}  // namespace tolvane::openapi

// The unresolved schema reference check of required properties.
#include "document_refusals/schema_reference_check.h"

#include "document_refusals/json_pointer_lookup.h"
#include "document_refusals/raw_tree.h"
#include "document_refusals/raw_values.h"
#include "document_refusals/refusal_messages.h"

namespace tolvane::document_refusals {

namespace {

constexpr std::string_view kComponentSchemas = "#/components/schemas/";

bool names_its_members(std::string_view piece) {
  return piece == "allOf" || piece == "oneOf" || piece == "anyOf" || piece == "properties" ||
         piece == "prefixItems" || piece == "dependentSchemas" || piece == "patternProperties";
}

bool is_required(const json::Value& node, std::string_view name) {
  const json::Array* required = array_member(node, "required");
  if (required == nullptr) return false;
  for (const json::Value& item : *required) {
    if (item.is_text() && item.as_text() == name) return true;
  }
  return false;
}

}  // namespace

bool passes_through_definitions(std::string_view reference) {
  std::string_view rest = reference.substr(kComponentSchemas.size());
  bool first = true;
  bool skip_next = false;
  while (true) {
    const std::size_t slash = rest.find('/');
    const std::string_view piece = rest.substr(0, slash);
    if (first) {
      first = false;
    } else if (skip_next) {
      skip_next = false;
    } else if (piece == "$defs" || piece == "definitions") {
      return true;
    } else {
      skip_next = names_its_members(piece);
    }
    if (slash == std::string_view::npos) return false;
    rest = rest.substr(slash + 1);
  }
}

base::Status check_schema_references(const json::Value& node, SchemaCheckContext& context,
                                     const std::string& location, bool required, std::set<std::string>& followed) {
  if (is_marked_ignored(node) || !node.is_object()) return {};
  if (const std::string* reference = text_member(node, "$ref")) {
    if (!reference->starts_with('#')) return {};
    const json::Value* target = lookup_local_reference(context.document, *reference);
    const bool component = reference->starts_with(kComponentSchemas);
    const bool through_definitions = component && passes_through_definitions(*reference);
    if (component && (target == nullptr || through_definitions) &&
        reference->find("properties") == std::string::npos && required) {
      return document_refusal(context.spec_path, context.strict, DocumentRefusal::kUnresolvedSchemaReference,
                              location + " reference " + *reference);
    }
    if (through_definitions) return {};
    std::pair<std::string, bool> key(*reference, required);
    if (!followed.insert(*reference).second) {
      // Followed already in this walk, perhaps with the other flag or not to its end: what lies below is then
      // not known to be clean under this flag.
      if (!context.clean_required_references.contains(key)) ++context.unsure_reference_skips;
      return {};
    }
    if (target == nullptr || context.clean_required_references.contains(key)) return {};
    const std::size_t unsure_before = context.unsure_reference_skips;
    TOLVANE_TRY(check_schema_references(*target, context, location, required, followed));
    if (context.unsure_reference_skips == unsure_before) context.clean_required_references.insert(std::move(key));
    return {};
  }
  if (const json::Object* properties = object_member(node, "properties")) {
    for (const auto& [name, property] : *properties) {
      TOLVANE_TRY(check_schema_references(property, context, location + "/properties/" + name,
                                          is_required(node, name), followed));
    }
  }
  for (const std::string_view keyword : {"items", "additionalProperties"}) {
    if (const json::Value* child = member(node, keyword)) {
      TOLVANE_TRY(check_schema_references(*child, context, location + "/" + std::string(keyword), false, followed));
    }
  }
  if (const json::Array* all_of = array_member(node, "allOf")) {
    for (std::size_t i = 0; i < all_of->size(); ++i) {
      TOLVANE_TRY(check_schema_references((*all_of)[i], context, location + "/allOf/" + std::to_string(i), false,
                                          followed));
    }
  }
  for (const std::string_view keyword : {"oneOf", "anyOf"}) {
    const json::Array* members = array_member(node, keyword);
    if (members == nullptr || members->empty()) continue;
    TOLVANE_TRY(check_schema_references(members->front(), context, location + "/" + std::string(keyword) + "/0",
                                        false, followed));
  }
  return {};
}

}  // namespace tolvane::document_refusals

// The unresolved schema reference check of required properties.
#include "document_refusals/raw/schema_reference_check.h"

#include <utility>
#include <vector>

#include "base/departure.h"
#include "document_refusals/raw/dangling_reference_screen.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/raw_values.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/json_pointer.h"

namespace tolvane::document_refusals {

// The walk keeps its own stack, and its places on the context's trail: a followed reference keeps the place, so
// along a long reference chain the place texts would grow with the chain. A text is built only for a refusal.
Refused check_schema_references(const json::Value& node, SchemaCheckContext& context,
                                PlaceTrail::Place location, bool required, std::set<std::string>& followed) {
  PlaceTrail& places = context.places;
  if (!context.dangling_references.may_refuse(node, required)) return std::nullopt;
  struct Task {
    const json::Value* node;
    PlaceTrail::Place location;
    bool required;
  };
  std::vector<Task> tasks;
  tasks.push_back({&node, location, required});
  std::vector<Task> children;
  while (!tasks.empty()) {
    const Task task = tasks.back();
    tasks.pop_back();
    const json::Value& current = *task.node;
    if (is_marked_ignored(current) || !current.is_object()) continue;
    if (const std::string* reference = text_member(current, "$ref")) {
      if (!reference->starts_with('#')) continue;
      const json::Value* target = json::follow_local_reference(context.document, *reference);
      // A schema kept under a component's `$defs` or `definitions` is read where it is referred to; only Vorn
      // refuses it.
      const bool kept_in_definitions = target != nullptr && departs(context.departures, base::Departure::kVornOnlyRefusalsLifted);
      if (task.required && !kept_in_definitions && is_refused_schema_reference(target, *reference) &&
          !reported(context.reported, DocumentRefusal::kUnresolvedSchemaReference)) {
        return RefusalFinding(DocumentRefusal::kUnresolvedSchemaReference,
                              places.text(task.location) + " reference " + *reference);
      }
      if (is_definitions_reference(*reference)) continue;
      if (!followed.insert(*reference).second || target == nullptr) continue;
      tasks.push_back({target, task.location, task.required});
      continue;
    }
    children.clear();
    if (const json::Object* properties = object_member(current, "properties")) {
      const RequiredList required_names(member(current, "required"));
      for (const auto& [name, property] : *properties) {
        children.push_back(
            {&property, places.add(task.location, "/properties/", name), required_names.contains(name)});
      }
    }
    for (const std::string_view keyword : {"items", "additionalProperties"}) {
      if (const json::Value* child = member(current, keyword)) {
        children.push_back({child, places.add(task.location, "/", keyword), false});
      }
    }
    if (const json::Array* all_of = array_member(current, "allOf")) {
      for (std::size_t i = 0; i < all_of->size(); ++i) {
        children.push_back({&(*all_of)[i], places.add(task.location, "/allOf/", {}, {}, i), false});
      }
    }
    for (const std::string_view keyword : {"oneOf", "anyOf"}) {
      const json::Array* members = array_member(current, keyword);
      if (members == nullptr || members->empty()) continue;
      children.push_back({&members->front(), places.add(task.location, "/", keyword, "/0"), false});
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) tasks.push_back(*it);
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals

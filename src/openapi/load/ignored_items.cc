// Removal of ignored items and the audience filter, applied to the loaded document.
#include "openapi/load/ignored_items.h"

#include <algorithm>

#include "json/json_pointer.h"
#include "openapi/query/audience_selection.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

namespace {

// Removes parts of a loaded document in place, by two separate routes: the items' own ignore
// flags, and a list of audiences. Both routes clear operation slots while walking the paths and
// only then drop the path items left without operations. The audience route goes on to the
// component schemas: it gathers the names that kept operations refer to, follows them from schema
// to schema, and erases what it did not meet. Text that points at a removed schema is not
// rewritten here.
void drop_ignored_parameters(std::vector<Parameter>& parameters) {
  std::erase_if(parameters, [](const Parameter& parameter) { return parameter.ignore.flag(); });
}

void drop_empty_path_items(OpenApi& document) {
  document.paths.erase_if([](const std::string&, const PathItem& item) { return has_no_operations(item); });
}

// Both spellings go in, as the set cannot tell which one is the key: "a~1b" adds "a~1b" and "a/b".
// The spare one does no harm, because filter_by_audience passes over names that have no schema. A
// reference without the prefix adds nothing.
void add_component_ref(const std::string& reference, std::set<std::string>& names) {
  if (const std::optional<std::string_view> name = rest_after_prefix(reference, kComponentSchemasPrefix)) {
    names.emplace(*name);
    // A key with "/" or "~" is written as a pointer token ("a~1b" for "a/b").
    if (name->find('~') != std::string_view::npos) names.insert(json::decode_pointer_token(*name));
  }
}

}  // namespace

void drop_ignored_properties(Schema& schema) {
  walk_schema_tree(schema, [](Schema& s, const SchemaEdge&) {
    // The names are copied before the erasure, since the `required` list is cleaned by name once
    // the properties are gone.
    std::vector<std::string> ignored;
    for (const auto& [name, property] : s.properties.values) {
      if (property.ignore.flag()) ignored.push_back(name);
    }
    if (ignored.empty()) return;
    s.properties.values.erase_if([](const std::string&, const Schema& property) { return property.ignore.flag(); });
    // Only names of properties erased here leave the list; a required name that never had a
    // property stays.
    if (s.required.is_listed()) {
      std::erase_if(s.required.names(), [&](const std::string& name) {
        return std::find(ignored.begin(), ignored.end(), name) != ignored.end();
      });
    }
  });
}

void prune_ignored(OpenApi& document) {
  for (auto& [path, item] : document.paths) {
    drop_ignored_parameters(item.parameters);
    for (const OperationSlot& slot : kOperationSlots) {
      auto& operation = item.*slot.operation;
      if (!operation) continue;
      drop_ignored_parameters(operation->parameters);
      // Resetting the slot keeps the path item in the map, so the loop over the paths stays valid.
      if (operation->ignore.flag()) operation.reset();
    }
  }
  drop_empty_path_items(document);

  auto& schemas = document.components.schemas;
  std::vector<std::string> ignored;
  for (const auto& [name, schema] : schemas) {
    if (schema.ignore.flag()) ignored.push_back(name);
  }
  // Erased in a second loop, because erasing inside the range-for over the same map could
  // invalidate its iterator.
  for (const std::string& name : ignored) schemas.erase(name);

  for_each_schema_place(document, drop_ignored_properties);
}

void filter_by_audience(OpenApi& document, const std::vector<std::string>& audiences, bool audience_strict) {
  // An empty selection means no filter at all: even component schemas that nothing refers to are
  // kept.
  if (audiences.empty()) return;
  const AudienceSelection selection{audiences, audience_strict};
  for (auto& [path, item] : document.paths) {
    for (const OperationSlot& slot : kOperationSlots) {
      auto& operation = item.*slot.operation;
      if (operation && !keeps_operation(*operation, selection)) operation.reset();
    }
  }
  drop_empty_path_items(document);

  std::set<std::string> reachable;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : path_item_operations(item)) {
      for (const Parameter& parameter : operation->parameters) {
        if (parameter.schema) collect_schema_component_refs(*parameter.schema, reachable);
      }
      if (operation->request_body) {
        for_each_content_schema(operation->request_body->content,
                                [&](const Schema& schema) { collect_schema_component_refs(schema, reachable); });
      }
      for (const auto& [status, response] : operation->responses) {
        for_each_content_schema(response.content,
                                [&](const Schema& schema) { collect_schema_component_refs(schema, reachable); });
      }
    }
  }

  auto& schemas = document.components.schemas;
  std::vector<std::string> work(reachable.begin(), reachable.end());
  std::set<std::string> seen;
  while (!work.empty()) {
    std::string name = std::move(work.back());
    work.pop_back();
    // Schemas may refer to each other in a circle. With A to B and B to A, the second A is already
    // in `seen` and is skipped, so the loop ends.
    if (!seen.insert(name).second) continue;
    if (const Schema* schema = schemas.get(name)) {
      std::set<std::string> found;
      collect_schema_component_refs(*schema, found);
      work.insert(work.end(), found.begin(), found.end());
    }
  }
  // Tests `seen` and not `reachable`, which holds just the names the operations use directly.
  schemas.erase_if([&](const std::string& name, const Schema&) { return !seen.contains(name); });
}

// References are not followed: the names come from this schema's own tree, and the work list in
// filter_by_audience does the following. Nothing is cleared, so one set can gather over many
// calls.
void collect_schema_component_refs(const Schema& schema, std::set<std::string>& names) {
  walk_schema_tree(schema, [&](const Schema& s, const SchemaEdge&) {
    if (s.reference) add_component_ref(*s.reference, names);
    if (s.discriminator) {
      for (const auto& [value, reference] : s.discriminator->mapping) add_component_ref(reference, names);
    }
  });
}

}  // namespace tolvane::openapi

// The operation name refusals.
#include "name_refusals/operation_name_refusals.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/join.h"
#include "base/text_display.h"
#include "base/departure.h"
#include "document_refusals/raw/document_value.h"
#include "document_refusals/raw/raw_members.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/shared/refusal_messages.h"
#include "name_refusals/inlined_body_reference.h"
#include "name_refusals/request_property_collision.h"
#include "name_refusals/schema_member_refusals.h"
#include "name_refusals/schema_name_refusals.h"
#include "naming/ascii.h"
#include "naming/words.h"
#include "openapi/model/extension_pair.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "settings/setting_words.h"

namespace tolvane::name_refusals {

using document_refusals::NameRefusal;
using document_refusals::RefusalFinding;
using document_refusals::Refused;

namespace {

namespace fs = std::filesystem;
using openapi::Schema;

// The placeholder names of a path key: the text before the first "}" of every piece after a "{".
std::vector<std::string> placeholders(std::string_view path_key) {
  std::vector<std::string> names;
  std::size_t at = path_key.find('{');
  while (at != std::string_view::npos) {
    const std::size_t next = path_key.find('{', at + 1);
    const std::string_view piece = path_key.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    const std::size_t close = piece.find('}');
    if (close != std::string_view::npos) names.emplace_back(piece.substr(0, close));
    at = next;
  }
  return names;
}

Refused check_duplicate_path_parameters(const openapi::OpenApi& document) {
  for (const auto& [path_key, item] : document.paths) {
    std::set<std::string> seen;
    for (const std::string& name : placeholders(path_key)) {
      if (seen.insert(name).second) continue;
      return RefusalFinding(NameRefusal::kDuplicatePathParameter,
                            "route " + path_key + " repeats path parameter " +
                                base::quoted_form(name) + "; give each path position a distinct name");
    }
  }
  return std::nullopt;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return std::string(text);
}

// The request name a parameter takes: its parameter-name extension, else (for a header, without a leading
// "X-") its camel-cased name, else its name.
std::string request_name(const openapi::Parameter& parameter) {
  if (const std::optional<std::string>& declared = parameter.parameter_name.pick()) return *declared;
  if (parameter.location != openapi::ParameterLocation::Header) return parameter.name;
  std::string_view rest = parameter.name;
  if (rest.starts_with("X-") || rest.starts_with("x-")) rest.remove_prefix(2);
  std::string name = naming::pascal_words(rest);
  if (!name.empty()) name.front() = naming::to_lower(name.front());
  return name;
}

bool is_read_only_property(const Schema& property, const ir::ComponentSchemas& components) {
  if (property.read_only == true) return true;
  const Schema* target = openapi::referenced_component(property, components);
  return target != nullptr && target->read_only == true;
}

// The keys are views of the document's texts, which outlive the check.
void collect_typed_body_property_names(const Schema& schema, const ir::ComponentSchemas& components,
                                       std::set<std::string_view>& seen, std::vector<std::string_view>& keys,
                                       bool without_read_only) {
  if (const Schema* target = openapi::referenced_component(schema, components)) {
    if (seen.insert(std::string_view(*schema.reference).substr(openapi::kComponentSchemasPrefix.size())).second) {
      collect_typed_body_property_names(*target, components, seen, keys, without_read_only);
    }
  }
  for (const auto& [key, property] : schema.properties.values) {
    if (without_read_only && is_read_only_property(property, components)) continue;
    keys.push_back(key);
  }
}

// Wire key to declared name over the request body's raw content schemas, walking references and allOf.
void collect_declared_property_names(const json::Value& tree, const json::Value& schema, std::set<std::string>& seen,
                                     RawNameFacts::DeclaredNames& names) {
  if (const std::string* reference = document_refusals::text_member(schema, "$ref")) {
    if (!seen.insert(*reference).second) return;
  }
  const json::Value& target = document_refusals::follow_json_ref(tree, schema);
  if (const json::Object* properties = document_refusals::object_member(target, "properties")) {
    for (const auto& [key, property] : *properties) {
      if (std::optional<std::string> declared = document_refusals::declared_property_name(property)) {
        names.insert_or_assign(key, std::move(*declared));
      }
    }
  }
  if (const json::Array* all_of = document_refusals::array_member(target, "allOf")) {
    for (const json::Value& member : *all_of) collect_declared_property_names(tree, member, seen, names);
  }
}

// Wire key to declared name of the raw request body of the operation at `path_key` and `method`, when it has one.
RawNameFacts::DeclaredNames declared_body_property_names(const json::Value& tree, const std::string& path_key,
                                                                std::string_view method) {
  RawNameFacts::DeclaredNames declared;
  const json::Object* paths = document_refusals::object_member(tree, "paths");
  const json::Value* item = paths == nullptr ? nullptr : paths->get(path_key);
  const json::Value* raw =
      item == nullptr ? nullptr : document_refusals::raw_member(*item, naming::ascii_lower(method));
  if (raw == nullptr) return declared;
  if (const json::Value* body = document_refusals::raw_member(*raw, "requestBody")) {
    const json::Value& followed = document_refusals::follow_json_ref(tree, *body);
    if (const json::Object* content = document_refusals::object_member(followed, "content")) {
      std::set<std::string> seen;
      for (const auto& [media_type, entry] : *content) {
        if (const json::Value* schema = document_refusals::raw_member(entry, "schema")) {
          collect_declared_property_names(tree, *schema, seen, declared);
        }
      }
    }
  }
  return declared;
}

// Whether the SDK writes enums as classes whose members take names formed from the values; with `--enum-type
// literals` it writes each as an open Literal of the values alone.
bool enum_members_named(const ir::LoweredApi& api) {
  return api.options.enum_type != settings::EnumType::Literals;
}

// Renaming the wire name would change what is sent: the fix renames the method's argument only.
std::string parameter_rename_fix(std::string_view name) {
  return "give " + base::quoted_form(name) +
         " another argument name with `x-tolvane-parameter-name` on the parameter (also beside its `$ref`; the name "
         "sent stays)";
}

std::string property_rename_fix(std::string_view name) {
  return "give the body property " + base::quoted_form(name) +
         " another argument name with `x-tolvane-property-name` on its schema (the name sent stays)";
}

struct OperationCheck {
  const RawNameFacts& facts;
  const openapi::OpenApi& document;
  const ir::LoweredApi& api;
  const std::string& path_key;
  std::string_view method;
  const openapi::Operation& operation;
  std::vector<std::string> request_names;
  std::size_t parameter_name_count = 0;  // the names before it are parameters' and placeholders', the rest the body's
  std::set<std::string, std::less<>> path_names;
  // The parameter whose argument name a parameter in another location has, once check_parameters refuses so.
  std::string renamed_parameter = {};

  Refused refuse(NameRefusal id, const std::string& message) const {
    return RefusalFinding(id, std::string(method) + " " + path_key + " " + message);
  }

  // The fix says which extension renames what: the method's argument, never the name sent.
  Refused body_collision(std::string_view name, bool with_path_parameter) const {
    return refuse(NameRefusal::kRequestPropertyNameCollision,
                  "body property " + base::quoted_form(name) + " collides with another request property" +
                      (with_path_parameter
                           ? ", the path parameter of that name; rename the method's argument of one of the two: "
                             "`x-tolvane-parameter-name` on the parameter, or `x-tolvane-property-name` on the body "
                             "property's schema (the names sent stay)"
                           : std::string(kComposedBodyCollisionFix)));
  }

  Refused check_parameters() {
    const std::vector<openapi::Parameter>& parameters = operation.parameters;
    std::vector<std::string> names;
    for (const openapi::Parameter& parameter : parameters) names.push_back(request_name(parameter));
    // The first clash in (later, earlier) order: for each parameter, the earliest earlier one of the same request
    // name in another location. Keeping the first index per name and location finds it without comparing pairs.
    // Slot 0 is a parameter without a location; the others follow the location's order.
    constexpr std::size_t kLocations = static_cast<std::size_t>(openapi::ParameterLocation::Other) + 2;
    std::map<std::string_view, std::array<std::optional<std::size_t>, kLocations>> first_by_location;
    for (std::size_t later = 0; later < parameters.size(); ++later) {
      auto& firsts = first_by_location[names[later]];
      const auto& declared = parameters[later].location;
      const std::size_t location = declared ? static_cast<std::size_t>(*declared) + 1 : 0;
      std::optional<std::size_t> clash;
      for (std::size_t other = 0; other < kLocations; ++other) {
        if (other != location && firsts[other] && (!clash || *firsts[other] < *clash)) clash = firsts[other];
      }
      if (!firsts[location]) firsts[location] = later;
      if (clash) {
        const std::size_t earlier = *clash;
        // One request name in two places (one name twice, or a header `If-Modified-Since` beside a query
        // `ifModifiedSince`) gives two arguments, the later named apart with a trailing underscore, and each value
        // is sent under its own name. Only Vorn refuses it.
        if (departs_in_full(facts.departures, base::Departure::kArgumentsNamedApart)) continue;
        const bool same_name = parameters[later].name == parameters[earlier].name;
        const NameRefusal id =
            same_name ? NameRefusal::kRequestPropertyCamelcaseCollision : NameRefusal::kRequestPropertyNameCollision;
        renamed_parameter = parameters[later].name;
        return refuse(id, "parameters " + base::quoted_form(parameters[later].name) + " and " +
                      base::quoted_form(parameters[earlier].name) +
                      " in different locations declare the same request name " +
                      base::quoted_form(names[later]) + "; " + parameter_rename_fix(parameters[later].name));
      }
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      request_names.push_back(names[i]);
      if (parameters[i].location == openapi::ParameterLocation::Path) path_names.insert(names[i]);
    }
    for (const std::string& placeholder : placeholders(path_key)) {
      bool declared = false;
      for (const openapi::Parameter& parameter : parameters) declared = declared || parameter.name == placeholder;
      if (declared) continue;
      request_names.push_back(placeholder);
      path_names.insert(placeholder);
    }
    parameter_name_count = request_names.size();
    return std::nullopt;
  }

  Refused check_body() {
    if (!operation.request_body) return std::nullopt;
    // Most documents declare no names for body properties: then the key is not formed to look them up.
    const auto declared = facts.declared_body_names.empty()
                              ? facts.declared_body_names.end()
                              : facts.declared_body_names.find({path_key, std::string(method)});
    auto name_of = [&](std::string_view key) -> std::string_view {
      if (declared == facts.declared_body_names.end()) return key;
      const auto found = declared->second.find(key);
      return found == declared->second.end() ? key : std::string_view(found->second);
    };
    const ir::ComponentSchemas& components = document.components.schemas;
    for (const auto& [media_type, entry] : operation.request_body->content) {
      if (!entry.schema) continue;
      const Schema& schema = *entry.schema;
      if (schema.reference && !inlines_body_reference(api, method, path_key)) continue;
      std::set<std::string_view> seen;
      std::vector<std::string_view> keys;
      collect_typed_body_property_names(schema, components, seen, keys, true);
      const Schema* target = openapi::referenced_component(schema, components);
      const Schema& base = target != nullptr ? *target : schema;
      std::vector<const Schema*> referenced_parts;
      if (base.all_of) {
        for (const Schema& member : *base.all_of) {
          if (member.reference) referenced_parts.push_back(&member);
        }
      }
      std::set<std::string_view> given;
      for (const std::string_view key : keys) {
        const std::string_view name = name_of(key);
        // A body property named like a path parameter is an argument of its own: the path's takes a trailing
        // underscore. Only Vorn refuses it.
        const bool with_path = path_names.contains(name);
        if (with_path ? !departs_in_full(facts.departures, base::Departure::kArgumentsNamedApart)
                      : (!referenced_parts.empty() && given.contains(name))) {
          return body_collision(name, with_path);
        }
        // Only a body with referenced parts asks for the names given before.
        if (!referenced_parts.empty()) given.insert(name);
        request_names.emplace_back(name);
      }
      if (base.properties.values.empty()) continue;
      std::set<std::string_view> composed;
      std::set<std::string_view> composed_keys;
      for (const Schema* part : referenced_parts) {
        std::set<std::string_view> part_seen;
        std::vector<std::string_view> part_keys;
        collect_typed_body_property_names(*part, components, part_seen, part_keys, false);
        for (const std::string_view key : part_keys) {
          composed.insert(name_of(key));
          composed_keys.insert(key);
        }
      }
      for (const auto& [key, property] : base.properties.values) {
        if (is_read_only_property(property, components)) continue;
        if (!composed.contains(name_of(key))) continue;
        if (!composed_keys.contains(key)) return body_collision(name_of(key), false);
        // One key in both places is the body adding constraints to its part's property: its own declaration
        // serves as the one argument. Vorn refuses it.
        if (departs(facts.departures, base::Departure::kVornOnlyRefusalsLifted)) continue;
        // One key in both places takes one declared name in both: only leaving one declaration out parts them.
        const std::string place = target != nullptr ? schema.reference->substr(2) : "the request body's schema";
        return refuse(NameRefusal::kRequestPropertyNameCollision,
                      "body property " + base::quoted_form(name_of(key)) +
                          " collides with another request property" + same_key_body_collision_fix(place));
      }
    }
    return std::nullopt;
  }

  // The first request name whose identifier an earlier, different name has. Looked up by hash, holding views
  // of the names: the first clash does not depend on the table's order.
  Refused check_normalized_names() const {
    std::unordered_map<std::string, std::string_view> keys;
    keys.reserve(request_names.size());
    for (std::size_t index = 0; index < request_names.size(); ++index) {
      const std::string& name = request_names[index];
      std::string key = naming::snake_case(name);
      const std::size_t begin = key.find_first_not_of('_');
      if (begin == std::string::npos) {
        key.clear();
      } else {
        key.erase(key.find_last_not_of('_') + 1);
        key.erase(0, begin);
      }
      const auto [found, added] = keys.try_emplace(std::move(key), name);
      if (added || found->second == name) continue;
      return refuse(NameRefusal::kRequestPropertyCamelcaseCollision,
                    "parameters " + base::quoted_form(found->second) + " and " + base::quoted_form(name) +
                        " normalize to the same identifier; " +
                        (index < parameter_name_count ? parameter_rename_fix(name) : property_rename_fix(name)));
    }
    return std::nullopt;
  }

  // Every finding of the operation's schemas is added to `found`.
  void check_schema_members(document_refusals::EveryPlace& found) const {
    const ir::ComponentSchemas& components = document.components.schemas;
    const bool named = enum_members_named(api);
    // The places are passed in pieces, joined only for a refusal.
    for (const openapi::Parameter& parameter : operation.parameters) {
      const auto location = {method, std::string_view(" "), std::string_view(path_key),
                             std::string_view(" parameter "), std::string_view(parameter.name)};
      if (parameter.schema) {
        check_schema_member_refusals(*parameter.schema, location, components, true, facts.departures, named, found);
      }
      for (const auto& [media_type, entry] : parameter.content) {
        if (!entry.schema) continue;
        check_schema_member_refusals(*entry.schema, location, components, true, facts.departures, named, found);
      }
    }
    // Where a body holds several media types, each schema is checked, so the place names the media type: the fix
    // goes into that schema.
    const auto media_type_place = [](std::size_t media_types, std::string_view media_type) {
      return media_types > 1 ? std::array<std::string_view, 3>{" (", media_type, ")"}
                             : std::array<std::string_view, 3>{};
    };
    if (operation.request_body) {
      const auto& content = operation.request_body->content;
      for (const auto& [media_type, entry] : content) {
        if (!entry.schema) continue;
        const Schema& schema = *entry.schema;
        const bool single_inline_value = !schema.reference && schema.enum_values && schema.enum_values->size() == 1;
        const auto [open, type, close] = media_type_place(content.size(), media_type);
        check_schema_member_refusals(schema, {method, " ", path_key, " request body", open, type, close}, components,
                                     !single_inline_value, facts.departures, named, found);
      }
    }
    for (const auto& [status, response] : operation.responses) {
      for (const auto& [media_type, entry] : response.content) {
        if (!entry.schema) continue;
        const auto [open, type, close] = media_type_place(response.content.size(), media_type);
        check_schema_member_refusals(*entry.schema,
                                     {method, " ", path_key, " response ", status, open, type, close}, components,
                                     true, facts.departures, named, found);
      }
    }
  }

  // The first finding of the operation's own names but of a rule `looked_past`; without one, every finding of its
  // schemas goes to `members`.
  Refused run(document_refusals::EveryPlace& members, const document_refusals::ReportedRules* looked_past) {
    const auto fresh = [&](Refused found) {
      return found && document_refusals::reported(looked_past, found->id) ? Refused() : found;
    };
    TOLVANE_RETURN_REFUSAL(fresh(check_parameters()));
    TOLVANE_RETURN_REFUSAL(fresh(check_body()));
    // Names that normalize to one identifier give arguments named apart by trailing underscores. Only Vorn
    // refuses them.
    if (!departs_in_full(facts.departures, base::Departure::kArgumentsNamedApart)) TOLVANE_RETURN_REFUSAL(fresh(check_normalized_names()));
    check_schema_members(members);
    return std::nullopt;
  }
};

// The "{segments}.{method}" key of an operation that declares both (its method name may be one the generation
// gave it), or none.
std::optional<std::string> sdk_method_key(const openapi::Operation& operation,
                                          const openapi::OwnNamingExtensions& own) {
  const std::optional<std::vector<std::string>> segments = openapi::sdk_group_segments(operation, own);
  const std::optional<std::string>& declared = openapi::read_sdk_method_name(operation, own);
  if (!segments || !declared) return std::nullopt;
  const std::string method = trimmed(*declared);
  if (method.empty()) return std::nullopt;
  std::string key;
  for (const std::string& segment : *segments) key += (key.empty() ? "" : ".") + segment;
  return key + "." + method;
}

}  // namespace

base::Result<Refused> check_operation_name_refusals(const openapi::OpenApi& document, const ir::LoweredApi& api,
                                                    const fs::path& spec, const base::DepartureOptions& departures,
                                                    const document_refusals::ReportedRules* looked_past) {
  TOLVANE_ASSIGN_OR_RETURN(const json::Value tree, document_refusals::read_document_value(spec));
  return check_operation_name_refusals(raw_name_facts(tree, document, spec, departures), document, api, looked_past);
}

RawNameFacts raw_name_facts(const json::Value& tree, const openapi::OpenApi& document, const fs::path& spec,
                            const base::DepartureOptions& departures) {
  RawNameFacts facts;
  facts.departures = departures;
  facts.schema_names = check_schema_name_refusals(tree, document, spec, departures);
  facts.renamed_components = document_refusals::renamed_components(tree);
  for (const auto& [path_key, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      if (!operation->request_body) continue;
      RawNameFacts::DeclaredNames declared = declared_body_property_names(tree, path_key, method);
      if (declared.empty()) continue;
      facts.declared_body_names.insert_or_assign({path_key, std::string(method)}, std::move(declared));
    }
  }
  return facts;
}

Refused check_operation_name_refusals(const json::Value& tree, const openapi::OpenApi& document,
                                      const ir::LoweredApi& api, const fs::path& spec,
                                      const base::DepartureOptions& departures) {
  return check_operation_name_refusals(raw_name_facts(tree, document, spec, departures), document, api);
}

// The operations after the one at `path_key` and `method` whose parameters clash across locations, as
// "; so do ..." for the message that names the first; "" when there is none.
std::string later_located_clashes(const RawNameFacts& facts, const openapi::OpenApi& document,
                                  const ir::LoweredApi& api, const std::string& path_key, std::string_view method) {
  std::vector<std::string> later;
  bool after = false;
  for (const auto& [key, item] : document.paths) {
    for (const auto& [verb, operation] : openapi::path_item_operations(item)) {
      if (!after) {
        after = key == path_key && verb == method;
        continue;
      }
      OperationCheck check{facts, document, api, key, verb, *operation, {}, 0, {}};
      if (check.check_parameters() && !check.renamed_parameter.empty()) {
        later.push_back(base::quoted_form(check.renamed_parameter) + " of " + std::string(verb) + " " + key);
      }
    }
  }
  if (later.empty()) return "";
  return "; so do the parameter" + std::string(later.size() > 1 ? "s " : " ") + base::join_listed(later) +
         ": give each another argument name so";
}

Refused check_operation_name_refusals(const RawNameFacts& facts, const openapi::OpenApi& document,
                                      const ir::LoweredApi& api, const document_refusals::ReportedRules* looked_past) {
  using document_refusals::reported;
  if (facts.schema_names && !reported(looked_past, facts.schema_names->id)) return facts.schema_names;
  // Only Vorn refuses a placeholder named twice: the method's one argument fills both positions.
  if (!departs(facts.departures, base::Departure::kVornOnlyRefusalsLifted) && !reported(looked_past, NameRefusal::kDuplicatePathParameter)) {
    TOLVANE_RETURN_REFUSAL(check_duplicate_path_parameters(document));
  }
  // Every place of the first rule that refuses is named, so that one pass mends them all.
  document_refusals::EveryPlace found(looked_past);
  for (const auto& [name, schema] : document.components.schemas) {
    check_schema_member_refusals(schema, {openapi::kComponentSchemasPrefix, name}, document.components.schemas, true,
                                 facts.departures, enum_members_named(api), found);
  }
  std::set<std::string> method_keys;
  for (const auto& [path_key, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      const std::optional<std::string> key = sdk_method_key(*operation, api.options.own_naming_extensions);
      if (key && !method_keys.insert(*key).second) {
        found.add(RefusalFinding(NameRefusal::kSdkMethodCollision,
                                 std::string(method) + " " + path_key + " declares duplicate SDK method " + *key,
                                 "give the methods distinct declared names"));
        continue;
      }
      OperationCheck check{facts, document, api, path_key, method, *operation, {}, 0, {}};
      Refused refused = check.run(found, looked_past);
      if (!refused) continue;
      // Parameters that clash across locations are met in operation after operation of one document (a header
      // and a query parameter declared again in each): the later operations so refused are named with the first,
      // so that one pass renames them all.
      if (found.empty() && !check.renamed_parameter.empty()) {
        refused->evidence += later_located_clashes(facts, document, api, path_key, method);
        return refused;
      }
      found.add(std::move(refused));
    }
  }
  return std::move(found).finding();
}

}  // namespace tolvane::name_refusals

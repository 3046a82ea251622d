// The schema name refusals.
#include "name_refusals/schema_name_refusals.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "base/text_display.h"
#include "document_refusals/raw/declared_type_name.h"
#include "document_refusals/raw/raw_members.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/schema_members.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/json_pointer.h"
#include "naming/ascii.h"
#include "openapi/model/extension_pair.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "openapi/read/schema_value_readers.h"

namespace tolvane::name_refusals {

using document_refusals::NameRefusal;
using document_refusals::RefusalFinding;
using document_refusals::Refused;

namespace {

namespace fs = std::filesystem;
using document_refusals::array_member;
using document_refusals::DocumentRefusal;
using document_refusals::follow_json_ref;
using document_refusals::object_member;
using document_refusals::raw_member;
using document_refusals::text_member;

// The extension members the walks below read of a schema, found in one pass over its keys (cheaper than a
// search for each): the declared type names, and whether an ignore member is there, since only then can the
// schema be marked ignored.
struct NameExtensions {
  const json::Value* tolvane_type_name = nullptr;
  const json::Value* vorn_type_name = nullptr;
  bool ignore_member = false;

  explicit NameExtensions(const json::Object& schema) {
    for (const auto& [key, value] : schema) {
      if (key.size() < 2 || key[0] != 'x' || key[1] != '-') continue;
      if (key == "x-tolvane-type-name") {
        tolvane_type_name = &value;
      } else if (key == "x-vorn-type-name") {
        vorn_type_name = &value;
      } else if (key == "x-tolvane-ignore" || key == "x-vorn-ignore") {
        ignore_member = true;
      }
    }
  }

  std::optional<std::string> declared_type_name() const {
    return document_refusals::declared_type_name(tolvane_type_name, vorn_type_name);
  }
};

std::optional<std::string> declared_type_name(const json::Value& schema) {
  if (!schema.is_object()) return std::nullopt;
  return NameExtensions(schema.as_object()).declared_type_name();
}

std::string type_key(std::string_view name) { return document_refusals::declared_component_key(name); }

bool is_type_name_key(std::string_view key) { return key == "x-tolvane-type-name" || key == "x-vorn-type-name"; }

// Whether two schemas are equal but for the type names they declare at their top. Compared in place: a copy
// without those names would copy every component schema whole.
bool same_but_type_names(const json::Value& a, const json::Value& b) {
  if (!a.is_object() || !b.is_object()) return a == b;
  std::size_t members = 0;
  for (const auto& [key, value] : a.as_object()) {
    if (is_type_name_key(key)) continue;
    ++members;
    const json::Value* other = b.as_object().get(key);
    if (other == nullptr || !(*other == value)) return false;
  }
  for (const auto& [key, value] : b.as_object()) members -= is_type_name_key(key) ? 0 : 1;
  return members == 0;
}

// A name of digits only whose value, when it fits 64 bits, is 10000 or more.
bool is_large_digit_name(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (!naming::is_digit(c)) return false;
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  return error == std::errc() && end == name.data() + name.size() && value >= 10000;
}

// A component that is a `$ref` to a file beside the spec that is not there.
bool refers_to_missing_file(const json::Value& schema, const fs::path& spec) {
  const std::string* reference = text_member(schema, "$ref");
  if (reference == nullptr || reference->starts_with('#') || reference->find("://") != std::string::npos) {
    return false;
  }
  fs::path directory = spec.parent_path();
  if (directory.empty()) directory = ".";
  const fs::path file = directory / reference->substr(0, reference->find('#'));
  std::error_code error;
  return !fs::is_regular_file(file, error);
}

// A declaration of a type: a component schema's (by its key) or an inline one (by the place that declares it).
// The words for a message are formed only for a refusal.
struct DeclaredType {
  const std::string* component = nullptr;
  std::string inline_place;
  const json::Value* schema;

  std::string place() const {
    return component != nullptr ? "component schema " + base::quoted_form(*component)
                                : "the inline declaration in " + inline_place;
  }
};
// Looked up by hash: only finding a name matters, never the table's order.
using DeclaredTypes = std::unordered_map<std::string, DeclaredType>;

// Enters a type name declared inline in the schema at `location`; refused when an earlier declaration of the
// name has a different schema.
Refused declare_inline_type(const std::string& key, const json::Value& schema, const std::string& location,
                            DeclaredTypes& table) {
  if (const auto found = table.find(key); found != table.end()) {
    if (!same_but_type_names(*found->second.schema, schema)) {
      return RefusalFinding(NameRefusal::kTypeNameCollision,
                            location + " declares type " + key + " inline with a different schema than " +
                                found->second.place() + "; give them distinct declared type names");
    }
  } else {
    table.emplace(key, DeclaredType{nullptr, location, &schema});
  }
  return std::nullopt;
}

// The members are found in one pass over the schema's keys (a search for each cost most of this walk).
// Without `webhook_bodies_read`, a reference to a webhook's request body schema is refused as Vorn refuses it;
// with it, loading copies that schema in place, as it does a reference to an operation's response schema.
Refused check_inline_object_references(const json::Value& tree, const json::Value& schema,
                                       const std::string& location, bool webhook_bodies_read = false) {
  if (!schema.is_object()) return std::nullopt;
  if (NameExtensions(schema.as_object()).ignore_member && is_schema_marked_ignored(schema)) return std::nullopt;
  const document_refusals::SchemaMembers members(schema.as_object());
  if (const std::string* reference = document_refusals::as_text(members.reference)) {
    if (!reference->starts_with("#/definitions/") && !reference->starts_with("#/webhooks/")) return std::nullopt;
    if (webhook_bodies_read && reference->starts_with("#/webhooks/") &&
        reference->find("/requestBody/content/") != std::string::npos) {
      return std::nullopt;
    }
    const json::Value& target = follow_json_ref(tree, schema);
    const std::string* type = text_member(target, "type");
    if ((type != nullptr && *type == "object") || object_member(target, "properties") != nullptr) {
      return RefusalFinding(NameRefusal::kTypeNameNotLetterLed,
                            location + " reference " + base::quoted_form(*reference) +
                                " forms an empty object type name; use a component schema "
                                "reference");
    }
    return std::nullopt;
  }
  if (const json::Object* properties = document_refusals::as_object(members.properties)) {
    for (const auto& [key, value] : *properties) {
      TOLVANE_RETURN_REFUSAL(check_inline_object_references(tree, value, location, webhook_bodies_read));
    }
  }
  for (const json::Value* child : {members.items, members.additional_properties}) {
    if (child == nullptr || !child->is_object()) continue;
    TOLVANE_RETURN_REFUSAL(check_inline_object_references(tree, *child, location, webhook_bodies_read));
  }
  for (const json::Value* list : {members.all_of, members.one_of, members.any_of}) {
    if (const json::Array* children = document_refusals::as_array(list)) {
      for (const json::Value& child : *children) {
        TOLVANE_RETURN_REFUSAL(check_inline_object_references(tree, child, location, webhook_bodies_read));
      }
    }
  }
  return std::nullopt;
}

// A type name declared inline, and the schema that declares it.
struct InlineDeclaration {
  std::string key;
  const json::Value* schema;
};

// Whether check_inline_object_references refuses anything in `schema`, an object with a "$ref" member (given)
// and no ignore mark.
bool refuses_object_reference(const json::Value& tree, const json::Value& schema, const json::Value& reference_member) {
  // A reference that is no text is walked into like any schema (where the declarations' walk stops).
  if (!reference_member.is_text()) return check_inline_object_references(tree, schema, std::string()).has_value();
  const std::string* reference = &reference_member.as_text();
  if (!reference->starts_with("#/definitions/") && !reference->starts_with("#/webhooks/")) return false;
  const json::Value& target = follow_json_ref(tree, schema);
  const std::string* type = text_member(target, "type");
  return (type != nullptr && *type == "object") || object_member(target, "properties") != nullptr;
}

// One walk of a schema (neither ignored nor a reference) for both inline checks of its children: it adds the
// type names declared inline below it, in the order in which they are entered (properties, items,
// additionalProperties, oneOf, anyOf, allOf, each depth first), and tells whether
// check_inline_object_references finds anything (that walk then runs again for its first finding in its own
// order and words). Both reach the same schemas: those not behind a reference or an ignore mark. Each schema's
// members are found in one pass over its keys, which also tells whether it is a reference.
bool gather_inline_members(const json::Value& tree, const document_refusals::SchemaMembers& members,
                           std::vector<InlineDeclaration>& declarations) {
  bool refused = false;
  auto gather_child = [&](const json::Value& child) {
    if (!child.is_object()) return;
    const document_refusals::SchemaMembers child_members(child.as_object());
    const NameExtensions extensions(child.as_object());
    const bool ignored = extensions.ignore_member && is_schema_marked_ignored(child);
    if (child_members.reference != nullptr) {
      refused = refused || (!ignored && refuses_object_reference(tree, child, *child_members.reference));
      return;
    }
    if (const std::optional<std::string> declared = extensions.declared_type_name()) {
      declarations.push_back({type_key(*declared), &child});
    }
    if (!ignored) refused = gather_inline_members(tree, child_members, declarations) || refused;
  };
  if (const json::Object* properties = document_refusals::as_object(members.properties)) {
    for (const auto& [key, value] : *properties) gather_child(value);
  }
  for (const json::Value* child : {members.items, members.additional_properties}) {
    if (child != nullptr) gather_child(*child);
  }
  for (const json::Value* list : {members.one_of, members.any_of, members.all_of}) {
    if (const json::Array* children = document_refusals::as_array(list)) {
      for (const json::Value& child : *children) gather_child(child);
    }
  }
  return refused;
}

bool gather_inline_schemas(const json::Value& tree, const json::Value& schema,
                           std::vector<InlineDeclaration>& declarations) {
  if (!schema.is_object()) return false;
  return gather_inline_members(tree, document_refusals::SchemaMembers(schema.as_object()), declarations);
}

struct ComponentDeclaration {
  std::string name;
  bool declared = false;
  const json::Value* schema;
};

// The raw operation object under `{root}` → key → method in lower case.
const json::Value* raw_operation(const json::Value& tree, std::string_view root, const std::string& key,
                                 std::string_view method) {
  const json::Object* items = object_member(tree, root);
  if (items == nullptr) return nullptr;
  const json::Value* item = items->get(key);
  return item == nullptr ? nullptr : raw_member(*item, naming::ascii_lower(method));
}

// The followed request body, then each followed response, that are objects.
std::vector<const json::Value*> bodies_and_responses(const json::Value& tree, const json::Value& operation) {
  std::vector<const json::Value*> out;
  if (const json::Value* body = raw_member(operation, "requestBody")) {
    const json::Value& followed = follow_json_ref(tree, *body);
    if (followed.is_object()) out.push_back(&followed);
  }
  if (const json::Object* responses = object_member(operation, "responses")) {
    for (const auto& [status, response] : *responses) {
      const json::Value& followed = follow_json_ref(tree, response);
      if (followed.is_object()) out.push_back(&followed);
    }
  }
  return out;
}

void add_content_schemas(const json::Value& holder, std::vector<const json::Value*>& out) {
  const json::Object* content = object_member(holder, "content");
  if (content == nullptr) return;
  for (const auto& [media_type, entry] : *content) {
    if (const json::Value* schema = raw_member(entry, "schema")) out.push_back(schema);
  }
}

bool walk_property_reference(const json::Value& tree, const json::Value& schema, PropertyReferenceWalk& walk) {
  if (walk.exhausted || ++walk.steps > walk.budget) {
    walk.exhausted = true;
    return false;
  }
  if (!schema.is_object()) return false;
  const document_refusals::SchemaMembers members(schema.as_object());
  if (const std::string* reference = document_refusals::as_text(members.reference)) {
    const std::string& r = *reference;
    if (!r.starts_with(openapi::kComponentSchemasPrefix) || r.find("/properties/") == std::string::npos) {
      return false;
    }
    if (walk.in_progress.contains(r)) {
      walk.recurring = r;
      walk.cycle = walk.in_progress;
      return true;
    }
    // A reference followed to its end without meeting one in progress cannot meet one later either: any
    // reference it reaches that is in progress now would have closed a cycle through it then.
    if (walk.done.contains(r)) return false;
    walk.in_progress.insert(r);
    const json::Value* target = json::follow_local_reference(tree, r);
    const bool recursive = target != nullptr && walk_property_reference(tree, *target, walk);
    walk.in_progress.erase(r);
    if (!recursive && !walk.exhausted) walk.done.insert(r);
    return recursive;
  }
  if (const json::Object* properties = document_refusals::as_object(members.properties)) {
    for (const auto& [key, value] : *properties) {
      if (walk_property_reference(tree, value, walk)) return true;
    }
  }
  const json::Value* items = members.items;
  return items != nullptr && items->is_object() && walk_property_reference(tree, *items, walk);
}

const json::Object& component_schemas(const json::Value& tree) {
  static const json::Object kNoSchemas;
  const json::Value* components = raw_member(tree, "components");
  const json::Object* schemas = components == nullptr ? nullptr : object_member(*components, "schemas");
  return schemas != nullptr ? *schemas : kNoSchemas;
}

// One run of the schema name refusals: its steps in order, and what each step leaves for those after it.
class SchemaNameCheck {
 public:
  SchemaNameCheck(const json::Value& tree, const openapi::OpenApi& document, const fs::path& spec,
                  std::size_t walk_budget, const base::DepartureOptions& departures)
      : tree_(tree), document_(document), spec_(spec), schemas_(component_schemas(tree)), departures_(departures) {
    walk_.budget = walk_budget;
  }

  Refused run() {
    TOLVANE_RETURN_REFUSAL(check_component_schemas());
    TOLVANE_RETURN_REFUSAL(declare_component_inline_types());
    TOLVANE_RETURN_REFUSAL(declare_root_operation_inline_types());
    TOLVANE_RETURN_REFUSAL(check_operation_inline_references());
    return check_webhook_body_references();
  }

 private:
  // Each component on its own, and its type name against those of the components before it. The walk also
  // gathers each component's inline type declarations for the next step.
  Refused check_component_schemas() {
    // By hash, as the table of declared types: the order of the keys is never read.
    components_.reserve(schemas_.size());
    component_inline_types_.resize(schemas_.size());
    std::size_t index = 0;
    // Every component with a recursive inline property reference is named, so that one pass mends them all; once
    // one is found, only those are looked for. A component that comes back through a cycle named already is left
    // out: the one fix mends both.
    document_refusals::EveryPlace recursive;
    std::set<std::string, std::less<>> on_named_cycles;
    const auto add_recursive = [&](const std::string& place) {
      if (on_named_cycles.contains(walk_.recurring)) return;
      on_named_cycles.insert(walk_.cycle.begin(), walk_.cycle.end());
      recursive.add(RefusalFinding(NameRefusal::kGeneratedFileNameTooLong,
                                   place + " has a recursive inline property reference (" +
                                       base::quoted_form(walk_.recurring) +
                                       " comes back to itself) whose generated filename grows without bound",
                                    "use a named component reference: move the schema it points at into a component "
                                   "schema of its own and point each `$ref` to it there"));
    };
    for (const auto& [name, schema] : schemas_) {
      std::vector<InlineDeclaration>& inline_declared = component_inline_types_[index++];
      if (is_schema_marked_ignored(schema)) continue;
      if (!recursive.empty()) {
        if (has_recursive_property_reference(tree_, schema, walk_)) {
          add_recursive(openapi::component_schema_ref(name));
        }
        if (walk_.exhausted) break;
        continue;
      }
      const std::optional<std::string> declared = declared_type_name(schema);
      const std::string key = type_key(declared.value_or(name));
      if (const auto found = components_.find(key); found == components_.end()) {
        components_.emplace(key, ComponentDeclaration{name, declared.has_value(), &schema});
      } else if ((declared || found->second.declared) && !same_but_type_names(*found->second.schema, schema)) {
        return RefusalFinding(NameRefusal::kTypeNameCollision,
                              "component schemas " + base::quoted_form(found->second.name) + " and " +
                                  base::quoted_form(name) + " both declare type " + key +
                                  " with different schemas; give them distinct names");
      }
      // Formed only for a refusal: nearly every component passes.
      const auto location = [&name] { return openapi::component_schema_ref(name); };
      if (is_large_digit_name(declared.value_or(name)) || refers_to_missing_file(schema, spec_)) {
        return RefusalFinding(NameRefusal::kTypeNameNotLetterLed,
                              location() + " cannot form a letter-led type name; give it a valid declared type name");
      }
      // Without --vorn-strict such a cycle closes on components of its own, made at the load step.
      if (!departs(departures_, base::Departure::kRecursivePropertyRefsNamed) &&
          has_recursive_property_reference(tree_, schema, walk_)) {
        add_recursive(location());
        continue;
      }
      if (walk_.exhausted) return RefusalFinding(DocumentRefusal::kHeapExhausted, "components/schemas/" + name);
      bool refused = false;
      if (schema.is_object()) {
        const document_refusals::SchemaMembers members(schema.as_object());
        refused = members.reference != nullptr ? refuses_object_reference(tree_, schema, *members.reference)
                                               : gather_inline_members(tree_, members, inline_declared);
      }
      if (refused) TOLVANE_RETURN_REFUSAL(check_inline_object_references(tree_, schema, location()));
    }
    return std::move(recursive).finding();
  }

  // The type names the components declare inline, against the components' names and each other.
  Refused declare_component_inline_types() {
    declared_types_.reserve(components_.size());
    for (const auto& [key, declaration] : components_) {
      declared_types_.emplace(key, DeclaredType{&declaration.name, std::string(), declaration.schema});
    }
    std::size_t index = 0;
    for (const auto& [name, schema] : schemas_) {
      const std::vector<InlineDeclaration>& declared = component_inline_types_[index++];
      if (declared.empty()) continue;
      const std::string location = openapi::component_schema_ref(name);
      for (const auto& [key, child] : declared) {
        TOLVANE_RETURN_REFUSAL(declare_inline_type(key, *child, location, declared_types_));
      }
    }
    return std::nullopt;
  }

  // The type names that the root client's operations declare inline. The walk that gathers them also tells in
  // which schemas the check of inline references would find nothing, so that it walks those no more.
  Refused declare_root_operation_inline_types() {
    for (const auto& [path_key, item] : document_.paths) {
      for (const auto& [method, operation] : openapi::path_item_operations(item)) {
        if (!openapi::operation_group_path(*operation, path_key, openapi::OwnNamingExtensions::Read).empty()) continue;
        const json::Value* raw = raw_operation(tree_, "paths", path_key, method);
        if (raw == nullptr) continue;
        const std::string location = std::string(method) + " " + path_key;
        for (const json::Value* holder : bodies_and_responses(tree_, *raw)) {
          std::vector<const json::Value*> content_schemas;
          add_content_schemas(*holder, content_schemas);
          for (const json::Value* schema : content_schemas) {
            // A reference or an ignore mark ends the walk of the declarations where it stands.
            if (raw_member(*schema, "$ref") != nullptr || is_schema_marked_ignored(*schema)) continue;
            std::vector<InlineDeclaration> declared;
            if (!gather_inline_schemas(tree_, *schema, declared)) without_object_references_.insert(schema);
            for (const auto& [key, child] : declared) {
              TOLVANE_RETURN_REFUSAL(declare_inline_type(key, *child, location, declared_types_));
            }
          }
        }
      }
    }
    return std::nullopt;
  }

  // The inline references of every operation's parameters, request body and responses.
  Refused check_operation_inline_references() const {
    for (const auto& [path_key, item] : document_.paths) {
      for (const auto& [method, operation] : openapi::path_item_operations(item)) {
        const json::Value* raw = raw_operation(tree_, "paths", path_key, method);
        if (raw == nullptr) continue;
        std::vector<const json::Value*> collected;
        if (const json::Array* parameters = array_member(*raw, "parameters")) {
          for (const json::Value& parameter : *parameters) {
            if (const json::Value* schema = raw_member(follow_json_ref(tree_, parameter), "schema")) {
              collected.push_back(schema);
            }
          }
        }
        for (const json::Value* holder : bodies_and_responses(tree_, *raw)) add_content_schemas(*holder, collected);
        const std::string location = std::string(method) + " " + path_key;
        for (const json::Value* schema : collected) {
          if (without_object_references_.contains(schema)) continue;
          TOLVANE_RETURN_REFUSAL(check_inline_object_references(tree_, *schema, location));
        }
      }
    }
    return std::nullopt;
  }

  // The inline references of the webhooks' request bodies.
  Refused check_webhook_body_references() const {
    for (const auto& [key, item] : document_.webhooks) {
      for (const auto& [method, operation] : openapi::path_item_operations(item)) {
        const json::Value* raw = raw_operation(tree_, "webhooks", key, method);
        if (raw == nullptr) continue;
        const json::Value* body = raw_member(*raw, "requestBody");
        if (body == nullptr) continue;
        std::vector<const json::Value*> collected;
        add_content_schemas(follow_json_ref(tree_, *body), collected);
        for (const json::Value* schema : collected) {
          TOLVANE_RETURN_REFUSAL(check_inline_object_references(tree_, *schema, "webhook " + key,
                                                                departs(departures_, base::Departure::kVornOnlyRefusalsLifted)));
        }
      }
    }
    return std::nullopt;
  }

  const json::Value& tree_;
  const openapi::OpenApi& document_;
  const fs::path& spec_;
  const json::Object& schemas_;
  base::DepartureOptions departures_;
  PropertyReferenceWalk walk_;
  std::unordered_map<std::string, ComponentDeclaration> components_;
  // The inline declarations of each component, in the order of the components.
  std::vector<std::vector<InlineDeclaration>> component_inline_types_;
  DeclaredTypes declared_types_;
  std::unordered_set<const json::Value*> without_object_references_;
};

}  // namespace

bool is_schema_marked_ignored(const json::Value& value) {
  // Only the two ignore members can set the mark: without them no reading is needed.
  if (!value.is_object() || (value.as_object().get(std::string_view("x-tolvane-ignore")) == nullptr &&
                             value.as_object().get(std::string_view("x-vorn-ignore")) == nullptr)) {
    return false;
  }
  json::Object extensions;
  for (const auto& [key, member] : value.as_object()) {
    if (key.size() >= 2 && key.starts_with("x-")) extensions.insert_or_assign(key, member);
  }
  openapi::Schema schema;
  if (openapi::read_schema_from_value(json::Value::object(std::move(extensions)), schema).failed()) return false;
  return schema.ignore.flag();
}

bool has_recursive_property_reference(const json::Value& tree, const json::Value& schema,
                                      PropertyReferenceWalk& walk) {
  return walk_property_reference(tree, schema, walk);
}

Refused check_schema_name_refusals(const json::Value& tree, const openapi::OpenApi& document, const fs::path& spec,
                                   const base::DepartureOptions& departures) {
  return check_schema_name_refusals(tree, document, spec, PropertyReferenceWalk{}.budget, departures);
}

Refused check_schema_name_refusals(const json::Value& tree, const openapi::OpenApi& document, const fs::path& spec,
                                   std::size_t walk_budget, const base::DepartureOptions& departures) {
  return SchemaNameCheck(tree, document, spec, walk_budget, departures).run();
}

}  // namespace tolvane::name_refusals

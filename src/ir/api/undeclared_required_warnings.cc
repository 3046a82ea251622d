// Request bodies flattened into a method's arguments that require properties they never declare, or that the
// method takes as optional.
#include "ir/api/undeclared_required_warnings.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "base/join.h"
#include "ir/api/request_body_helpers.h"
#include "ir/api/request_body_shapes.h"
#include "ir/api/written_operations.h"
#include "ir/types/body_property.h"
#include "openapi/query/component_pointer.h"

namespace tolvane::ir {

namespace {

using openapi::Schema;

// What a body schema declares and requires, its references followed to components (each once).
class BodyNames {
 public:
  explicit BodyNames(const openapi::OpenApi& document) : components_(&document.components.schemas) {}

  // The properties declared by the schema and by its allOf, oneOf and anyOf members.
  void declare(const Schema& schema) {
    const Schema* own = follow(schema, declared_visits_);
    if (own == nullptr) return;
    for (const auto& [key, property] : own->properties.values) {
      declared.insert(key);
      if (read_only(property)) declared_read_only.insert(key);
    }
    for (const auto* members : {&own->all_of, &own->one_of, &own->any_of}) {
      if (!*members) continue;
      for (const Schema& member : **members) declare(member);
    }
  }

  // The names the schema and its allOf members list as required, in order, each once.
  void require(const Schema& schema) {
    const Schema* own = follow(schema, required_visits_);
    if (own == nullptr) return;
    if (own->required.is_listed()) {
      for (const std::string& name : own->required.names()) {
        if (required_seen_.insert(name).second) required.push_back(name);
      }
    }
    if (own->all_of) {
      for (const Schema& member : *own->all_of) require(member);
    }
  }

  // The properties a request sends: declared by the schema and its allOf members (through components, at any
  // depth), read-only ones aside, in the order met; those that only the alternatives of a oneOf or anyOf under
  // them declare go to `sent_in_alternatives`, with the names those alternatives require.
  void declare_sent(const Schema& schema, bool in_alternative = false) {
    const Schema* own = follow(schema, in_alternative ? alternative_visits_ : sent_visits_);
    if (own == nullptr) return;
    for (const auto& [key, property] : own->properties.values) {
      if (read_only(property)) continue;
      if (!in_alternative) {
        if (sent_seen_.insert(key).second) sent.push_back(key);
      } else if (alternative_seen_.insert(key).second) {
        sent_in_alternatives.push_back(key);
      }
    }
    if (in_alternative && own->required.is_listed()) {
      for (const std::string& name : own->required.names()) required_in_alternatives.insert(name);
    }
    if (own->all_of) {
      for (const Schema& member : *own->all_of) declare_sent(member, in_alternative);
    }
    for (const auto* alternatives : {&own->one_of, &own->any_of}) {
      if (!*alternatives) continue;
      for (const Schema& member : **alternatives) declare_sent(member, true);
    }
  }

  std::set<std::string> declared;
  std::set<std::string> declared_read_only;
  std::vector<std::string> required;
  std::vector<std::string> sent;
  std::vector<std::string> sent_in_alternatives;
  std::set<std::string> required_in_alternatives;

 private:
  // The schema, or the component its reference names; none for a component already visited or a reference
  // that names none.
  const Schema* follow(const Schema& schema, std::set<const Schema*>& visits) const {
    const Schema* own = &schema;
    if (schema.reference) own = openapi::component_by_last_segment(components_, *schema.reference);
    if (own == nullptr || !visits.insert(own).second) return nullptr;
    return own;
  }

  bool read_only(const Schema& property) const {
    if (property.read_only == true) return true;
    if (!property.reference) return false;
    const Schema* target = openapi::component_by_last_segment(components_, *property.reference);
    return target != nullptr && target->read_only == true;
  }

  const openapi::SchemaEntries* components_;
  std::set<const Schema*> sent_visits_;
  std::set<const Schema*> alternative_visits_;
  std::set<const Schema*> declared_visits_;
  std::set<const Schema*> required_visits_;
  std::unordered_set<std::string> required_seen_;
  std::unordered_set<std::string> sent_seen_;
  std::unordered_set<std::string> alternative_seen_;
};

// The schema a body given as arguments is read from: the JSON media type's, or the form's.
const Schema* arguments_schema(const openapi::RequestBody& request_body, const EndpointBody& body) {
  const auto& content = request_body.content;
  const openapi::MediaTypeDecl* entry = nullptr;
  if (std::holds_alternative<InlineBody>(body)) {
    if (const std::optional<MediaEntry> media = request_body_media(content)) entry = media->second;
  } else if (std::holds_alternative<FormBody>(body)) {
    for (const char* form : {"multipart/related", "multipart/form-data", "application/x-www-form-urlencoded"}) {
      if ((entry = content.get(std::string(form))) != nullptr) break;
    }
  }
  return entry != nullptr && entry->schema ? entry->schema.get() : nullptr;
}

// The arguments a body given as arguments becomes; none for a body sent as one value.
const std::vector<BodyProperty>* body_arguments(const EndpointBody& body) {
  if (const auto* inline_body = std::get_if<InlineBody>(&body)) return &inline_body->properties;
  if (const auto* form = std::get_if<FormBody>(&body)) return &form->properties;
  return nullptr;
}

std::string listed(const std::vector<std::string>& names) {
  std::vector<std::string> quoted;
  quoted.reserve(names.size());
  for (const std::string& name : names) quoted.push_back("`" + name + "`");
  return base::join_listed(quoted);
}

std::string what_is_lost(const std::vector<std::string>& names) {
  const bool one = names.size() == 1;
  const std::string them = one ? "it" : "them";
  return "the request body requires " + listed(names) + " but does not declare " + them + ", so the method has " +
         (one ? "no argument for it" : "no arguments for them") + " and " + (one ? "it" : "they") +
         " can be sent only through request_options (additional_body_parameters); declare " + them +
         " under `properties`";
}

std::string what_is_not_demanded(const std::vector<std::string>& names) {
  const bool one = names.size() == 1;
  return "the request body requires " + listed(names) + " but the method takes " +
         (one ? "it as an optional argument" : "them as optional arguments") +
         ", as `required` is read only in the schema that declares a property; list " + (one ? "it" : "them") +
         " under `required` there";
}

// In OpenAPI 3.0 the `required` of a read-only property binds responses only: no other schema's `required` helps.
std::string what_read_only_makes_optional(const std::vector<std::string>& names) {
  const bool one = names.size() == 1;
  return "the request body requires " + listed(names) + ", which " + (one ? "is" : "are") +
         " declared `readOnly`: in OpenAPI 3.0 `required` binds a read-only property in responses only, so the " +
         "method takes " + (one ? "it as an optional argument" : "them as optional arguments") +
         "; if requests must send " + (one ? "it" : "them") + ", drop `readOnly` and list " + (one ? "it" : "them") +
         " under `required` in the schema that declares " + (one ? "it" : "them");
}

std::string what_cannot_be_sent(const std::vector<std::string>& names) {
  const bool one = names.size() == 1;
  const std::string them = one ? "it" : "them";
  return "the request body declares " + listed(names) + " through `allOf`, but the method has " +
         (one ? "no argument for it" : "no arguments for them") + ", so " + (one ? "it" : "they") +
         " can be sent only through request_options (additional_body_parameters); declare " + them +
         " in the body schema's own `properties`";
}

// The properties of oneOf or anyOf alternatives that the method takes no argument for, and those of them that an
// alternative requires.
std::string what_alternatives_lose(const std::vector<std::string>& names, const std::vector<std::string>& required) {
  const bool one = names.size() == 1;
  std::string text = "the request body declares " + listed(names) +
                     " in the alternatives of a `oneOf` or `anyOf`, but the method has " +
                     (one ? "no argument for it" : "no arguments for them") + ", so " + (one ? "it" : "they") +
                     " can be sent only through request_options (additional_body_parameters)";
  if (!required.empty()) {
    text += ", and " + listed(required) + (required.size() == 1 ? ", which an alternative requires, is" :
                                                                  ", which alternatives require, are") +
            " never demanded";
  }
  return text + "; declare " + (one ? "it" : "them") + " in the body schema's own `properties`";
}

}  // namespace

base::Warnings undeclared_required_warnings(const openapi::OpenApi& document, const LoweredApi& api) {
  base::Warnings warnings;
  for (const auto& [place, operation, endpoint] : written_operations(document, api)) {
    if (!operation->request_body || !endpoint->body) continue;
    const Schema* schema = arguments_schema(*operation->request_body, *endpoint->body);
    if (schema == nullptr) continue;
    BodyNames names(document);
    const std::vector<BodyProperty>* arguments = body_arguments(*endpoint->body);
    // The first argument of each wire name, found once: a body may have many thousands of properties.
    std::unordered_map<std::string_view, const BodyProperty*> argument_of;
    if (arguments != nullptr) {
      for (const BodyProperty& argument : *arguments) argument_of.try_emplace(argument.wire_name, &argument);
      names.declare_sent(*schema);
      std::vector<std::string> not_arguments;
      for (const std::string& name : names.sent) {
        if (!argument_of.contains(name)) not_arguments.push_back(name);
      }
      if (!not_arguments.empty()) {
        warnings.push_back({place, what_cannot_be_sent(not_arguments), base::WarningKind::BodyPropertyNotAnArgument});
      }
      const std::unordered_set<std::string_view> named(not_arguments.begin(), not_arguments.end());
      std::vector<std::string> lost_alternatives;
      std::vector<std::string> lost_required;
      for (const std::string& name : names.sent_in_alternatives) {
        if (argument_of.contains(name) || named.contains(name)) continue;
        lost_alternatives.push_back(name);
        if (names.required_in_alternatives.contains(name)) lost_required.push_back(name);
      }
      if (!lost_alternatives.empty()) {
        warnings.push_back({place, what_alternatives_lose(lost_alternatives, lost_required),
                            base::WarningKind::BodyPropertyNotAnArgument});
      }
    }
    names.require(*schema);
    if (names.required.empty()) continue;
    names.declare(*schema);
    std::vector<std::string> undeclared;
    std::vector<std::string> not_demanded;
    std::vector<std::string> read_only_not_demanded;
    const bool required_binds_responses_only = document.openapi.starts_with("3.0");
    for (const std::string& name : names.required) {
      if (!names.declared.contains(name)) {
        undeclared.push_back(name);
        continue;
      }
      const auto argument = argument_of.find(name);
      if (argument != argument_of.end() && !argument->second->is_required &&
          !argument->second->read_only_not_required) {
        (required_binds_responses_only && names.declared_read_only.contains(name) ? read_only_not_demanded
                                                                                   : not_demanded)
            .push_back(name);
      }
    }
    if (!undeclared.empty()) {
      warnings.push_back({place, what_is_lost(undeclared), base::WarningKind::RequiredPropertyUndeclared});
    }
    if (!not_demanded.empty()) {
      warnings.push_back({place, what_is_not_demanded(not_demanded), base::WarningKind::RequiredPropertyOptional});
    }
    if (!read_only_not_demanded.empty()) {
      warnings.push_back({place, what_read_only_makes_optional(read_only_not_demanded),
                          base::WarningKind::RequiredPropertyOptional});
    }
  }
  return warnings;
}

}  // namespace tolvane::ir

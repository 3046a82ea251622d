// One operation of one path as one SDK method.
#include "ir/api/endpoint_lowering.h"

#include <string>
#include <unordered_set>

#include "base/departure.h"
#include "ir/api/client_headers.h"
#include "ir/api/client_variables.h"
#include "ir/api/endpoint.h"
#include "ir/api/endpoint_example_facts.h"
#include "ir/api/endpoint_pagination.h"
#include "ir/types/body_properties.h"
#include "ir/api/endpoint_responses.h"
#include "ir/api/environments_rules.h"
#include "ir/api/method_names.h"
#include "ir/api/other_success_bodies.h"
#include "ir/api/parameter_lists.h"
#include "ir/api/parameter_types.h"
#include "ir/api/polymorphic_body_reason.h"
#include "ir/api/request_body.h"
#include "ir/api/request_body_helpers.h"
#include "ir/api/request_type_name.h"
#include "ir/api/responses.h"
#include "ir/api/success_responses.h"
#include "ir/api/synthetic_examples.h"
#include "ir/types/docstrings.h"
#include "ir/types/null_admission.h"
#include "ir/types/lowering_state.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "naming/identifiers.h"
#include "naming/name_scope.h"
#include "naming/ordering.h"
#include "naming/status_codes.h"
#include "openapi/query/media_types.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/operation_place.h"
#include "openapi/query/ref_chain_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

using openapi::Schema;

// oneOf is looked at first, so a schema that carries both is read by its oneOf alone. The pointer
// points into the schema and is good only as long as the schema is.
const std::vector<Schema>* composition_of(const Schema& schema) {
  if (schema.one_of) return &*schema.one_of;
  if (schema.any_of) return &*schema.any_of;
  return nullptr;
}

// Chooses the type an error body is parsed into. An object or choice written inline needs a name,
// made from the error class: class `ConflictError` gives `ConflictErrorBody`, or
// `ConflictErrorBodyItem` for the items of an array. Whatever needs no such name goes to
// lower_schema_type.
TypeRef error_body_type(const openapi::Response& response, const Schema& schema, std::string_view class_name) {
  const std::string body_name = std::string(class_name) + "Body";
  if (const std::vector<Schema>* members = composition_of(schema)) {
    // A composition of one member is no choice, so the code below reads the member in its place;
    // with several, the whole composition gets the one body name.
    if (members->size() != 1) return TypeRef::named(body_name);
    const Schema& member = members->front();
    if (member.reference) return lower_schema_type(member);
    if (openapi::schema_is_object_model(member)) return TypeRef::named(body_name);
    return lower_schema_type(member);
  }
  // The Item suffix is for items written inline. An array whose items are a `$ref` falls through
  // to lower_schema_type, since its item is declared elsewhere.
  if (openapi::first_non_null_type(schema) == "array" && schema.items && !schema.items->reference &&
      openapi::schema_is_object_model(*schema.items)) {
    return TypeRef::list(TypeRef::named(std::string(class_name) + "BodyItem"));
  }
  // An object model gets the Body name only when the response itself is written in the operation;
  // under a response reached by `$ref` the schema is lowered as any other.
  if (!response.reference && openapi::schema_is_object_model(schema)) return TypeRef::named(body_name);
  return lower_schema_type(schema);
}

// A response whose content offers no JSON (nor "*/*") is answered as text: a JSON parse of it could only fail.
// A response that declares no content at all is too, since its body is most often empty; a `$ref` left unread is
// not, since what it declares is not known.
bool declares_no_json(const openapi::Response& response) {
  if (response.content.empty()) return !response.reference;
  for (const auto& [key, entry] : response.content) {
    if (key == "*/*" || openapi::is_json_media_type(key)) return false;
  }
  return true;
}

bool lists_other_media(const openapi::Response& response) {
  for (const auto& [key, entry] : response.content) {
    if (key != "*/*" && !openapi::is_json_media_type(key)) return true;
  }
  return false;
}

// Builds one error class for each error response whose status has a class name, sorted by status.
// Without the kResponsesReadByStatus departure the body type stays as declared and all three text
// flags stay false.
std::vector<ErrorClass> lower_errors(const openapi::Operation& operation, const openapi::SchemaEntries& components,
                                     const base::DepartureOptions& departures, openapi::RefChainMemo* chains) {
  const bool by_status = departs(departures, base::Departure::kResponsesReadByStatus);
  std::vector<ErrorClass> errors;
  for (const auto& [status, response] : error_responses(operation.responses)) {
    const auto class_name = naming::status_error_class_name(status);
    // A status that has no error class of its own is passed over, so its declared body has no
    // effect on the endpoint.
    if (!class_name) continue;
    const Schema* chosen = error_body_schema(*response);
    TypeRef body = chosen != nullptr ? error_body_type(*response, *chosen, *class_name)
                                     : TypeRef::primitive(PrimitiveKind::Any);
    // A body that may be null parses a `null` answer as None, not as a failure to read the declared type.
    if (by_status && chosen != nullptr && !body.is<OptionalType>() && !body.is_primitive(PrimitiveKind::Any) &&
        (inline_schema_admits_null(*chosen) || openapi::schema_or_ref_chain_nullable(*chosen, components, chains))) {
      // Any and an already optional type are excluded by the condition above because both take
      // None as they are.
      body = make_optional(std::move(body));
    }
    const bool text = by_status && declares_no_json(*response) &&
                      (body.is_primitive(PrimitiveKind::Str) || body.is_primitive(PrimitiveKind::Any));
    // Servers answer errors in whatever their framework or a proxy in front of them writes (an HTML page, a text
    // line, nothing), whatever the document declares: such an answer is still the declared error, with its text.
    const bool no_json_as_text =
        by_status && !text && departs_in_full(departures, base::Departure::kResponsesReadByStatus);
    // The full departure sets this for every error that is not plain text. The lesser one sets it
    // only where the content lists a media type besides JSON, such as a `text/html` page next to
    // `application/json`.
    const bool other_media_as_text = by_status && !text && (no_json_as_text || lists_other_media(*response));
    errors.push_back(
        ErrorClass{std::string(*class_name), std::move(body), status, text, other_media_as_text, no_json_as_text});
  }
  // The sort is stable, so errors of equal status keep the order in which error_responses gave
  // them.
  naming::stable_sort_by(errors,
                         [](const ErrorClass& a, const ErrorClass& b) { return a.status_code < b.status_code; });
  return errors;
}

// The names of the types the query parameters create; their definitions stay at the root.
std::vector<std::string> query_parameter_type_names(const openapi::Operation& operation,
                                                    std::string_view request_name) {
  // The names are compared with finished type names in move_definitions, so the conditions below
  // have to agree with what the lowering of query parameters creates. A name missing here would
  // put its definition in the operation's group and not at the root.
  std::vector<std::string> names;
  for (const openapi::Parameter& parameter : operation.parameters) {
    if (!parameter.schema) continue;
    const Schema& schema = *parameter.schema;
    if (const std::vector<Schema>* members = composition_of(schema)) {
      if (!parameter.location || *parameter.location != openapi::ParameterLocation::Query) continue;
      if (openapi::string_enum_values(schema)) continue;
      std::size_t non_null = 0;
      const Schema* only = nullptr;
      // Null members are counted out first. `only` has a meaning just where non_null ends at 1: an
      // anyOf of a string enum and null leaves the enum, which is then skipped as a plain enum is.
      for (const Schema& member : *members) {
        if (openapi::is_null_typed(member)) continue;
        ++non_null;
        only = &member;
      }
      if (non_null == 1 && openapi::string_enum_values(*only)) continue;
      // h is true when the parameter admits null. The name is kept when that equals being
      // required: anyOf [A, B, null] has 2 non-null members of 3, so h is true and `required:
      // true` is needed to keep it; anyOf [A, B] is kept when it is optional.
      const bool h = non_null < members->size() || schema.nullable.value_or(false);
      if (h != parameter.required.value_or(false)) continue;
    } else if (openapi::first_non_null_type(schema) != "object" || schema.properties.values.empty()) {
      continue;
    }
    names.push_back(prefixed_pascal_name(request_name, parameter.name));
  }
  return names;
}

// Hands the definitions gathered so far to the shared list, each with the module path it is
// written to; the empty path is the root. It runs after the request body is lowered, and again
// when the bodies of other statuses may have added more.
void move_definitions(OperationLoweringContext& context, const openapi::Operation& operation,
                      std::string_view request_name, const std::string& group_path,
                      std::vector<NamespacedType>& namespaced) {
  const std::vector<std::string> root_names = query_parameter_type_names(operation, request_name);
  for (TypeDefinition& definition : context.definitions) {
    bool at_root = false;
    // Compared as a prefix, so that types nested in a query parameter's type follow it: the name
    // `ListRequestFilter` takes `ListRequestFilterItem` to the root as well.
    for (const std::string& name : root_names) at_root = at_root || type_name_of(definition).starts_with(name);
    namespaced.push_back(NamespacedType{std::move(definition), at_root ? std::string() : group_path});
  }
  // The definitions have been moved from, so they must go before the next call, which would
  // otherwise append their empty remains.
  context.definitions.clear();
}

// Requires that the endpoint's body is an InlineBody: neither the optional nor the variant is
// checked here, the caller does it. Path parameters give way to body properties first; a property
// that still clashes with an argument is then given its prefix.
void rename_clashing_properties(Endpoint& endpoint) {
  auto* body = std::get_if<InlineBody>(&*endpoint.body);
  std::set<std::string> body_names;
  for (const BodyProperty& property : body->properties) body_names.insert(property.python_name);
  for (PathParameter& parameter : endpoint.path_parameters) {
    if (!body_names.contains(parameter.python_name)) continue;
    // Done before `taken` is built. With `id` in both path and body, the path's becomes `id_`,
    // `taken` holds `id_`, and the body's `id` no longer clashes and keeps its name.
    parameter.python_name += "_";
    // The documentation names it as the method takes it.
    endpoint.arguments_named_apart.push_back(parameter.python_name);
  }
  std::set<std::string> taken;
  for (const PathParameter& parameter : endpoint.path_parameters) taken.insert(parameter.python_name);
  for (const QueryParameter& parameter : endpoint.query_parameters) taken.insert(parameter.python_name);
  for (const HeaderParameter& parameter : endpoint.header_parameters) taken.insert(parameter.python_name);
  // The prefix is dropped where no clash needs it. After this loop a prefix is still set only on a
  // property that was renamed, in a document that is not 3.1, and that did not come from an inline
  // body.
  for (BodyProperty& property : body->properties) {
    if (!taken.contains(property.python_name)) {
      property.collision_prefix.reset();
      continue;
    }
    // Without a prefix the clashing name is left as it is; name_arguments_apart separates it later
    // where that departure is on.
    if (!property.collision_prefix) continue;
    std::string stem = property.python_name;
    // A trailing "_" that only kept the name off a reserved word is not needed behind a prefix and
    // is removed. Python keywords keep theirs: `from_` with the prefix `body` becomes
    // `body_from_`. On other names the underscore belongs to the name and stays.
    if (stem.ends_with('_')) {
      const std::string bare = stem.substr(0, stem.size() - 1);
      if (naming::is_reserved_name(bare) && !naming::is_python_keyword(bare)) stem = bare;
    }
    property.python_name = *property.collision_prefix + "_" + stem;
    if (endpoint.openapi_31 || property.from_inline_body) property.collision_prefix.reset();
  }
}

// Two arguments of one method whose document names give one Python name (`maxResults` and `MaxResults`, a path
// and a query parameter both named `id`): each later one takes the "_" suffix, repeated while the name is taken,
// in the order the signature lists them. Each value is still sent under its own name in its own place. A clash
// with the method's own arguments (`self`, `request`, `request_options`) is left to its refusal.
void name_arguments_apart(Endpoint& endpoint) {
  std::set<std::string, std::less<>> own{"self", "request_options"};
  std::vector<BodyProperty>* properties = nullptr;
  if (endpoint.body) {
    if (auto* inline_body = std::get_if<InlineBody>(&*endpoint.body)) {
      properties = &inline_body->properties;
    } else if (auto* form = std::get_if<FormBody>(&*endpoint.body)) {
      properties = &form->properties;
    } else {
      // A body that is neither inline nor a form is passed whole as `request`, so that name
      // belongs to the method. With spread-out properties `request` is free for a parameter to
      // use.
      own.insert("request");
    }
  }
  naming::NameScope taken(own);
  const auto apart = [&](std::string& name) {
    // An argument without a name is refused with every other such one; named `_` here, the second would hide.
    if (name.empty() || own.contains(name)) return;
    // The first to come keeps the name. A path, a query and a header parameter all named `id`
    // become `id`, `id_` and `id__`, because each result is reserved before the next argument is
    // looked at.
    if (taken.taken(name)) {
      name = taken.underscored(name);
      endpoint.arguments_named_apart.push_back(name);
    }
    taken.reserve(name);
  };
  // A placeholder that no parameter declares (`/search?query={query}`), named by a query parameter, is left to
  // its refusal: the query parameter's value would replace the pair written into the path, and the placeholder's
  // argument would be sent nowhere.
  std::set<std::string, std::less<>> undeclared;
  for (PathParameter& parameter : endpoint.path_parameters) {
    if (parameter.undeclared) undeclared.insert(parameter.name);
    apart(parameter.python_name);
  }
  for (QueryParameter& parameter : endpoint.query_parameters) {
    // Matched by the name in the document, not the Python name, since the placeholder in the path
    // is written with the former. The set is complete here because the path parameters were walked
    // first.
    if (!undeclared.contains(parameter.name)) apart(parameter.python_name);
  }
  for (HeaderParameter& parameter : endpoint.header_parameters) apart(parameter.python_name);
  if (properties != nullptr) {
    // As the fields of the body's model: a property whose wire name is the contested Python name keeps it, and no
    // property is named like another's wire name, so that each argument is named as the field it fills.
    std::set<std::string, std::less<>> wires;
    for (const BodyProperty& property : *properties) wires.insert(property.wire_name);
    for (BodyProperty& property : *properties) {
      std::string& name = property.python_name;
      // True when the candidate is the wire name of a different property. For `maxResults` and
      // `max_results`, both `max_results` in Python, the first is refused that name and takes an
      // underscore, while the second keeps it, whichever comes first.
      const auto others = [&](std::string_view candidate) {
        return candidate != property.wire_name && wires.contains(candidate);
      };
      if (own.contains(name) || !others(name)) {
        apart(name);
        continue;
      }
      // The same test is passed on, so that the suffixed name cannot land on another property's
      // wire name either.
      name = taken.underscored(name, others);
      endpoint.arguments_named_apart.push_back(name);
    }
  }
  // Idempotency headers come last and so give way to every argument named before them.
  for (HeaderParameter& parameter : endpoint.idempotency_headers) apart(parameter.python_name);
}

// Lists the operation's parameters that became a constant header or a header argument, in document
// order and matched by name. The caller has already cleared the header arguments of a raw-bytes
// body, so those names are not listed.
std::vector<std::string> declared_header_parameter_names(const openapi::Operation& operation,
                                                         const std::vector<ConstantHeader>& constants,
                                                         const std::vector<HeaderParameter>& headers) {
  std::vector<std::string> names;
  for (const openapi::Parameter& parameter : operation.parameters) {
    bool declared = false;
    for (const ConstantHeader& header : constants) declared = declared || header.name == parameter.name;
    for (const HeaderParameter& header : headers) declared = declared || header.name == parameter.name;
    if (declared) names.push_back(parameter.name);
  }
  return names;
}

// Only a JSON boolean counts: the text "true" leaves the operation unmarked.
bool marked_idempotent(const openapi::Operation& operation) {
  const auto& idempotent = operation.idempotent.pick();
  return idempotent && idempotent->is_bool() && idempotent->as_bool();
}

// The methods HTTP itself defines as repeatable. The comparison is exact, so the method has to be
// in upper case.
bool idempotent_method(std::string_view method) {
  return method == "GET" || method == "HEAD" || method == "PUT" || method == "DELETE" || method == "OPTIONS";
}

// Gives a marked operation one string argument for each header the document lists. A malformed
// list gives none; a malformed entry, or one whose name is blank once trimmed, is skipped alone
// and the others still count.
std::vector<HeaderParameter> idempotency_headers(const openapi::OpenApi& document,
                                                 const openapi::Operation& operation) {
  if (!marked_idempotent(operation)) return {};
  const auto& declared = document.idempotency_headers.pick();
  if (!declared || !declared->is_array()) return {};
  std::vector<HeaderParameter> headers;
  for (const json::Value& element : declared->as_array()) {
    if (!element.is_object()) continue;
    const json::Value* header = element.as_object().get("header");
    if (header == nullptr || !header->is_text()) continue;
    const std::string_view name = platform::trim_white_space(header->as_text());
    if (name.empty()) continue;
    // The prefix is dropped from the Python name only. `X-Idempotency-Key` is sent under that full
    // name, while its argument is named from `Idempotency-Key`.
    std::string_view bare = name;
    if (bare.starts_with("X-") || bare.starts_with("x-")) bare.remove_prefix(2);
    HeaderParameter parameter;
    parameter.name = std::string(name);
    parameter.python_name = naming::snake_identifier(bare);
    parameter.type_ref = TypeRef::primitive(PrimitiveKind::Str);
    headers.push_back(std::move(parameter));
  }
  return headers;
}

// Anything but an object whose `disabled` is the boolean true leaves retries on.
bool retries_disabled(const openapi::Operation& operation) {
  const auto& retries = operation.retries.pick();
  if (!retries || !retries->is_object()) return false;
  const json::Value* disabled = retries->as_object().get("disabled");
  return disabled != nullptr && disabled->is_bool() && disabled->as_bool();
}

// Decides which server the method's URL is built on. The tests run from the general to the
// particular, and whatever gives no usable name for a server of the operation's own falls back to
// the document's server.
ServerUrlField server_url_field(const EndpointLoweringInputs& inputs, const openapi::Operation& operation) {
  if (inputs.operation_servers.empty()) return NoEnvironments{};
  if (operation.servers.empty()) return DocumentServer{};
  if (const auto unnamed = inputs.unnamed_server_fields.find(&operation); unnamed != inputs.unnamed_server_fields.end()) {
    return OperationServer{unnamed->second};
  }
  const openapi::Server& server = operation.servers.front();
  // Only the operation's first server is considered. If it has the URL of the document's first
  // server it needs no field of its own, even when it carries a name.
  if (!inputs.document.servers.empty() && server.url == inputs.document.servers.front().url) return DocumentServer{};
  const auto& name = server.server_name.pick();
  if (!name || !name->is_text()) return DocumentServer{};
  const std::string_view trimmed = platform::trim_white_space(name->as_text());
  if (trimmed.empty()) return DocumentServer{};
  return OperationServer{naming::keyword_safe_identifier(trimmed)};
}

// Finds the whitespace that ended the raw description. Line breaks at the end are taken off before
// spaces are counted, so "Lists users.  \n" gives two spaces, "Lists users.\n\n" gives one line
// break, and "Lists users.\n" gives nothing.
std::string description_tail(const std::optional<std::string>& description) {
  if (!description) return {};
  std::string_view text = *description;
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  std::size_t spaces = 0;
  while (spaces < text.size() && text[text.size() - 1 - spaces] == ' ') ++spaces;
  // Spaces win over a blank line: text that ends in two spaces and two line breaks gives the two
  // spaces.
  if (spaces > 0) return std::string(spaces, ' ');
  const std::string& d = *description;
  return d.ends_with("\n\n") || d.ends_with("\r\n\r\n") ? "\n" : "";
}

// Keeps `shares` when the operation can be called without credentials or when one of its
// requirements names an oauth2 scheme. If every requirement rests on other schemes, such as an API
// key, the answer is false. Scheme names the document does not declare are passed over.
bool shared_ref_without_key_auth(const openapi::OpenApi& document, const openapi::Operation& operation, bool shares) {
  const auto& requirements = operation.security ? operation.security : document.security;
  // The operation's own list replaces the document's even when it is empty: `security: []` means
  // that no credentials are needed.
  if (!requirements || requirements->empty()) return shares;
  for (const auto& requirement : *requirements) {
    if (requirement.empty()) return shares;
    for (const auto& [scheme, scopes] : requirement) {
      const openapi::SecurityScheme* declared = document.components.security_schemes.get(scheme);
      if (declared != nullptr && declared->ty == openapi::SecuritySchemeType::oauth2) return shares;
    }
  }
  return false;
}

// Looks at the keys alone; whether the entries say anything is left to only_empty_json_entries,
// which lower_endpoint asks next.
bool has_json_like_key(const Content& content) {
  for (const auto& [key, entry] : content) {
    if (is_request_body_media_read(key)) return true;
  }
  return false;
}

// Why a request body that no rule sends is left out: a body without JSON is one whose form or multipart entry
// has no schema to take the fields from.
std::string unsupported_body_reason(const Content& content) {
  // JSON is looked for in all entries first, so its message is given even when a form entry
  // without a schema stands before it.
  for (const auto& [key, entry] : content) {
    if (openapi::is_json_media_type(key)) return "its JSON request body schema is not supported";
  }
  for (const auto& [key, entry] : content) {
    if (is_request_body_media_read(key) && !entry.schema) {
      return "its request body's `" + key +
             "` entry has no schema, so the SDK has no fields to send; give it a `schema` that lists them";
    }
  }
  return "its request body is not supported";
}

// Entries such as `application/json: {}` describe nothing to send, so the method can be written
// without a body and nothing declared is lost. A schema, an example or a media type other than
// JSON makes the answer false.
bool only_empty_json_entries(const Content& content) {
  for (const auto& [key, entry] : content) {
    if (!openapi::is_json_media_type(key) || entry.schema || entry.example) return false;
  }
  return true;
}

}  // namespace

// Cuts the path at each "{" and reads up to the first "}" of the piece, so an unclosed brace
// cannot swallow the next placeholder: "/{a/{b}" gives only `b`. Names come in path order, and one
// that is repeated is returned each time.
std::vector<std::string> placeholder_names(std::string_view path) {
  std::vector<std::string> names;
  std::size_t open = path.find('{');
  while (open != std::string_view::npos) {
    const std::size_t next_open = path.find('{', open + 1);
    const std::string_view piece = path.substr(open + 1, next_open == std::string_view::npos ? std::string_view::npos
                                                                                               : next_open - open - 1);
    const std::size_t close = piece.find('}');
    if (close != std::string_view::npos) names.emplace_back(piece.substr(0, close));
    open = next_open;
  }
  return names;
}

// The base path may be a plain string or an object, and the object may say that the path keys
// already contain it, in which case nothing is put in front. A base of "/v1/" and the key "/users"
// give "/v1/users".
std::string full_path(const openapi::OpenApi& document, std::string_view path_key) {
  std::string base;
  if (const auto& base_path = document.base_path.pick()) {
    if (const auto* plain = std::get_if<0>(&*base_path)) {
      base = *plain;
    } else {
      const auto& object = std::get<1>(*base_path);
      if (!object.paths_include_base_path) base = object.path;
    }
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + std::string(path_key);
}

// Gathers what is the same for all operations of the document, so that lower_endpoint does not
// collect it again for each one.
EndpointLoweringInputs endpoint_lowering_inputs(const openapi::OpenApi& document,
                                                const std::vector<TypeDefinition>& finished_definitions,
                                                const base::DepartureOptions& departures, PythonLiteralWriter literal) {
  // Keyed by the address of each operation. The document must stay in place while the inputs are
  // used, and lower_endpoint must be given those same operations: a copy would not be found.
  std::map<const openapi::Operation*, std::string> unnamed_server_fields;
  for (UnnamedOperationServer& unnamed : unnamed_operation_servers(document, departures)) {
    unnamed_server_fields.emplace(unnamed.operation, std::move(unnamed.field.name));
  }
  return EndpointLoweringInputs{document,
                                finished_definitions,
                                collect_client_headers(document, departures).names,
                                collect_client_variables(document),
                                operation_server_fields(document, departures),
                                std::move(unnamed_server_fields),
                                body_reference_uses(document),
                                std::move(literal),
                                nullptr,
                                std::make_shared<const DefinitionsByName>(finished_definitions),
                                departures};
}

// Fills the endpoint in an order its steps depend on: parameters before the body, the body before
// clashing names are settled, the names before pagination, and the example facts last. Types
// created on the way are appended to `namespaced`. An operation that cannot be written still
// returns an endpoint, with `supported` false and a reason.
Endpoint lower_endpoint(const EndpointLoweringInputs& inputs, std::string_view path_key, std::string_view method,
                        const openapi::Operation& operation, std::vector<NamespacedType>& namespaced) {
  const openapi::OpenApi& document = inputs.document;
  Endpoint endpoint;
  OperationLoweringContext context;
  context.earlier_definitions = &inputs.finished_definitions;
  context.earlier_by_name = inputs.finished_by_name.get();
  context.component_schemas = &document.components.schemas;
  context.merge_memo = inputs.merge_memo;
  context.departures = inputs.departures;
  const openapi::OwnNamingExtensions own = inputs.own_naming_extensions;
  const std::string stem = operation_name_stem(operation, method, path_key, own);
  const bool synthetic = uses_synthetic_examples(document, operation);
  EndpointScope scope{document,      operation,      request_type_name(document, operation, method, path_key, own),
                      context,       inputs.finished_definitions, inputs.literal,
                      synthetic,     &inputs.body_reference_uses};

  endpoint.group_path = openapi::operation_group_path(operation, path_key, own);
  endpoint.method_name = operation_method_name(operation, method, path_key, own);
  const std::optional<std::string>& declared_name = openapi::read_sdk_method_name(operation, own);
  // The path is the last resort: an operationId, or a declared method name that is not blank,
  // rules it out even when the name made from it came out empty.
  if (endpoint.method_name.empty() && !operation.operation_id &&
      (!declared_name || platform::trim_white_space(*declared_name).empty())) {
    endpoint.method_name = path_method_name(method, path_key);
    endpoint.named_from_path = !endpoint.method_name.empty();
  }
  endpoint.path = full_path(document, path_key);
  for (const ClientVariable& variable : inputs.client_variables) {
    // Searched with its braces, so that a variable `id` does not match `{user_id}`, and in the
    // full path, so that a variable used only in the base path is found.
    if (endpoint.path.find("{" + variable.name + "}") != std::string::npos) {
      endpoint.client_variables.push_back(variable);
    }
  }

  endpoint.path_parameters = lower_path_parameters(scope, endpoint.client_variables);
  // A set, so that a path of n placeholders is not compared n times over with its parameters.
  std::unordered_set<std::string> known;
  for (const PathParameter& parameter : endpoint.path_parameters) known.insert(parameter.name);
  for (const ClientVariable& variable : endpoint.client_variables) known.insert(variable.name);
  // Placeholders that neither a parameter nor a client variable covers become string arguments, as
  // the path could not be filled otherwise. For "/a/{id}/b/{x}/{x}" with `id` declared, `x` is
  // added once, because the insertion fails the second time.
  for (const std::string& name : placeholder_names(path_key)) {
    if (!known.insert(name).second) continue;
    PathParameter parameter;
    parameter.name = name;
    parameter.python_name = naming::snake_identifier(name);
    parameter.type_ref = TypeRef::primitive(PrimitiveKind::Str);
    parameter.undeclared = true;
    endpoint.path_parameters.push_back(std::move(parameter));
  }
  // The undeclared placeholders were appended at the end; sorting puts them where the path has
  // them.
  naming::sort_by_path_position(endpoint.path_parameters, path_key);
  endpoint.query_parameters = lower_query_parameters(scope);
  endpoint.constant_headers = lower_constant_headers(scope, inputs.client_header_names);
  endpoint.header_parameters = lower_header_parameters(scope, inputs.client_header_names, endpoint.constant_headers);
  bool other_location = false;
  std::string unsupported_reason;
  // The first parameter in an unknown place gives the reason and later ones do not replace it. A
  // parameter with no location at all does not count here.
  for (const openapi::Parameter& parameter : operation.parameters) {
    if (other_location || !parameter.location || *parameter.location != openapi::ParameterLocation::Other) continue;
    other_location = true;
    unsupported_reason = "its parameter `" + parameter.name + "` is not in the path, query, header or cookie";
  }

  endpoint.errors =
      lower_errors(operation, scope.document.components.schemas, inputs.departures, nullable_chains(context));
  // This is a view, not a copy, so the text behind `method` must outlive the endpoint.
  endpoint.request_method = method;  // how the response is read depends on it
  lower_response(scope, stem, endpoint);

  bool declares_parameters = !endpoint.path_parameters.empty() || !endpoint.query_parameters.empty() ||
                             !endpoint.header_parameters.empty();
  for (const openapi::Parameter& parameter : operation.parameters) {
    const bool is_path = parameter.location && *parameter.location == openapi::ParameterLocation::Path;
    bool variable = false;
    for (const ClientVariable& client_variable : endpoint.client_variables) {
      variable = variable || client_variable.name == parameter.name;
    }
    // A path parameter whose value the client holds does not count, since the method takes no
    // argument for it. Any other declared parameter does, even one that was lowered to no
    // argument.
    declares_parameters = declares_parameters || !(is_path && variable);
  }
  endpoint.body = lower_request_body(scope, method, declares_parameters);
  // The names are saved before the list is cleared. This has to come before the naming steps, or
  // an argument could be renamed to avoid a header the method does not take.
  if (endpoint.body && std::holds_alternative<RawBytesBody>(*endpoint.body)) {
    for (const HeaderParameter& header : endpoint.header_parameters) {
      endpoint.headers_left_out_with_raw_body.push_back(header.name);
    }
    endpoint.header_parameters.clear();
  }

  // Has to come before the pagination, whose lookup finds this operation's new types in
  // `namespaced`.
  move_definitions(context, operation, scope.request_name, endpoint.group_path, namespaced);

  // Set before the next line, because rename_clashing_properties reads it to decide whether a used
  // prefix is kept.
  endpoint.openapi_31 = document.openapi.size() >= 3 && document.openapi.starts_with("3.1");
  if (endpoint.body && std::holds_alternative<InlineBody>(*endpoint.body)) rename_clashing_properties(endpoint);
  endpoint.declared_header_names =
      declared_header_parameter_names(operation, endpoint.constant_headers, endpoint.header_parameters);
  endpoint.idempotency_headers = idempotency_headers(document, operation);
  // Before the pagination, which names the argument that carries the page.
  if (departs(inputs.departures, base::Departure::kArgumentsNamedApart)) name_arguments_apart(endpoint);
  // Searches from the newest definition back, so this operation's types come before those of
  // earlier operations, and both before the finished ones. The pointer may dangle once
  // `namespaced` grows, so it is not to be kept past the pagination.
  const PageTypeLookup find_type = [&](const std::string& name) -> const TypeDefinition* {
    for (auto at = namespaced.rbegin(); at != namespaced.rend(); ++at) {
      if (type_name_of(at->definition) == name) return &at->definition;
    }
    const std::vector<const TypeDefinition*>& components = inputs.finished_by_name->named(name);
    return components.empty() ? nullptr : components.back();
  };
  endpoint.pagination = lower_pagination(
      PaginationInputs{document, operation, endpoint.response_type, find_type, inputs.departures},
      endpoint.query_parameters);
  endpoint.retries_disabled = retries_disabled(operation);
  endpoint.server_url_field = server_url_field(inputs, operation);
  set_request_body_fields(scope, endpoint);
  endpoint.body_ref.same_as_response = body_shares_response_ref(operation);
  endpoint.body_ref.same_as_response_without_key_auth =
      shared_ref_without_key_auth(document, operation, endpoint.body_ref.same_as_response);

  // Absent and empty differ: a success response without a description leaves the field unset,
  // while a description that gives no docstring, or an operation without a success response, sets
  // it to the empty string.
  if (const openapi::Response* success = success_response(operation)) {
    if (!success->description) {
      endpoint.response_description = std::nullopt;
    } else {
      endpoint.response_description = docstring_text(success->description).value_or(std::string());
    }
  } else {
    endpoint.response_description = std::string();
  }
  endpoint.description = definition_docstring(operation.description);
  endpoint.description_tail = description_tail(operation.description);
  set_response_fields(scope, endpoint);
  endpoint.synthetic_examples = synthetic;
  // Reads retries_disabled, set above. A marked POST gives true, a marked PUT false because the
  // method already says so, and switching retries off overrides the mark.
  endpoint.marked_idempotent =
      !endpoint.retries_disabled && marked_idempotent(operation) && !idempotent_method(method);
  if (departs(inputs.departures, base::Departure::kResponsesReadByStatus)) {
    lower_other_success_bodies(scope, stem, endpoint);
    // The types defined for other statuses' bodies, which the response kind had to be known for.
    move_definitions(context, operation, scope.request_name, endpoint.group_path, namespaced);
  }

  endpoint.supported = !other_location;
  // A body that could not be lowered refuses the endpoint only if one of its media types is read
  // and its entries say something. On GET and HEAD a declared body does not stand in the way.
  if (endpoint.supported && method != "GET" && method != "HEAD" && operation.request_body && !endpoint.body) {
    const Content& content = operation.request_body->content;
    if (has_json_like_key(content) && !only_empty_json_entries(content)) {
      endpoint.supported = false;
      // The reason that looks into a polymorphic body is the more precise one, so the general
      // reason is used only when it has nothing to say.
      unsupported_reason =
          polymorphic_body_reason(document, *operation.request_body).value_or(unsupported_body_reason(content));
    }
  }
  if (!endpoint.supported) endpoint.unsupported_reason = std::move(unsupported_reason);
  endpoint.place = openapi::operation_place(path_key, method);
  // Comes last because it reads the finished endpoint: the final query and body properties, the
  // response kind and the synthetic flag set above.
  endpoint.example_facts = endpoint_example_facts(document, operation, endpoint);
  return endpoint;
}

}  // namespace tolvane::ir

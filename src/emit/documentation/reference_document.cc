// reference.md: the endpoint blocks are rendered from the "reference_entry.md" template; their values come from the
// endpoint's signature in the spelling the document shows (the datetime module by name, sequences as lists, one
// Optional where the code nests two), with names without trailing underscores, a request alias as one parameter
// and descriptions in their suffix forms.
#include "emit/documentation/reference_document.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "base/departure.h"
#include "base/join.h"
#include "emit/documentation/call_path.h"
#include "emit/documentation/usage_examples.h"
#include "emit/package/package_paths.h"
#include "emit/python/annotation.h"
#include "emit/templating/template_environment.h"
#include "ir/api/call_path.h"
#include "ir/api/endpoint.h"
#include "ir/api/streamed_item.h"
#include "markdown/code_fences.h"
#include "markdown/controls_escaped.h"
#include "markdown/parameter_rows.h"
#include "naming/identifiers.h"
#include "naming/words.h"

namespace tolvane::emit::documentation {

using clients::EndpointSignature;
using clients::PositionalParameter;
using clients::SignatureParameter;

namespace {

// "{}_array" of a wire name such as "tags[]", as an identifier.
std::optional<std::string> array_name(std::string_view wire_name) {
  if (wire_name.size() < 2 || !wire_name.ends_with("[]")) return std::nullopt;
  while (wire_name.ends_with("[]")) wire_name.remove_suffix(2);
  return naming::snake_identifier(std::string(wire_name) + "_array");
}

// Parameter annotations as the reader sees them; a repeated query parameter keeps the typing.Sequence the method
// takes, and the return annotation is shown as the method declares it apart from the datetime module.
constexpr python::AnnotationSpelling kParameterSpelling{
    .datetime_module_named = true, .sequences_as_lists = true, .single_optional = true};
constexpr python::AnnotationSpelling kRepeatedQuerySpelling{.datetime_module_named = true, .single_optional = true};
constexpr python::AnnotationSpelling kReturnSpelling{.datetime_module_named = true};

bool starts_with_digit(std::string_view text) {
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) != 0;
}

// One endpoint's lookups by name, built once per entry: an endpoint may take thousands of parameters, and the
// rows ask for each of them. Each map keeps the first entry of a name, as a search from the front would.
struct EndpointNames {
  EndpointNames(const ir::Endpoint& endpoint, const std::vector<SignatureParameter>& body) {
    for (const ir::QueryParameter& query : endpoint.query_parameters) {
      query_by_python_name.emplace(query.python_name, &query);
    }
    for (const ir::HeaderParameter& header : endpoint.header_parameters) header_names.insert(header.python_name);
    for (const ir::QueryParameterExampleFacts& facts : endpoint.example_facts.query_parameters) {
      allow_multiple_by_wire_name.emplace(facts.wire_name, facts.allow_multiple);
    }
    for (const SignatureParameter& parameter : body) body_names.insert(parameter.name);
    if (!endpoint.body) return;
    const std::vector<ir::BodyProperty>* properties = nullptr;
    if (const auto* inline_body = std::get_if<ir::InlineBody>(&*endpoint.body)) properties = &inline_body->properties;
    if (const auto* form = std::get_if<ir::FormBody>(&*endpoint.body)) properties = &form->properties;
    if (properties == nullptr) return;
    for (const ir::BodyProperty& property : *properties) {
      body_property_by_python_name.emplace(property.python_name, &property);
    }
  }

  const ir::QueryParameter* query(std::string_view python_name) const {
    const auto found = query_by_python_name.find(python_name);
    return found == query_by_python_name.end() ? nullptr : found->second;
  }
  const ir::BodyProperty* body_property(std::string_view python_name) const {
    const auto found = body_property_by_python_name.find(python_name);
    return found == body_property_by_python_name.end() ? nullptr : found->second;
  }
  // Whether the query parameter of this wire name may be repeated, one value per item.
  bool allows_multiple(std::string_view wire_name) const {
    const auto found = allow_multiple_by_wire_name.find(wire_name);
    return found != allow_multiple_by_wire_name.end() && found->second;
  }

  std::unordered_map<std::string_view, const ir::QueryParameter*> query_by_python_name;
  std::unordered_set<std::string_view> header_names;
  std::unordered_map<std::string_view, bool> allow_multiple_by_wire_name;
  std::unordered_set<std::string_view> body_names;
  std::unordered_map<std::string_view, const ir::BodyProperty*> body_property_by_python_name;
};

bool is_any_media_body(const ir::Endpoint& endpoint) {
  if (!endpoint.body) return false;
  const auto* single = std::get_if<ir::SingleBody>(&*endpoint.body);
  return single != nullptr && single->content_type == "*/*";
}

python::ImportSet throwaway_imports(const ir::Endpoint& endpoint, const python::TypeNamespaces& namespaces) {
  return python::ImportSet(endpoint.group_path.empty() ? python::ModuleLocation::root()
                                                       : python::ModuleLocation::sub_package(endpoint.group_path),
                           namespaces);
}

struct ReferenceParam {
  std::string name;
  std::string annot;
  std::string suffix;
};

// The body parameters as the document lists them: a request alias as one parameter, no idempotency headers, and
// flattened properties in body order with the stream condition last.
std::vector<SignatureParameter> listed_body(const ir::Endpoint& endpoint, const EndpointSignature& signature,
                                            python::ImportSet& imports) {
  std::vector<SignatureParameter> body = signature.body;
  // A referenced object whose properties the method takes one by one is listed by those properties, as the
  // method declares them; any other referenced body is one request value.
  const bool properties_inlined = endpoint.body && std::holds_alternative<ir::InlineBody>(*endpoint.body);
  if (!properties_inlined && endpoint.body && endpoint.body_type) {
    ir::TypeRef type = *endpoint.body_type;
    const auto* single = std::get_if<ir::SingleBody>(&*endpoint.body);
    if (single != nullptr && !single->required) type = ir::TypeRef::optional(std::move(type));
    body = {
        {"request", python::python_annotation(type, imports, true, kParameterSpelling), std::nullopt, std::nullopt}};
  }
  std::erase_if(body, [&](const SignatureParameter& parameter) {
    return std::any_of(endpoint.idempotency_headers.begin(), endpoint.idempotency_headers.end(),
                       [&](const ir::HeaderParameter& header) { return header.python_name == parameter.name; });
  });
  if (const auto* inline_body = endpoint.body ? std::get_if<ir::InlineBody>(&*endpoint.body) : nullptr) {
    if (body.size() >= 2) sort_body_parameters(body, inline_body->properties);
    if (endpoint.stream_condition_property) {
      const auto condition =
          std::find_if(inline_body->properties.begin(), inline_body->properties.end(),
                       [&](const ir::BodyProperty& p) { return p.wire_name == *endpoint.stream_condition_property; });
      if (condition != inline_body->properties.end()) {
        body.push_back({condition->python_name, "typing.Literal", std::nullopt, condition->description});
      }
    }
  }
  return body;
}

std::optional<std::string> body_row_description(const ir::Endpoint& endpoint, const EndpointNames& names,
                                                const SignatureParameter& parameter) {
  return std::visit(
      [&](const auto& body) -> std::optional<std::string> {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, ir::SingleBody>) {
          return endpoint.body_schema_description;
        } else if constexpr (std::is_same_v<Body, ir::RawBytesBody>) {
          return endpoint.body_description;
        } else if constexpr (std::is_same_v<Body, ir::InlineBody>) {
          return parameter.description;
        } else {
          const ir::BodyProperty* property = names.body_property(parameter.name);
          return property != nullptr ? property->description : std::nullopt;
        }
      },
      *endpoint.body);
}

// An argument named apart from another of the same name is shown as the method takes it.
bool named_apart(const ir::Endpoint& endpoint, std::string_view name) {
  return std::find(endpoint.arguments_named_apart.begin(), endpoint.arguments_named_apart.end(), name) !=
         endpoint.arguments_named_apart.end();
}

std::string keyword_row_name(const ir::Endpoint& endpoint, const EndpointNames& names,
                             const SignatureParameter& parameter, bool in_body, const ir::QueryParameter* query_match) {
  if (named_apart(endpoint, parameter.name)) return parameter.name;
  if (in_body && endpoint.body) {
    if (std::holds_alternative<ir::InlineBody>(*endpoint.body)) {
      const ir::BodyProperty* property = names.body_property(parameter.name);
      // A property named from a leading digit is shown by its snake-case name, without the "f_" that makes
      // the field's name an identifier.
      if (property != nullptr && starts_with_digit(property->wire_name)) {
        return naming::snake_case_text(property->wire_name);
      }
    } else if (std::holds_alternative<ir::FormBody>(*endpoint.body)) {
      const ir::BodyProperty* property = names.body_property(parameter.name);
      if (property != nullptr) {
        if (auto name = array_name(property->wire_name)) return *name;
      }
    }
  }
  if (!in_body && query_match != nullptr) {
    if (auto name = array_name(query_match->name)) return *name;
  }
  return without_trailing_underscores(parameter.name);
}

// A keyword parameter, and for a query parameter the same parameter spelled with typing.Sequence kept.
struct KeywordParameter {
  const SignatureParameter* parameter = nullptr;
  const SignatureParameter* with_sequences = nullptr;
};

// A list of keyword parameters and, for the query list, the same list spelled with typing.Sequence kept.
struct KeywordList {
  const std::vector<SignatureParameter>* parameters = nullptr;
  const std::vector<SignatureParameter>* with_sequences = nullptr;
};

ReferenceParam keyword_row(const ir::Endpoint& endpoint, const EndpointNames& names, const KeywordParameter& keyword) {
  const SignatureParameter& parameter = *keyword.parameter;
  const bool in_body = names.body_names.contains(parameter.name);
  const ir::QueryParameter* query_match = names.query(parameter.name);
  const bool header_match = names.header_names.contains(parameter.name);

  // A query parameter sent once per item is shown taking any sequence, as the method does.
  const bool keeps_sequences =
      !in_body && !header_match && (query_match == nullptr || names.allows_multiple(query_match->name));
  std::string annotation = parameter.annotation;
  if (keeps_sequences) {
    if (keyword.with_sequences != nullptr) annotation = keyword.with_sequences->annotation;
  } else if (annotation == "bytes" && is_any_media_body(endpoint)) {
    annotation = "str";
  }
  const std::optional<std::string> description =
      in_body && endpoint.body ? body_row_description(endpoint, names, parameter) : parameter.description;
  return {keyword_row_name(endpoint, names, parameter, in_body, query_match), std::move(annotation),
          markdown::doc_description_suffix(description)};
}

// Every parameter without a default from the three lists in turn, then every one with a default.
std::vector<KeywordParameter> keyword_order(std::initializer_list<KeywordList> lists) {
  std::vector<KeywordParameter> order;
  for (const bool with_default : {false, true}) {
    for (const KeywordList& list : lists) {
      for (std::size_t i = 0; i < list.parameters->size(); ++i) {
        const SignatureParameter& parameter = (*list.parameters)[i];
        if (parameter.default_value.has_value() != with_default) continue;
        order.push_back({&parameter, list.with_sequences != nullptr ? &(*list.with_sequences)[i] : nullptr});
      }
    }
  }
  return order;
}

// The endpoint's root method of a 3.0 document with a binary string response is shown without a snippet.
bool snippet_skipped(const ir::Endpoint& endpoint) {
  return endpoint.group_path.empty() && endpoint.response_kind.binary_success && !endpoint.openapi_31;
}

std::string return_type(const ir::Endpoint& endpoint, const python::TypeNamespaces& namespaces) {
  python::ImportSet imports = throwaway_imports(endpoint, namespaces);
  const std::optional<ir::TypeRef> streamed = ir::streamed_item_type(endpoint);
  const std::string item =
      streamed ? python::python_annotation(*streamed, imports, false, kReturnSpelling) : "typing.Any";
  std::string result = item;
  if (endpoint.response_kind.streaming) {
    result = "typing.Iterator[" + item + "]";
  } else if (endpoint.response_kind.file) {
    result = "typing.Iterator[bytes]";
  }
  if (result == "None") return "";
  return " -> " + result;
}

templating::Value params_value(const std::vector<ReferenceParam>& rows) {
  templating::ValueList items;
  for (const ReferenceParam& row : rows) {
    items.push_back(templating::Value::map({{"name", row.name}, {"annot", row.annot}, {"suffix", row.suffix}}));
  }
  return templating::Value::list(std::move(items));
}

}  // namespace

void sort_body_parameters(std::vector<SignatureParameter>& parameters, std::span<const ir::BodyProperty> properties) {
  // Each parameter's place is that of the first property of its name, looked up once: a body may have many
  // thousands of properties.
  std::unordered_map<std::string_view, std::uint64_t> order;
  for (const ir::BodyProperty& property : properties) order.try_emplace(property.python_name, property.order_a);
  std::vector<std::pair<std::uint64_t, std::size_t>> keyed;
  keyed.reserve(parameters.size());
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const auto found = order.find(parameters[i].name);
    keyed.emplace_back(found != order.end() ? found->second : ir::kNotInOrder, i);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<SignatureParameter> sorted;
  sorted.reserve(parameters.size());
  for (const auto& [_, index] : keyed) sorted.push_back(std::move(parameters[index]));
  parameters = std::move(sorted);
}

base::Result<std::string> reference_entry(const templating::Environment& environment, const ir::LoweredApi& api,
                                          const ir::Endpoint& endpoint, const python::TypeNamespaces& namespaces) {
  python::ImportSet imports = throwaway_imports(endpoint, namespaces);
  const EndpointSignature signature = clients::endpoint_signature(endpoint, imports, kParameterSpelling);
  const bool has_parameters = !signature.positional.empty() || !signature.query.empty() ||
                              !signature.headers.empty() || !signature.body.empty() ||
                              !endpoint.constant_headers.empty();

  std::optional<std::string> snippet;
  if (!snippet_skipped(endpoint)) snippet = reference_snippet(api, endpoint);
  const std::string example =
      snippet ? std::move(*snippet) : example_call_path(api, endpoint) + (has_parameters ? "(...)" : "()");

  std::vector<ReferenceParam> rows;
  for (const PositionalParameter& parameter : signature.positional) {
    rows.push_back({named_apart(endpoint, parameter.name) ? parameter.name : without_trailing_underscores(parameter.name),
                    parameter.annotation,
                    markdown::doc_description_suffix(parameter.description)});
  }
  const std::vector<SignatureParameter> body = listed_body(endpoint, signature, imports);
  const std::vector<SignatureParameter> query_with_sequences =
      clients::query_signature(endpoint, imports, kRepeatedQuerySpelling);
  const EndpointNames names(endpoint, body);
  for (const KeywordParameter& keyword :
       keyword_order({{&signature.query, &query_with_sequences}, {&signature.headers}, {&body}})) {
    rows.push_back(keyword_row(endpoint, names, keyword));
  }
  rows.push_back({"request_options", "typing.Optional[RequestOptions]", " — Request-specific configuration."});

  const bool shows_example = snippet_allowed(endpoint) && path_models_exemplifiable(api, endpoint) &&
                             !(endpoint.body && std::holds_alternative<ir::RawBytesBody>(*endpoint.body)) &&
                             !snippet_skipped(endpoint);
  templating::ValueMap context{
      {"client_prefix",
       endpoint.group_path.empty() ? "client." : "client." + ir::dotted_group_path(endpoint.group_path) + "."},
      {"href", package::source_path(api.options.package_name,
                                    endpoint.group_path.empty() ? "client.py" : endpoint.group_path + "/client.py")},
      {"method", heading_method_name(api, endpoint)},
      {"dots", has_parameters || rows.size() > 1 ? "..." : ""},
      {"return_type", return_type(endpoint, namespaces)},
      {"description",
       endpoint.description
           ? templating::Value(markdown::with_fences_closed(*endpoint.description + endpoint.description_tail))
           : templating::Value::none()},
      {"example", example},
      {"example_gap", shows_example ? "\n" : ""},
      {"params", params_value(rows)},
  };
  return templating::render_template(environment, "reference_entry.md", "reference.md", context);
}

base::Result<base::GeneratedFile> write_reference(const templating::Environment& environment,
                                                  const ir::LoweredApi& api,
                                                  const std::vector<std::string>& reference_order,
                                                  const python::TypeNamespaces& namespaces) {
  std::map<std::string_view, std::vector<const ir::Endpoint*>> documented;
  for (const ir::Endpoint& endpoint : api.endpoints) {
    if (endpoint.supported) documented[endpoint.group_path].push_back(&endpoint);
  }
  std::vector<std::string> parts = {"# Reference"};
  const auto add_entries = [&](const std::string& group_path) -> base::Status {
    const auto found = documented.find(group_path);
    if (found == documented.end()) return {};
    for (const ir::Endpoint* endpoint : found->second) {
      TOLVANE_ASSIGN_OR_RETURN(std::string entry, reference_entry(environment, api, *endpoint, namespaces));
      parts.push_back(std::move(entry));
    }
    return {};
  };
  TOLVANE_TRY(add_entries(""));
  for (const std::string& path : reference_order) {
    parts.push_back("## " + naming::pascal_words(path));
    TOLVANE_TRY(add_entries(path));
  }
  std::string text = base::join(parts, "\n") + "\n";
  if (departs(api.options.departures, base::Departure::kMarkdownControlsEscaped)) {
    text = markdown::with_controls_escaped(std::move(text));
  }
  return base::GeneratedFile{"reference.md", std::move(text)};
}

}  // namespace tolvane::emit::documentation

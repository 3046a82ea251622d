// Client methods named like a name that a later line of their class body reads.
#include "ir/api/class_read_method_escapes.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ir/api/endpoint.h"
#include "naming/name_scope.h"

namespace tolvane::ir {

namespace {

// The names a method can be given that a signature or decorator of the client classes reads. Type names are
// written in PascalCase and never meet a method name; `int`, `float` and `bool` already take an underscore as
// reserved names.
constexpr std::string_view kReadableNames[] = {"bytes", "contextlib", "core", "dt", "property", "str", "typing"};

bool readable(std::string_view name) {
  return std::ranges::find(kReadableNames, name) != std::end(kReadableNames);
}

using Names = std::set<std::string, std::less<>>;

// The builtins and modules an annotation of the type reads.
void add_annotation_names(const TypeRef& type, Names& names) {
  std::visit(
      [&](const auto& variant) {
        using V = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<V, PrimitiveType>) {
          switch (variant.kind) {
            case PrimitiveKind::Str: names.emplace("str"); break;
            case PrimitiveKind::Bytes: names.emplace("bytes"); break;
            case PrimitiveKind::Int:
            case PrimitiveKind::Int64: names.emplace("int"); break;
            case PrimitiveKind::Float: names.emplace("float"); break;
            case PrimitiveKind::Bool: names.emplace("bool"); break;
            case PrimitiveKind::Date:
            case PrimitiveKind::DateTime: names.emplace("dt"); break;
            case PrimitiveKind::BoolLiteralFalse:
            case PrimitiveKind::BoolLiteralTrue:
            case PrimitiveKind::Any: names.emplace("typing"); break;
          }
        } else if constexpr (std::is_same_v<V, NamedType>) {
          names.emplace(variant.name);
        } else if constexpr (std::is_same_v<V, OptionalType> || std::is_same_v<V, ListType> ||
                             std::is_same_v<V, SetType>) {
          names.emplace("typing");
          add_annotation_names(*variant.inner, names);
        } else if constexpr (std::is_same_v<V, DictType>) {
          names.emplace("typing");
          add_annotation_names(*variant.key, names);
          add_annotation_names(*variant.value, names);
        } else if constexpr (std::is_same_v<V, UnionType>) {
          names.emplace("typing");
          for (const TypeRef& member : variant.members) add_annotation_names(member, names);
        } else {
          names.emplace("typing");
        }
      },
      type.value());
}

// The names that the signatures of the endpoint's methods read when their class is defined: in the client and in
// the raw client, whose module evaluates its annotations (request options are typed with `typing` everywhere; a
// file part is a `core.File`; a streaming or file answer has a `contextlib` decorator, a file answer yields bytes).
Names names_signature_reads(const Endpoint& endpoint) {
  Names names = {"typing"};
  for (const PathParameter& parameter : endpoint.path_parameters) add_annotation_names(parameter.type_ref, names);
  for (const QueryParameter& parameter : endpoint.query_parameters) add_annotation_names(parameter.type_ref, names);
  for (const HeaderParameter& header : endpoint.header_parameters) add_annotation_names(header.type_ref, names);
  for (const HeaderParameter& header : endpoint.idempotency_headers) add_annotation_names(header.type_ref, names);
  if (endpoint.body) {
    if (const auto* single = std::get_if<SingleBody>(&*endpoint.body)) add_annotation_names(single->type_ref, names);
    if (const auto* inline_body = std::get_if<InlineBody>(&*endpoint.body)) {
      for (const BodyProperty& property : inline_body->properties) add_annotation_names(property.type_ref, names);
    }
    if (const auto* form = std::get_if<FormBody>(&*endpoint.body)) {
      for (const BodyProperty& property : form->properties) {
        if (property.is_file) names.emplace("core");
        else add_annotation_names(property.type_ref, names);
      }
    }
    if (std::holds_alternative<RawBytesBody>(*endpoint.body)) names.emplace("bytes");
  }
  const ResponseKind& kind = endpoint.response_kind;
  if (kind.streaming || kind.file) names.emplace("contextlib");
  if (kind.file && !kind.streaming) names.emplace("bytes");
  if (kind.reads_text()) names.emplace("str");
  if (endpoint.response_type && !kind.file) add_annotation_names(*endpoint.response_type, names);
  if (endpoint.stream_item_type) add_annotation_names(*endpoint.stream_item_type, names);
  if (endpoint.pagination) add_annotation_names(endpoint.pagination->item_type, names);
  return names;
}

bool writes_method(const Endpoint& endpoint) { return endpoint.supported && !endpoint.method_name.empty(); }

// Whether a sub-client of the group is kept: its attribute, a `property`, follows the methods.
bool has_subclients(const std::vector<std::string>& subclient_paths, const std::string& group_path) {
  return std::ranges::any_of(subclient_paths, [&](const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? group_path.empty() : path.compare(0, slash, group_path) == 0 &&
                                                                 slash == group_path.size();
  });
}

}  // namespace

void escape_methods_hiding_class_reads(LoweredApi& api) {
  std::set<std::string> groups;
  for (const Endpoint& endpoint : api.endpoints) {
    if (writes_method(endpoint) && readable(endpoint.method_name)) groups.insert(endpoint.group_path);
  }
  for (const std::string& group : groups) {
    naming::NameScope taken;
    for (const Endpoint& endpoint : api.endpoints) {
      if (endpoint.group_path == group) taken.reserve(endpoint.method_name);
    }
    // From the last method, so that each test sees what every method after it reads.
    Names read_later;
    if (has_subclients(api.subclient_paths, group)) read_later.emplace("property");
    for (auto endpoint = api.endpoints.rbegin(); endpoint != api.endpoints.rend(); ++endpoint) {
      if (endpoint->group_path != group || !writes_method(*endpoint)) continue;
      const std::string given = endpoint->method_name;
      if (readable(given) && read_later.contains(given)) {
        std::string name = taken.underscored(given);
        endpoint->method_name = name;
        RenamedMethod renamed{endpoint->place, group, given, name, std::string()};
        renamed.hidden_read = true;
        api.renamed_methods.push_back(std::move(renamed));
      }
      read_later.merge(names_signature_reads(*endpoint));
    }
  }
  // In endpoint order, as the other renames are recorded.
  std::ranges::stable_sort(api.renamed_methods, {}, [&](const RenamedMethod& renamed) {
    const auto at = std::ranges::find(api.endpoints, renamed.place, &Endpoint::place);
    return std::distance(api.endpoints.begin(), at);
  });
}

}  // namespace tolvane::ir

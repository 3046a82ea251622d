// The headers the root client takes once.
#include "ir/api/client_headers.h"

#include <algorithm>
#include <variant>

#include "base/departure.h"
#include "ir/api/client_auth_rules.h"
#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

namespace {

using openapi::ParameterLocation;
using openapi::Schema;

// Items with no type compare unequal to each word and so end as StrList, as strings and objects
// do.
HeaderScalar list_scalar(const Schema& items) {
  const std::optional<std::string_view> type = first_non_null_type(items);
  if (type == "integer") return HeaderScalar::IntList;
  if (type == "number") return HeaderScalar::FloatList;
  if (type == "boolean") return HeaderScalar::BoolList;
  return HeaderScalar::StrList;
}

// Maps a parameter's schema to its annotation kind, with PlainStr for whatever has no kind of its
// own: no schema, no type, an object.
HeaderScalar header_scalar(const Schema* schema) {
  if (schema == nullptr) return HeaderScalar::PlainStr;
  const std::optional<std::string_view> type = first_non_null_type(*schema);
  if (!type) return HeaderScalar::PlainStr;
  if (*type == "array") {
    // A referenced item schema is not resolved here, so an array of references becomes PlainStr
    // and not a list kind.
    if (schema->items && !schema->items->reference) return list_scalar(*schema->items);
    return HeaderScalar::PlainStr;
  }
  if (*type == "integer") return HeaderScalar::PlainInt;
  if (*type == "number") return HeaderScalar::PlainFloat;
  if (*type == "boolean") return HeaderScalar::PlainBool;
  // Only the exact format "date" counts; a "date-time" string stays PlainStr.
  if (*type == "string" && schema->format == "date") return HeaderScalar::DateStr;
  return HeaderScalar::PlainStr;
}

// What an inline string enum or const allows, intersected with what earlier declarations allowed.
void narrow_shared_values(const Schema* schema, std::optional<std::vector<std::string>>& shared) {
  // A declaration without an inline enum puts no limit on the values, so it leaves the earlier
  // result as it is.
  if (schema == nullptr || schema->reference) return;
  std::optional<std::vector<std::string>> values = openapi::string_enum_values(*schema);
  if (!values) return;
  // No value means that no enum was seen yet, while an empty list means that the enums seen have
  // nothing in common. The first enum seeds the list and later ones only shrink it: [a, b], then
  // [b, c] leaves [b], then [c] leaves an empty list, which promote_common_headers reads as a
  // reason to skip the header.
  if (!shared) {
    shared = std::move(values);
    return;
  }
  std::erase_if(*shared, [&](const std::string& value) { return std::ranges::find(*values, value) == values->end(); });
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return naming::ascii_lower(a) == naming::ascii_lower(b);
}

}  // namespace

// Makes one pass over the operations. The first declaration of a name fixes its scalar and
// default; later ones change only the count, required_everywhere and the shared values.
HeaderStatistics header_statistics(const openapi::OpenApi& document) {
  HeaderStatistics statistics;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : path_item_operations(item)) {
      ++statistics.operation_count;
      std::set<std::string> seen_here;
      for (const openapi::Parameter& parameter : operation->parameters) {
        if (parameter.location != ParameterLocation::Header) continue;
        // The set is new for each operation, so a name repeated within one counts once and no
        // count exceeds operation_count. Names compare by exact case: "X-Team" and "x-team" have
        // separate usages.
        if (!seen_here.insert(parameter.name).second) continue;
        const bool required = parameter.required.value_or(false);
        const Schema* schema = parameter.schema ? parameter.schema.get() : nullptr;
        if (HeaderUsage* usage = statistics.usages.get(parameter.name)) {
          ++usage->count;
          narrow_shared_values(schema, usage->shared_values);
          // The flag starts from the first declaration and can only fall, so one optional
          // declaration anywhere clears it for good.
          if (!required) usage->required_everywhere = false;
          continue;
        }
        HeaderUsage usage{parameter.name, 1, required, header_scalar(schema), std::nullopt, std::nullopt};
        narrow_shared_values(schema, usage.shared_values);
        // A default that is not text is dropped: the number 3 leaves default_value empty, and
        // promotion then treats the header as having none.
        if (schema != nullptr && schema->default_value && schema->default_value->is_text()) {
          usage.default_value = schema->default_value->as_text();
        }
        statistics.usages.insert_or_assign(parameter.name, std::move(usage));
      }
    }
  }
  return statistics;
}

bool takes_required_argument(const HeaderUsage& usage, std::uint64_t operation_count) {
  // Lists stay optional: the usage examples pass no value for them, so a required one would break every snippet.
  const bool scalar = static_cast<int>(usage.scalar) >= static_cast<int>(HeaderScalar::PlainStr);
  // The scalar test relies on the enumerator codes, with lists at 0 to 3 and scalars from PlainStr
  // (4) up. A text default rules out only a PlainStr header; a PlainInt header with one can still
  // be a required argument.
  return usage.count < operation_count && usage.required_everywhere && scalar &&
         !(usage.default_value && usage.scalar == HeaderScalar::PlainStr);
}

// At most one prefix is dropped: "X-Api-Key" reaches snake_identifier as "Api-Key".
std::string header_parameter_name(std::string_view header) {
  if (header.size() >= 2 && (header.starts_with("X-") || header.starts_with("x-"))) header.remove_prefix(2);
  return naming::snake_identifier(header);
}

bool is_user_agent(std::string_view name) { return equals_ignoring_ascii_case(name, "user-agent"); }

bool is_excluded_common_header(std::string_view name) {
  for (const std::string_view excluded : {"user-agent", "origin", "cookie", "content-type"}) {
    if (equals_ignoring_ascii_case(name, excluded)) return true;
  }
  return false;
}

bool is_auth_header(const openapi::OpenApi& document, std::string_view name) {
  for (const auto& [scheme_name, scheme] : document.components.security_schemes) {
    // The name must match the scheme's by exact case, unlike the exclusions in
    // is_excluded_common_header.
    if (scheme.ty == openapi::SecuritySchemeType::apiKey && scheme.location == ParameterLocation::Header &&
        scheme.name == name) {
      return true;
    }
  }
  if (name != "Authorization") return false;
  const ClientAuth auth = lower_client_auth(document);
  return std::holds_alternative<BearerAuth>(auth) || std::holds_alternative<BasicAuth>(auth);
}

std::vector<ClientHeader> secondary_auth_headers(const openapi::OpenApi& document, bool skip_first) {
  std::vector<ClientHeader> headers;
  // Starts as true when nothing is to be skipped; otherwise the first apiKey header scheme flips
  // it and is passed over.
  bool skipped = !skip_first;
  for (const auto& [scheme_name, scheme] : document.components.security_schemes) {
    if (scheme.ty != openapi::SecuritySchemeType::apiKey || scheme.location != ParameterLocation::Header) continue;
    if (!skipped) {
      skipped = true;
      continue;
    }
    if (!scheme.name || is_user_agent(*scheme.name)) continue;
    const AuthExtensionConfig config = auth_extension_config(scheme.header.pick());
    // The name derived from the header is only the default, which a configured name replaces. The
    // header and its credential then share the resulting parameter name.
    const AuthParam credential = auth_param(header_parameter_name(*scheme.name), config);
    headers.push_back(ClientHeader{*scheme.name, credential.parameter, credential, HeaderPresence::Required,
                                   std::nullopt, HeaderScalar::PlainStr, config.prefix});
  }
  return headers;
}

std::vector<ClientHeader> promote_common_headers(const HeaderStatistics& statistics, const openapi::OpenApi& document,
                                                 const std::set<std::string>& taken_names,
                                                 const base::DepartureOptions& departures) {
  std::vector<ClientHeader> headers;
  const std::uint64_t n = statistics.operation_count;
  for (const auto& [name, usage] : statistics.usages) {
    // Three quarters in whole numbers, so nothing is rounded: of 5 operations, 4 pass (16 against
    // 15) and 3 do not (12 against 15).
    if (n == 0 || usage.count * 4 < n * 3) continue;
    if (is_excluded_common_header(name) || is_auth_header(document, name)) continue;
    // is_auth_header knows "Authorization" only in that spelling and only under some schemes; this
    // test keeps out any casing under any scheme.
    if (equals_ignoring_ascii_case(name, "authorization") || taken_names.contains(name)) continue;
    // Operations that each allow other values of the header (one action name each, say) keep it as their own
    // argument: a value given once to the client would be wrong for all but a few of them.
    if (usage.shared_values && usage.shared_values->empty()) continue;
    // Optional is the starting presence, kept when no branch below chooses another.
    ClientHeader header{name, header_parameter_name(name), std::nullopt, HeaderPresence::Optional,
                        std::nullopt, usage.scalar, std::nullopt};
    if (usage.count == n && usage.default_value) {
      // A typed header required by every operation takes its value from the caller, and its
      // default text is not kept. With a text default, a PlainInt header becomes Required here,
      // while a PlainStr one becomes Defaulted.
      if (usage.required_everywhere && usage.scalar != HeaderScalar::PlainStr) {
        header.presence = HeaderPresence::Required;
      } else {
        header.presence = HeaderPresence::Defaulted;
        header.default_value = usage.default_value;
      }
    } else if (usage.count == n) {
      header.presence = usage.required_everywhere ? HeaderPresence::Required : HeaderPresence::Optional;
    } else if (usage.default_value && usage.scalar == HeaderScalar::PlainStr) {
      // Reached only when some operations lack the header, so its default goes with an optional
      // parameter.
      header.presence = HeaderPresence::OptionalDefaulted;
      header.default_value = usage.default_value;
    } else if (departs(departures, base::Departure::kRequiredClientHeaderArgument) &&
               takes_required_argument(usage, n)) {
      // Without the departure, such a header stays Optional even if each operation that declares
      // it requires it.
      header.presence = HeaderPresence::Required;
    }
    headers.push_back(std::move(header));
  }
  return headers;
}

// The three sources are appended in order of priority, and a later source adds no header name that
// an earlier one holds.
ClientHeaderCollection collect_client_headers(const openapi::OpenApi& document,
                                              const base::DepartureOptions& departures) {
  ClientHeaderCollection collection;
  // The first key scheme is skipped only when it already serves as the client's own
  // authentication; otherwise it would be lost.
  const bool skip_first = std::holds_alternative<HeaderKeyAuth>(lower_client_auth(document));
  collection.headers = secondary_auth_headers(document, skip_first);
  std::set<std::string> taken;
  for (const ClientHeader& header : collection.headers) taken.insert(header.header);
  // The returned vector lives until the loop ends, so its elements can be moved out.
  for (ClientHeader& header : promote_common_headers(header_statistics(document), document, taken, departures)) {
    collection.headers.push_back(std::move(header));
  }
  const auto& global_headers = document.global_headers.pick();
  if (global_headers) {
    for (const openapi::GlobalHeaderExtension& entry : *global_headers) {
      bool present = false;
      // The list searched includes the global headers added so far, so an entry repeated in the
      // extension is added once.
      for (const ClientHeader& header : collection.headers) present = present || header.header == entry.header;
      if (present) continue;
      // The parameter comes from the entry's own name, not from the header, so no "X-" is dropped.
      collection.headers.push_back(ClientHeader{entry.header, naming::snake_identifier(entry.name), std::nullopt,
                                                HeaderPresence::Required, std::nullopt, HeaderScalar::PlainStr,
                                                std::nullopt});
    }
  }
  // Runs after the three sources are joined, so that the set covers each header in the list.
  for (const ClientHeader& header : collection.headers) collection.names.insert(header.header);
  return collection;
}

}  // namespace tolvane::ir

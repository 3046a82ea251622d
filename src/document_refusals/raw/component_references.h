// The reference check of the raw document: a `$ref` that does not resolve, or that points outside the kind
// of component section it stands in.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/departure_options.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// unresolved-reference or undefined-component-reference for the first bad reference below the node, whose
// location path (for evidence) is `location`. A reference's fragment is read as written, else percent-decoded.
// A response, parameter or header that names another operation's or path item's (which loading copies), or a
// response's link that names a link component, passes when it resolves, unless --vorn-strict.
[[nodiscard]] Refused check_component_refs(const json::Value& node, const json::Value& tree,
                                           const std::filesystem::path& spec, std::string_view location,
                                           const base::DepartureOptions& departures);

// The check over its roots: `components/securitySchemes`, `requestBodies` and `headers`; then every
// operation and the `parameters` of each path item. A reference of a `reported` rule is looked past.
[[nodiscard]] Refused check_component_sections(const json::Value& tree, const std::filesystem::path& spec,
                                               const base::DepartureOptions& departures,
                                               const ReportedRules* reported = nullptr);
[[nodiscard]] Refused check_path_item_references(const json::Value& tree, const std::filesystem::path& spec,
                                                 const base::DepartureOptions& departures,
                                                 const ReportedRules* reported = nullptr);

// True when the reference does not begin with "#/components/{kind}/".
bool is_outside_component_kind(std::string_view reference, std::string_view kind);

}  // namespace tolvane::document_refusals

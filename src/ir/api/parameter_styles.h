// The style and explode each parameter and URL-encoded form property is sent in, as the document declares them
// with their defaults, where that changes what the SDK sends; and the styles it cannot send as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ir/types/wire_style.h"
#include "openapi/model/open_api.h"
#include "openapi/query/component_pointer.h"

namespace tolvane::ir {

// The styles each location admits, the first its default; a style outside them is sent as the default.
bool style_admitted(openapi::ParameterLocation location, std::string_view style);

// A query parameter: an object in any style but deepObject (whose brackets the SDK writes anyway), an array
// joined by a delimiter (the form style without explode joins through `comma_separated` unless that is false).
std::optional<WireStyle> query_wire_style(const openapi::SchemaEntries* components, const openapi::Parameter& parameter,
                                          bool comma_separated);
// The query or form keys a parameter or form property named `name`, sent with `wire` (its query or form wire style),
// may put on the wire, sorted: its own name, and the declared property names of an object that the form style with
// explode spreads into keys of their own.
std::vector<std::string> wire_keys(const openapi::SchemaEntries* components, std::string_view name,
                                   const openapi::Schema* schema, const std::optional<WireStyle>& wire);
// For each sender of the keys given, whether one of its keys is also another's.
std::vector<bool> shared_wire_keys(const std::vector<std::vector<std::string>>& keys);
// A path parameter in the label or matrix style, or an object in the simple style.
std::optional<WireStyle> path_wire_style(const openapi::SchemaEntries* components, const openapi::Parameter& parameter);
// A header parameter holding an object.
std::optional<WireStyle> header_wire_style(const openapi::SchemaEntries* components, const openapi::Parameter& parameter);
// A URL-encoded form property whose encoding gives a style or explode: an object in the form, spaceDelimited or
// pipeDelimited style, or an array joined by a delimiter. The deepObject style is sent by its own encoder.
std::optional<WireStyle> form_wire_style(const openapi::SchemaEntries* components, const openapi::Schema& property,
                                         const openapi::Encoding* encoding);

// Why the style written for a parameter or form property is not sent as written; none when it is.
std::optional<std::string> parameter_style_loss(const openapi::Parameter& parameter);
std::optional<std::string> form_style_loss(std::string_view property, const openapi::Encoding& encoding);

}  // namespace tolvane::ir

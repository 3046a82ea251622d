// The rules by which a `$ref` text is taken apart: the local prefixes, the undecoded first segment or whole
// rest after a prefix, the decoded segments of a pointer and the last segment. Every
// pass reads reference texts through these functions, so each rule is written once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::openapi {

// The local prefixes a reference is tested against, byte for byte. A text "at least as long as the prefix
// and beginning with it" is one that begins with it.
inline constexpr std::string_view kComponentSchemasPrefix = "#/components/schemas/";
inline constexpr std::string_view kComponentParametersPrefix = "#/components/parameters/";
inline constexpr std::string_view kComponentResponsesPrefix = "#/components/responses/";
inline constexpr std::string_view kComponentRequestBodiesPrefix = "#/components/requestBodies/";
inline constexpr std::string_view kComponentSecuritySchemesPrefix = "#/components/securitySchemes/";
inline constexpr std::string_view kPathsPrefix = "#/paths/";
inline constexpr std::string_view kWebhooksPrefix = "#/webhooks/";

// The whole text after `prefix`, undecoded and not cut at a further "/" (possibly empty); none when the
// text does not begin with the prefix.
std::optional<std::string_view> rest_after_prefix(std::string_view text, std::string_view prefix);

// The first segment after `prefix`: the text after it up to the first "/" (or to the end), undecoded;
// none when the text does not begin with the prefix.
std::optional<std::string_view> first_segment_after_prefix(std::string_view text, std::string_view prefix);

// A reference split after `prefix` into its undecoded first segment and the rest from the "/" that ends it
// (empty when there is none).
struct PrefixedReference {
  std::string_view name;
  std::string_view rest;
};
std::optional<PrefixedReference> split_after_prefix(std::string_view text, std::string_view prefix);

// Under "#/components/schemas/" and with a further "/": a pointer inside a component schema.
bool ref_points_into_component(std::string_view reference);

// The component-schema name a reference names: its first segment after "#/components/schemas/".
inline std::optional<std::string_view> component_schema_ref_name(std::string_view reference) {
  return first_segment_after_prefix(reference, kComponentSchemasPrefix);
}

// The text after `prefix` split at every "/" (empty segments kept; an empty rest gives one empty segment),
// undecoded; none when the text does not begin with the prefix.
std::optional<std::vector<std::string_view>> segments_after_prefix(std::string_view text, std::string_view prefix);

// The same segments, each decoded with json::decode_pointer_token.
std::optional<std::vector<std::string>> decoded_segments_after_prefix(std::string_view text,
                                                                      std::string_view prefix);

// The text after the last "/", the whole text when it has none; undecoded.
std::string_view last_segment(std::string_view pointer);

// "#/components/schemas/" followed by the name verbatim (no escaping).
std::string component_schema_ref(std::string_view name);

}  // namespace tolvane::openapi

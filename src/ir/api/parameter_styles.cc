// The style and explode each parameter and URL-encoded form property is sent in.
#include "ir/api/parameter_styles.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "json/json_writer.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

namespace {

using openapi::ParameterLocation;
using openapi::Schema;

// Decides whether a parameter or form property needs its style and explode carried as a WireStyle,
// or whether an empty result leaves it to ordinary sending. The query, path, header and form
// functions settle the style first, then read from the schema, through collect_shapes, whether the
// value may be an object or an array. wire_keys takes such a result and lists the keys one sender
// may write, and shared_wire_keys compares those lists across senders. The two loss functions test
// written styles against the same tables and word a message for one that was replaced.
constexpr std::array<std::string_view, 4> kQueryStyles = {"form", "spaceDelimited", "pipeDelimited", "deepObject"};
constexpr std::array<std::string_view, 3> kPathStyles = {"simple", "label", "matrix"};
constexpr std::array<std::string_view, 1> kHeaderStyles = {"simple"};

// Cookie and other locations fall to `simple` here as well, but parameter_style_loss returns
// before it asks for them, and sent_style is called for query and path alone.
std::string_view default_style(ParameterLocation location) {
  return location == ParameterLocation::Query ? "form" : "simple";
}

template <std::size_t N>
bool among(const std::array<std::string_view, N>& styles, std::string_view style) {
  return std::ranges::find(styles, style) != styles.end();
}

// Whether a value of the schema may be an object or an array: its type, or any member of its compositions; a
// reference is followed by its last segment, a few steps deep (a cycle must end).
struct ValueShapes {
  bool object = false;
  bool array = false;
};

void collect_shapes(const openapi::SchemaEntries* components, const Schema& schema, int depth, ValueShapes& shapes) {
  // The outermost schema has depth 0, so members are read down to depth 8. Following a reference
  // does not add to the depth; descending into a composition does, which is what ends a component
  // that lists itself as a member.
  if (depth > 8) return;
  const Schema* target = &schema;
  if (schema.reference) {
    target = openapi::component_by_last_segment(components, *schema.reference);
    if (target == nullptr) return;
  }
  const std::optional<std::string_view> word = openapi::first_non_null_type(*target);
  if (word == "array") shapes.array = true;
  // Without a type word, declared properties or a written additionalProperties make the value an
  // object. With another word, such as `string`, those keys are ignored.
  if (word == "object" || (!word && (!target->properties.values.empty() || target->additional_properties))) {
    shapes.object = true;
  }
  // The flags are switched on and never off, so a oneOf of a string and an object gives object =
  // true: the result says what the value may be, not what it must be.
  for (const auto* members : {target->one_of.get(), target->any_of.get(), target->all_of.get()}) {
    if (members == nullptr) continue;
    for (const Schema& member : *members) collect_shapes(components, member, depth + 1, shapes);
  }
}

// The names of the properties an object of the schema declares, its compositions' too, references followed as above.
void collect_property_names(const openapi::SchemaEntries* components, const Schema& schema, int depth,
                            std::vector<std::string>& names) {
  if (depth > 8) return;
  const Schema* target = &schema;
  if (schema.reference) {
    target = openapi::component_by_last_segment(components, *schema.reference);
    if (target == nullptr) return;
  }
  // Names are appended as met, so one declared by two members appears twice; wire_keys sorts the
  // list and removes the repeats.
  for (const auto& [name, property] : target->properties.values) names.push_back(name);
  for (const auto* members : {target->one_of.get(), target->any_of.get(), target->all_of.get()}) {
    if (members == nullptr) continue;
    for (const Schema& member : *members) collect_property_names(components, member, depth + 1, names);
  }
}

// A null schema gives neither shape, so the query and header functions then return nothing, while
// a label or matrix path parameter still gets its style.
ValueShapes value_shapes(const openapi::SchemaEntries* components, const Schema* schema) {
  ValueShapes shapes;
  if (schema != nullptr) collect_shapes(components, *schema, 0, shapes);
  return shapes;
}

// The style as sent: the one written when the location admits it, else the location's default.
std::string sent_style(const openapi::Parameter& parameter, ParameterLocation location) {
  // A query parameter written as `matrix` fails the test and is sent as `form`;
  // parameter_style_loss reports that same replacement.
  if (parameter.style && style_admitted(location, *parameter.style)) return *parameter.style;
  return std::string(default_style(location));
}

// The form style's explode is true unless written; every other style's is false.
bool sent_explode(std::optional<bool> written, std::string_view style) { return written.value_or(style == "form"); }

// An encoding holds explode as a raw JSON value, so anything but a boolean counts as not written
// and the default for the style applies.
std::optional<bool> encoding_explode(const openapi::Encoding& encoding) {
  if (!encoding.explode || !encoding.explode->is_bool()) return std::nullopt;
  return encoding.explode->as_bool();
}

std::optional<std::string_view> encoding_style(const openapi::Encoding& encoding) {
  if (!encoding.style || !encoding.style->is_text()) return std::nullopt;
  return encoding.style->as_text();
}

}  // namespace

bool style_admitted(ParameterLocation location, std::string_view style) {
  switch (location) {
    case ParameterLocation::Query:
      return among(kQueryStyles, style);
    case ParameterLocation::Path:
      return among(kPathStyles, style);
    case ParameterLocation::Header:
      return among(kHeaderStyles, style);
    // Cookie and other locations admit any style, so nothing is replaced for them.
    default:
      return true;
  }
}

std::optional<WireStyle> query_wire_style(const openapi::SchemaEntries* components, const openapi::Parameter& parameter,
                                          bool comma_separated) {
  const WireStyle wire{sent_style(parameter, ParameterLocation::Query),
                       sent_explode(parameter.explode, sent_style(parameter, ParameterLocation::Query))};
  if (wire.style == "deepObject") return std::nullopt;
  const ValueShapes shapes = value_shapes(components, parameter.schema.get());
  // An exploded array needs no wire style. For an array, `pipeDelimited` without a written explode
  // gives explode = false and is returned when `comma_separated` is false; plain `form` gives
  // explode = true and returns nothing.
  if (shapes.object || (shapes.array && !wire.explode && !comma_separated)) return wire;
  return std::nullopt;
}

std::vector<std::string> wire_keys(const openapi::SchemaEntries* components, std::string_view name, const Schema* schema,
                                   const std::optional<WireStyle>& wire) {
  std::vector<std::string> keys{std::string(name)};
  // The sender's own name stays in the list even when an object is spread. A parameter `filter`
  // with properties `status` and `limit`, sent as exploded form, gives `filter`, `limit`,
  // `status`; without explode it gives `filter` alone.
  if (!wire || wire->style != "form" || !wire->explode || schema == nullptr) return keys;
  collect_property_names(components, *schema, 0, keys);
  // Sorting has to come first, because std::unique drops equal neighbours only.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

// Counts how many lists hold each key, then marks the lists with a key counted more than once, in
// input order: {a, b}, {b}, {c} gives true, true, false. A list must not repeat a key, or its
// sender would appear to share with itself; wire_keys keeps that rule.
std::vector<bool> shared_wire_keys(const std::vector<std::vector<std::string>>& keys) {
  std::map<std::string, int, std::less<>> senders;
  for (const std::vector<std::string>& sent : keys) {
    for (const std::string& key : sent) ++senders[key];
  }
  std::vector<bool> shared;
  for (const std::vector<std::string>& sent : keys) {
    shared.push_back(std::any_of(sent.begin(), sent.end(), [&](const std::string& key) { return senders[key] > 1; }));
  }
  return shared;
}

std::optional<WireStyle> path_wire_style(const openapi::SchemaEntries* components, const openapi::Parameter& parameter) {
  const WireStyle wire{sent_style(parameter, ParameterLocation::Path), parameter.explode.value_or(false)};
  // Label and matrix are returned for any value, scalars included, and even without a schema. In
  // the simple style an object alone needs the result; an array or scalar returns nothing.
  if (wire.style != "simple" || value_shapes(components, parameter.schema.get()).object) return wire;
  return std::nullopt;
}

std::optional<WireStyle> header_wire_style(const openapi::SchemaEntries* components,
                                           const openapi::Parameter& parameter) {
  // The written style is not consulted, since `simple` is the one style a header admits; explode
  // alone can vary.
  if (!value_shapes(components, parameter.schema.get()).object) return std::nullopt;
  return WireStyle{"simple", parameter.explode.value_or(false)};
}

std::optional<WireStyle> form_wire_style(const openapi::SchemaEntries* components, const Schema& property,
                                         const openapi::Encoding* encoding) {
  if (encoding == nullptr || (!encoding->style && !encoding->explode)) return std::nullopt;
  const std::optional<std::string_view> written = encoding_style(*encoding);
  // Form properties use the query table. A style that is absent, not text or outside the table
  // becomes `form`, and explode is then defaulted from that result: `spaceDelimited` alone gives
  // explode = false, so an array is joined.
  const std::string style(written && among(kQueryStyles, *written) ? *written : "form");
  if (style == "deepObject") return std::nullopt;
  const WireStyle wire{style, sent_explode(encoding_explode(*encoding), style)};
  const ValueShapes shapes = value_shapes(components, &property);
  if (shapes.object || (shapes.array && !wire.explode)) return wire;
  return std::nullopt;
}

std::optional<std::string> parameter_style_loss(const openapi::Parameter& parameter) {
  if (!parameter.style || !parameter.location) return std::nullopt;
  const ParameterLocation location = *parameter.location;
  if (location == ParameterLocation::Cookie || location == ParameterLocation::Other) return std::nullopt;
  if (style_admitted(location, *parameter.style)) return std::nullopt;
  // Cookie and other locations have returned above, so the last branch can only be a header.
  const std::string_view where = location == ParameterLocation::Query  ? "query"
                                 : location == ParameterLocation::Path ? "path"
                                                                       : "header";
  return "the style `" + *parameter.style + "` of parameter `" + parameter.name + "` does not apply to " +
         std::string(where) + " parameters; it is sent in the " + std::string(default_style(location)) + " style";
}

std::optional<std::string> form_style_loss(std::string_view property, const openapi::Encoding& encoding) {
  if (!encoding.style) return std::nullopt;
  const std::optional<std::string_view> written = encoding_style(encoding);
  if (written && among(kQueryStyles, *written)) return std::nullopt;
  // A style that is not text has no string to quote, so its JSON is shown instead: a number 3
  // appears as `3`.
  const std::string shown = written ? std::string(*written) : json::write_compact(*encoding.style);
  return "the encoding style `" + shown + "` of form property `" + std::string(property) +
         "` does not apply to form bodies; it is sent in the form style";
}

}  // namespace tolvane::ir

// Diagnostic rendering of schemas, walking the record tables.
#include "openapi/model/schema_debug.h"

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "openapi/model/shown_value.h"

namespace tolvane::openapi {
namespace {

// Builds the diagnostic text by appending to one output string through overloaded render
// functions, chosen by the static type of each value. Wrappers and containers add their
// punctuation and call render again on what they hold, while records walk the field lists in their
// RecordTraits, so nested schemas recurse through the same overloads. The debug_text functions are
// the way in: most start an empty string through text_of, and JSON values go through render_json.
// PrintTo streams what debug_text returns.
void render(std::string& out, const std::string& text) { out += shown::quoted(text); }
// A string literal passed to render would land here, because pointer to bool beats the conversion
// to std::string; fixed words are therefore appended with +=.
void render(std::string& out, bool flag) { out += flag ? "true" : "false"; }
// A plain int argument would be ambiguous between this overload and the bool one, so counts must
// arrive as std::uint64_t.
void render(std::string& out, std::uint64_t n) { out += std::to_string(n); }
void render(std::string& out, const json::Value& value) { out += debug_text(value); }
void render(std::string& out, TypeExtension value) { out += type_extension_name(value); }
// These declarations must precede the templates below. A template body finds by ordinary lookup
// only the overloads declared before it, and argument-dependent lookup does not search this
// unnamed namespace for a type such as std::vector<std::string>.
void render(std::string& out, const Schema& schema);
void render(std::string& out, const Discriminator& discriminator);
void render(std::string& out, const EnumValueName& name);
void render(std::string& out, const SchemaProperties& properties);
void render(std::string& out, const RequiredList& required);
void render(std::string& out, const TypeField& type);
void render(std::string& out, const AdditionalProperties& additional);
template <class T>
void render(std::string& out, const std::optional<T>& value);
template <class T>
void render(std::string& out, const std::vector<T>& items);
template <class V>
void render(std::string& out, const json::OrderedMap<std::string, V>& map);
template <class T>
void render(std::string& out, const Box<T>& box);

template <class T>
void render(std::string& out, const std::optional<T>& value) {
  if (!value) {
    out += "None";
    return;
  }
  out += "Some(";
  render(out, *value);
  out += ')';
}

template <class T>
void render(std::string& out, const std::vector<T>& items) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    render(out, items[i]);
  }
  out += ']';
}

// Keys are quoted and entries keep the map's iteration order; an empty map gives `{}`.
template <class V>
void render(std::string& out, const json::OrderedMap<std::string, V>& map) {
  out += '{';
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) out += ", ";
    first = false;
    render(out, key);
    out += ": ";
    render(out, value);
  }
  out += '}';
}

// An empty box reads the same as an empty optional, so the output does not show which of the two
// holds a field.
template <class T>
void render(std::string& out, const Box<T>& box) {
  if (!box) {
    out += "None";
    return;
  }
  out += "Some(";
  render(out, *box);
  out += ')';
}

// The fold over the comma operator runs left to right, which keeps the output in list order. The
// caller owns `first`, so the separator state carries over from one list to the next.
template <class R, class... Fs>
void render_fields(std::string& out, const R& record, bool& first, FieldList<Fs...>) {
  auto one = [&](std::string_view name, const auto& value) {
    out += first ? " " : ", ";
    first = false;
    out += name;
    out += ": ";
    render(out, value);
  };
  (one(Fs::name, Fs::get(record)), ...);
}

// The fields in table order, then the members that no key sets.
template <class R>
void render_record(std::string& out, const R& record) {
  out += RecordTraits<R>::name;
  out += " {";
  bool first = true;
  render_fields(out, record, first, typename RecordTraits<R>::fields{});
  // Only traits that declare an extras list take this branch. Passing the same `first` makes an
  // extra that follows a field start with a comma, not a second opening space.
  if constexpr (requires { typename RecordTraits<R>::extras; })
    render_fields(out, record, first, typename RecordTraits<R>::extras{});
  // A record that rendered nothing closes as `Name {}`; one with fields closes as `Name { a: 1, b:
  // 2 }`.
  out += first ? "}" : " }";
}

void render(std::string& out, const Schema& schema) { render_record(out, schema); }
void render(std::string& out, const Discriminator& discriminator) { render_record(out, discriminator); }
void render(std::string& out, const EnumValueName& name) { render_record(out, name); }

void render(std::string& out, const SchemaProperties& properties) {
  out += "SchemaProperties { values: ";
  // The SchemaMap matches the OrderedMap template through its base class, so it needs no overload
  // of its own.
  render(out, properties.values);
  out += ", declared: ";
  render(out, properties.declared);
  out += " }";
}

// Keeps an absent list apart from an empty one: the first gives `Unlisted`, the second
// `Listed([])`.
void render(std::string& out, const RequiredList& required) {
  if (!required.is_listed()) {
    out += "Unlisted";
    return;
  }
  out += "Listed(";
  render(out, required.names());
  out += ')';
}

// Alternatives are told apart by index, so the kTypeField constants must follow the order of the
// variant's types.
void render(std::string& out, const TypeField& type) {
  if (type.index() == kTypeFieldSingle) {
    out += "Single(";
    render(out, std::get<kTypeFieldSingle>(type));
  } else {
    out += "Multiple(";
    render(out, std::get<kTypeFieldMultiple>(type));
  }
  out += ')';
}

void render(std::string& out, const AdditionalProperties& additional) {
  if (additional.index() == kAdditionalPropertiesBool) {
    out += "Bool(";
    render(out, std::get<kAdditionalPropertiesBool>(additional));
  } else {
    out += "Schema(";
    // The held alternative is dereferenced without a test, so it must hold a schema; the text then
    // shows the schema itself with no `Some(..)` around it.
    render(out, *std::get<kAdditionalPropertiesSchema>(additional));
  }
  out += ')';
}

// Arrays and objects recurse, so {"a": [1, null]} becomes `Object {"a": Array [Number(1), Null]}`.
// Signed and unsigned integers share the `Number` label.
void render_json(std::string& out, const json::Value& value) {
  switch (value.kind()) {
    case json::ValueKind::Null: out += "Null"; return;
    case json::ValueKind::Bool: out += value.as_bool() ? "Bool(true)" : "Bool(false)"; return;
    case json::ValueKind::Unsigned: out += "Number(" + std::to_string(value.as_unsigned()) + ")"; return;
    case json::ValueKind::Signed: out += "Number(" + std::to_string(value.as_signed()) + ")"; return;
    // float_text keeps the fraction of whole floats, so 1.0 shows as `Number(1.0)` and the integer
    // 1 as `Number(1)`.
    case json::ValueKind::Float: out += "Number(" + shown::float_text(value.as_float()) + ")"; return;
    case json::ValueKind::Text: out += "String(" + shown::quoted(value.as_text()) + ")"; return;
    case json::ValueKind::Array: {
      out += "Array [";
      bool first = true;
      for (const json::Value& item : value.as_array()) {
        if (!first) out += ", ";
        first = false;
        render_json(out, item);
      }
      out += ']';
      return;
    }
    case json::ValueKind::Object: {
      out += "Object {";
      bool first = true;
      for (const auto& [key, member] : value.as_object()) {
        if (!first) out += ", ";
        first = false;
        out += shown::quoted(key);
        out += ": ";
        render_json(out, member);
      }
      out += '}';
      return;
    }
  }
}

template <class T>
std::string text_of(const T& value) {
  std::string out;
  render(out, value);
  return out;
}

}  // namespace

std::string debug_text(const Schema& schema) { return text_of(schema); }
std::string debug_text(const SchemaProperties& properties) { return text_of(properties); }
std::string debug_text(const TypeField& type) { return text_of(type); }
std::string debug_text(const RequiredList& required) { return text_of(required); }
std::string debug_text(const AdditionalProperties& additional) { return text_of(additional); }
std::string debug_text(TypeExtension extension) { return type_extension_name(extension); }
std::string debug_text(const Discriminator& discriminator) { return text_of(discriminator); }
std::string debug_text(const EnumValueName& name) { return text_of(name); }
std::string debug_text(const json::Value& value) {
  // This calls render_json directly because render for a JSON value calls debug_text; going
  // through text_of would recurse without end.
  std::string out;
  render_json(out, value);
  return out;
}

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of the types they print.
void PrintTo(const Schema& schema, std::ostream* os) { *os << debug_text(schema); }
void PrintTo(const Discriminator& discriminator, std::ostream* os) { *os << debug_text(discriminator); }
void PrintTo(const EnumValueName& name, std::ostream* os) { *os << debug_text(name); }

}  // namespace tolvane::openapi

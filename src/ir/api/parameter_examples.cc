// The example value of a parameter for usage snippets.
#include "ir/api/parameter_examples.h"

#include <array>
#include <cstdint>
#include <limits>
#include <set>

#include "naming/ascii.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

namespace {

// Finds the example value a usage snippet shows for a parameter and turns it into a Python
// literal. `parameter_example_value` picks a JSON value from the document,
// `parameter_example_literal` fits it to the schema's type and hands it to the caller's writer,
// and number parameters pass through `as_float_literal` so that they read as floats.
// `placeholder_string_literal` does not look at examples: it takes a string default or makes up a
// word of a permitted length. Returned JSON pointers refer into the arguments, which must outlive
// them.
constexpr std::string_view kComponentExamples = "#/components/examples/";

// A length beyond any real limit gives no placeholder instead of a text that would exhaust memory.
constexpr std::uint64_t kLongestPlaceholder = 1 << 16;

const openapi::Schema* schema_of(const openapi::Parameter& parameter) {
  return parameter.schema ? parameter.schema.get() : nullptr;
}

std::optional<std::string_view> type_word(const openapi::Parameter& parameter) {
  const openapi::Schema* schema = schema_of(parameter);
  return schema == nullptr ? std::nullopt : first_non_null_type(*schema);
}

const json::Value* own_or_first_example(const openapi::Schema& schema) {
  if (schema.example) return schema.example.get();
  if (!schema.examples.empty()) return &schema.examples.front();
  return nullptr;
}

bool fits_int64(std::string_view digits, bool negative) {
  std::uint64_t value = 0;
  // The negative range reaches one further: 9223372036854775808 fits only with a minus sign.
  const std::uint64_t limit = negative ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
                                       : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  for (const char c : digits) {
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so `value` cannot wrap: at 922337203685477580 a next digit 8 fails
    // for a positive number, since (limit - 8) / 10 is 922337203685477579. The text must hold
    // ASCII digits alone, which the caller checks first.
    if (value > (limit - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

}  // namespace

const json::Value* resolve_example(const openapi::OpenApi& document, const openapi::ParameterExample& example) {
  if (example.value) return &*example.value;
  std::set<std::string> visited;
  const openapi::ParameterExample* current = &example;
  while (current->reference && current->reference->starts_with(kComponentExamples)) {
    const std::string name = current->reference->substr(kComponentExamples.size());
    // A name seen twice means the references form a cycle, which would otherwise loop forever.
    if (!visited.insert(name).second) return nullptr;
    const openapi::ParameterExample* target = document.components.examples.get(name);
    if (target == nullptr) return nullptr;
    if (target->value) return &*target->value;
    current = target;
  }
  return nullptr;
}

const json::Value* parameter_example_value(const openapi::OpenApi& document, const openapi::Parameter& parameter) {
  const json::Value* own = parameter.example ? &*parameter.example : nullptr;
  if (own == nullptr) {
    for (const auto& [name, example] : parameter.examples) {
      if ((own = resolve_example(document, example)) != nullptr) break;
    }
  }
  const openapi::Schema* schema = schema_of(parameter);
  if (schema == nullptr) return nullptr;
  // The type is read from the schema as written, without following its reference, so a parameter
  // whose schema is only a reference looks to the component's example and not to its own.
  if (first_non_null_type(*schema) == "string" && own != nullptr) return own;
  if (const json::Value* example = own_or_first_example(*schema)) return example;
  if (schema->reference) {
    const std::string& reference = *schema->reference;
    const std::size_t slash = reference.rfind('/');
    const std::string_view name =
        slash == std::string::npos ? std::string_view(reference) : std::string_view(reference).substr(slash + 1);
    if (const openapi::Schema* component = openapi::find_component_schema(document.components.schemas, name)) {
      return own_or_first_example(*component);
    }
  }
  return nullptr;
}

std::optional<ExampleLiteral> parameter_example_literal(const openapi::OpenApi& document,
                                                     const openapi::Parameter& parameter,
                                                     const PythonLiteralWriter& literal) {
  const json::Value* value = parameter_example_value(document, parameter);
  const openapi::Schema* schema = schema_of(parameter);
  // An array without an example borrows one from its items: an item example 5 becomes the
  // one-element list `[5]`.
  if (value == nullptr && schema != nullptr && first_non_null_type(*schema) == "array" && schema->items) {
    if (const json::Value* item = own_or_first_example(*schema->items)) {
      return literal(json::Value::array(json::Array{*item}), false);
    }
  }
  if (value == nullptr) return std::nullopt;
  if (schema == nullptr) return literal(*value, false);
  const std::optional<std::string_view> type = first_non_null_type(*schema);
  if (type == "string" && !value->is_text()) return std::nullopt;
  if (type == "number") {
    std::optional<ExampleLiteral> example = literal(*value, false);
    if (example) return as_float_literal(std::move(*example));
    return std::nullopt;
  }
  return literal(*value, schema->format == "int64");
}

std::string float_literal_text(std::string_view text) {
  std::string_view digits = text;
  const bool negative = digits.starts_with('-');
  if (digits.starts_with('+') || negative) digits.remove_prefix(1);
  if (digits.empty() || !naming::all_digits(digits)) return std::string(text);
  // Fifteen digits or fewer always fit, so only longer texts are measured. `-3` becomes `-3.0`,
  // while `1.5`, a lone `-` and `99999999999999999999` stay as they are.
  if (digits.size() > 15 && !fits_int64(digits, negative)) return std::string(text);
  return std::string(text) + ".0";
}

ExampleLiteral as_float_literal(ExampleLiteral example) {
  std::string text = float_literal_text(example.python);
  // The only change made is an appended `.0`, so equal sizes mean the text is untouched and the
  // value stays too.
  if (text.size() == example.python.size()) return example;
  example.python = std::move(text);
  // Digits beyond 2^53 are the nearest double's, not the value's: the value stays, and says how it is written.
  constexpr std::uint64_t kExactInDouble = std::uint64_t{1} << 53;
  const json::Value& value = example.value;
  // Doubles hold each integer up to 9007199254740992 exactly; 9007199254740993 would become
  // 9007199254740992, so such a value is kept and only marked.
  if (value.is_unsigned() && value.as_unsigned() <= kExactInDouble) {
    example.value = json::Value::floating(static_cast<double>(value.as_unsigned()));
  } else if (value.is_signed() && value.as_signed() >= -static_cast<std::int64_t>(kExactInDouble)) {
    example.value = json::Value::floating(static_cast<double>(value.as_signed()));
  } else if (value.is_integer()) {
    example.lone_integer_digits = LoneIntegerDigits::RoundedFloat;
  }
  return example;
}

std::optional<ExampleLiteral> placeholder_string_literal(const openapi::Parameter& parameter,
                                                      const PythonLiteralWriter& literal) {
  // The index is the word's length: `kWords[3]` is `foo`. A word that is replaced must keep its
  // length, or the placeholder breaks the limit it was chosen for.
  static constexpr std::array<std::string_view, 13> kWords = {
      "",       "x",       "xy",       "foo",       "buzz",       "alpha",       "banana",
      "apricot", "mandarin", "nectarine", "strawberry", "pomegranate", "blackcurrant"};
  if (type_word(parameter) != "string") return std::nullopt;
  const openapi::Schema& schema = *schema_of(parameter);
  if (schema.default_value && schema.default_value->is_text()) return literal(*schema.default_value, false);
  std::uint64_t length = 0;
  // The minimum decides first: 5 gives `alpha`. Without one, a maximum below 10 is used in full,
  // so 4 gives `buzz` and 0 an empty text; a maximum of 10 or more gives no placeholder.
  if (schema.min_length && *schema.min_length > 0) {
    length = *schema.min_length;
  } else if (schema.max_length && *schema.max_length < 10) {
    length = *schema.max_length;
  } else {
    return std::nullopt;
  }
  if (length > kLongestPlaceholder) return std::nullopt;
  std::string word;
  if (length <= 12) {
    word = kWords[length];
  } else {
    // Beyond the longest word, dots fill up the rest: 15 gives `blackcurrant...`.
    word = std::string(kWords[12]) + std::string(length - 12, '.');
  }
  return ExampleLiteral::of_json(json::Value::text(std::move(word)));
}

}  // namespace tolvane::ir

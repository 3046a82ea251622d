// Enum values against the constraints of a narrowing schema.
#include "ir/types/value_checks.h"

// Must come before the pcre2.h include: it makes the unsuffixed pcre2_ names stand for the 8-bit
// library, whose patterns and subjects are read as UTF-8 under PCRE2_UTF.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <memory>
#include <string>

#include "platform/utf8.h"

namespace tolvane::ir {

namespace {

// A search may take this many backtracking steps; beyond it the verdict is Undecided. The depth and heap
// limits keep a pathological pattern from exhausting memory before the step limit is reached.
constexpr std::uint32_t kMatchLimit = 1'000'000;
constexpr std::uint32_t kDepthLimit = 100'000;
// pcre2_set_heap_limit counts in kibibytes, so 64 * 1024 allows 64 MiB.
constexpr std::uint32_t kHeapLimitKiB = 64 * 1024;

// PCRE2 has a separate free function for each kind of object, hence one deleter each; through them
// every early return in pattern_verdict releases what was created before it.
struct CodeDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextDeleter {
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};

// Searches the value for the pattern: Fits on a match, Fails without one, Undecided when the pattern does not
// compile or the search fails. The engine's shortcuts are switched off so that the step limit bounds a plain
// backtracking search, as the pattern's author would expect of it.
ValueVerdict pattern_verdict(std::string_view value, const std::string& pattern) {
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  // The pattern goes in with its length, so a zero byte inside it does not end it. With PCRE2_UCP,
  // classes such as \d and \w go by Unicode properties instead of ASCII.
  const std::unique_ptr<pcre2_code, CodeDeleter> code(
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                    PCRE2_UTF | PCRE2_UCP | PCRE2_NO_AUTO_POSSESS | PCRE2_NO_START_OPTIMIZE | PCRE2_NO_DOTSTAR_ANCHOR,
                    &error_code, &error_offset, nullptr));
  if (!code) return ValueVerdict::Undecided;
  const std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
      pcre2_match_data_create_from_pattern(code.get(), nullptr));
  const std::unique_ptr<pcre2_match_context, MatchContextDeleter> context(pcre2_match_context_create(nullptr));
  // Running out of memory says nothing about the value, so it must not come out as Fails.
  if (!data || !context) return ValueVerdict::Undecided;
  pcre2_set_match_limit(context.get(), kMatchLimit);
  pcre2_set_depth_limit(context.get(), kDepthLimit);
  pcre2_set_heap_limit(context.get(), kHeapLimitKiB);
  const int result = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(value.data()), value.size(), 0, 0,
                                 data.get(), context.get());
  // A match returns a count of capture pairs, not a flag, so zero and above all mean a match.
  if (result >= 0) return ValueVerdict::Fits;
  if (result == PCRE2_ERROR_NOMATCH) return ValueVerdict::Fails;
  // What is left are the other negative codes, such as a limit reached or a value that is not
  // valid UTF-8.
  return ValueVerdict::Undecided;
}

// Entries that are not text are passed over: the number 1 in an enum does not match the value "1".
bool holds_text(const std::vector<json::Value>& values, std::string_view value) {
  for (const json::Value& candidate : values) {
    if (candidate.is_text() && candidate.as_text() == value) return true;
  }
  return false;
}

// The keys not_matches accepts. Title, description, default and the example keys do not constrain
// and are ignored; the others are read there. A constraining key added here without being read
// there would turn an Undecided into a wrong verdict.
constexpr std::array<std::string_view, 11> kNotKeys = {"type",     "enum",     "title",     "const",
                                                       "example",  "default",  "pattern",   "examples",
                                                       "minLength", "maxLength", "description"};

// A length of a `not` object: absent, or a non-negative integer; anything else cannot be judged.
bool read_length(const json::Object& object, std::string_view key, std::optional<std::uint64_t>& out) {
  // The result tells whether the length can be judged, not whether it is present: an absent key
  // gives true and leaves `out` unset.
  const json::Value* value = object.get(key);
  if (value == nullptr) return true;
  if (!value->is_unsigned()) return false;
  out = value->as_unsigned();
  return true;
}

// Whether the `not` excludes the value (Fits: it does), or Undecided.
ValueVerdict not_matches(const openapi::Box<json::Value>& not_schema, std::string_view value) {
  // The verdict is about the `not` schema itself: Fits means the value matches it and is therefore
  // excluded. An absent `not` matches nothing.
  if (!not_schema) return ValueVerdict::Fails;
  const json::Value& raw = *not_schema;
  // As a schema, true matches every value and false matches none, so `not: true` excludes every
  // value.
  if (raw.is_bool()) return raw.as_bool() ? ValueVerdict::Fits : ValueVerdict::Fails;
  if (!raw.is_object()) return ValueVerdict::Undecided;
  const json::Object& object = raw.as_object();
  // Runs before any constraint is looked at, so one unknown key gives Undecided even where the
  // type alone would have settled the matter.
  for (const auto& [key, member] : object) {
    bool known = false;
    for (const std::string_view allowed : kNotKeys) known = known || key == allowed;
    if (!known) return ValueVerdict::Undecided;
  }
  const json::Value* type = object.get("type");
  if (type != nullptr && !type->is_text()) return ValueVerdict::Undecided;
  const json::Value* pattern = object.get("pattern");
  if (pattern != nullptr && !pattern->is_text()) return ValueVerdict::Undecided;
  const json::Value* enum_values = object.get("enum");
  if (enum_values != nullptr && !enum_values->is_array()) return ValueVerdict::Undecided;
  // The value is always a string, so a `not` of {"type": "integer"} cannot match it. This is
  // decided before the lengths are read, so an unreadable minLength no longer matters here.
  if (type != nullptr && type->as_text() != "string") return ValueVerdict::Fails;
  std::optional<std::uint64_t> min_length;
  std::optional<std::uint64_t> max_length;
  if (!read_length(object, "minLength", min_length) || !read_length(object, "maxLength", max_length)) {
    return ValueVerdict::Undecided;
  }
  // With {"enum": ["a", "b"]} the value "a" gives Fits here, which schema_verdict turns into
  // Fails.
  return string_value_fits(value, enum_values != nullptr ? &enum_values->as_array() : nullptr, object.get("const"),
                           pattern != nullptr ? &pattern->as_text() : nullptr, min_length, max_length);
}

ValueVerdict schema_verdict(const openapi::Schema& schema, std::string_view value) {
  // None of these is evaluated here, so the presence of one is enough for Undecided, even if the
  // enum or const would exclude the value.
  if (schema.discarded_composition || schema.conditional || schema.dynamic_ref || schema.recursive_ref ||
      schema.format) {
    return ValueVerdict::Undecided;
  }
  const ValueVerdict own = string_value_fits(
      value, schema.enum_values ? schema.enum_values.get() : nullptr,
      schema.const_value ? schema.const_value.get() : nullptr,
      schema.pattern ? schema.pattern.get() : nullptr,
      schema.min_length ? std::optional<std::uint64_t>(*schema.min_length) : std::nullopt,
      schema.max_length ? std::optional<std::uint64_t>(*schema.max_length) : std::nullopt);
  // Undecided outranks exclusion: a value that the schema's own enum excludes still gives
  // Undecided when the `not` cannot be judged.
  if (own == ValueVerdict::Undecided) return ValueVerdict::Undecided;
  const ValueVerdict excluded = not_matches(schema.not_schema, value);
  if (excluded == ValueVerdict::Undecided) return ValueVerdict::Undecided;
  // The two verdicts point in opposite ways: `own` must be Fits and `excluded` must be Fails for
  // the value to pass.
  if (own == ValueVerdict::Fails || excluded == ValueVerdict::Fits) return ValueVerdict::Fails;
  return ValueVerdict::Fits;
}

}  // namespace

// A null pointer or an empty optional means that the constraint is absent; an enum that is present
// but empty excludes every value.
ValueVerdict string_value_fits(std::string_view value, const std::vector<json::Value>* enum_values,
                               const json::Value* const_value, const std::string* pattern,
                               std::optional<std::uint64_t> min_length, std::optional<std::uint64_t> max_length) {
  // Counts code points, not bytes: "é" takes two bytes in UTF-8 but has length 1.
  const std::uint64_t length = platform::decode_utf8(value).size();
  // The pattern is judged first, so an undecidable one gives Undecided even when the enum, const
  // or lengths below would exclude the value.
  if (pattern != nullptr) {
    const ValueVerdict searched = pattern_verdict(value, *pattern);
    if (searched != ValueVerdict::Fits) return searched;
  }
  if (enum_values != nullptr && !holds_text(*enum_values, value)) return ValueVerdict::Fails;
  // A const that is not text, such as the number 1, excludes every string.
  if (const_value != nullptr && !(const_value->is_text() && const_value->as_text() == value)) {
    return ValueVerdict::Fails;
  }
  if (min_length && length < *min_length) return ValueVerdict::Fails;
  if (max_length && length > *max_length) return ValueVerdict::Fails;
  return ValueVerdict::Fits;
}

ValueVerdict value_fits_schemas(const openapi::Schema& first, const openapi::Schema& second,
                                const openapi::Schema& third, std::string_view value) {
  // Stops at the first verdict other than Fits, so the order of the schemas counts: an Undecided
  // from the first hides a Fails from the second.
  for (const openapi::Schema* schema : {&first, &second, &third}) {
    const ValueVerdict verdict = schema_verdict(*schema, value);
    if (verdict != ValueVerdict::Fits) return verdict;
  }
  return ValueVerdict::Fits;
}

}  // namespace tolvane::ir

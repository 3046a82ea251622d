// Escaping of reserved names and digit-led names in generated Python identifiers.
#include "naming/identifiers.h"

#include <algorithm>

#include "naming/ascii.h"
#include "naming/remembered.h"
#include "naming/words.h"
#include "platform/utf8.h"

namespace tolvane::naming {
namespace {

constexpr std::array<std::string_view, 10> kFurtherReservedNames = {
    "all", "int", "map", "set", "bool", "list", "long", "uuid", "float", "complex"};

// Names a model field must not take, as the reference generator escapes them: attributes that every pydantic model
// has.
constexpr std::array<std::string_view, 7> kModelMemberNames = {"copy",   "json",     "self",     "kwargs",
                                                                "schema", "validate", "construct"};

// The other names a field would break, which only tolvane escapes: `dict`, which the SDK's own encoders call on
// every model they send; the modules `typing` and `pydantic`, which every model class body reads after its fields;
// `model_config`, which the class binds itself (a field of that name would be dropped); the other methods of
// pydantic 1's BaseModel, which refuses a field that hides one; and pydantic 2's `model_` members, which a field
// would hide (a model extending one could not be sent, and an answer would read pydantic's own attribute).
constexpr std::array<std::string_view, 25> kFurtherModelMemberNames = {
    "dict",
    "typing",
    "pydantic",
    "from_orm",
    "parse_obj",
    "parse_raw",
    "parse_file",
    "schema_json",
    "update_forward_refs",
    "model_copy",
    "model_dump",
    "model_extra",
    "model_config",
    "model_fields",
    "model_rebuild",
    "model_validate",
    "model_construct",
    "model_dump_json",
    "model_post_init",
    "model_fields_set",
    "model_json_schema",
    "model_validate_json",
    "model_computed_fields",
    "model_validate_strings",
    "model_parametrized_name"};

// The functions a package's lazy-import `__init__.py` calls by their global names: importing a module of the
// package under one of these names would rebind it there, and every later lazy import would fail.
constexpr std::array<std::string_view, 3> kLazyImportCalls = {"getattr", "import_module", "sorted"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view text) {
  return std::find(names.begin(), names.end(), text) != names.end();
}

// Prefix-then-text, built by appending (GCC 12 warns falsely about `"x" + std::string`).
std::string prefixed(std::string_view prefix, std::string_view text) {
  std::string out;
  out.reserve(prefix.size() + text.size());
  out += prefix;
  out += text;
  return out;
}

}  // namespace

bool is_python_keyword(std::string_view text) { return listed(PYTHON_KEYWORDS, text); }

namespace {

template <std::size_t N>
constexpr std::size_t longest(const std::array<std::string_view, N>& names) {
  std::size_t most = 0;
  for (const std::string_view name : names) most = std::max(most, name.size());
  return most;
}

// A longer text (as every long type name is) is none of the reserved names, and needs no search.
constexpr std::size_t kLongestReservedName = std::max(longest(PYTHON_KEYWORDS), longest(kFurtherReservedNames));

}  // namespace

bool is_reserved_name(std::string_view text) {
  if (text.size() > kLongestReservedName) return false;
  return is_python_keyword(text) || listed(kFurtherReservedNames, text);
}

std::string ascii_identifier(std::string_view text) {
  std::string out;
  // One "_" for each character but an ASCII letter or digit; the bytes are the characters when all are ASCII, and
  // are changed in place.
  if (is_ascii(text)) {
    out = text;
    for (char& c : out) {
      if (!is_letter_or_digit(c)) c = '_';
    }
  } else {
    out.reserve(text.size());
    for (char32_t c : platform::decode_utf8(text)) out += is_letter_or_digit(c) ? static_cast<char>(c) : '_';
  }
  if (!out.empty() && is_digit(out.front())) return prefixed("_", out);
  return out;
}

namespace {

std::string convert_snake_identifier(std::string_view text) {
  std::string name = snake_case_text(text);
  if (name.empty()) return name;
  if (is_digit(name.front())) return prefixed("f_", name);
  if (is_reserved_name(name)) name += '_';
  return name;
}

std::string convert_snake_name(std::string_view text) {
  std::string name = snake_case(text);
  if (name.empty()) return name;
  if (is_digit(name.front())) return prefixed("_", name);
  if (is_reserved_name(name) || listed(kLazyImportCalls, name)) name += '_';
  return name;
}

}  // namespace

std::string snake_identifier(std::string_view text) { return remembered<convert_snake_identifier>(text); }

std::string snake_name(std::string_view text) { return remembered<convert_snake_name>(text); }

std::string parameter_snake_name(std::string_view text) {
  const std::string name = snake_case_text(text);
  if (!name.empty() && is_digit(name.front())) return prefixed("_", name);
  return snake_identifier(text);
}

std::string field_identifier(std::string_view text, MemberNames members) {
  return field_identifier_of_snake(snake_identifier(text), members);
}

std::string field_identifier_of_snake(std::string snake, MemberNames members) {
  if (listed(kModelMemberNames, snake) || (members == MemberNames::kEvery && is_further_model_member_name(snake))) {
    snake += '_';
  }
  return snake;
}

bool is_further_model_member_name(std::string_view name) { return listed(kFurtherModelMemberNames, name); }

std::string keyword_safe_identifier(std::string_view text) {
  std::string name = ascii_identifier(snake_case(text));
  if (is_python_keyword(name)) name += '_';
  return name;
}

std::string safe_identifier(std::string_view name) {
  if (name.empty()) return std::string(1, '_');
  std::string out = is_digit(name.front()) ? prefixed("_", name) : std::string(name);
  if (is_reserved_name(out)) out += '_';
  return out;
}

}  // namespace tolvane::naming

// Python identifiers from names: reserved-name and digit escaping for modules, fields and parameters.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tolvane::naming {

inline constexpr std::array<std::string_view, 35> PYTHON_KEYWORDS = {
    "False", "None",   "True",    "and",      "as",     "assert", "async",  "await", "break",
    "class", "continue", "def",   "del",      "elif",   "else",   "except", "finally", "for",
    "from",  "global", "if",      "import",   "in",     "is",     "lambda", "nonlocal", "not",
    "or",    "pass",   "raise",   "return",   "try",    "while",  "with",   "yield"};

// Exact, case-sensitive membership in PYTHON_KEYWORDS.
bool is_python_keyword(std::string_view text);

// A Python keyword or one of all, int, map, set, bool, list, long, uuid, float, complex.
bool is_reserved_name(std::string_view text);

// Every character but an ASCII letter or digit becomes "_"; a leading digit gets "_" in front.
std::string ascii_identifier(std::string_view text);

// `snake_case_text`, then "f_" before a leading digit, else "_" after a reserved name.
std::string snake_identifier(std::string_view text);

// Module name of a type or sub-client: `snake_case`, "_" before a leading digit, else "_" after
// a reserved name or a function that a package's lazy-import code calls (getattr, import_module, sorted).
std::string snake_name(std::string_view text);

// Python name of an operation parameter or body property ("2fa" gives _2fa).
std::string parameter_snake_name(std::string_view text);

// Which member names of a pydantic model a field name is kept apart from: the seven the reference generator escapes
// (copy, json, self, kwargs, schema, validate, construct), or every name a field would hide or that a model class
// body reads (dict, typing, pydantic, model_config, pydantic 1's other methods, pydantic 2's `model_` members).
enum class MemberNames : bool { kReference, kEvery };

// Python attribute name of a model field: `snake_identifier`, and "_" after the member names chosen.
std::string field_identifier(std::string_view text, MemberNames members = MemberNames::kEvery);
// `field_identifier` of a text whose `snake_identifier` is `snake`, for a caller that needs both.
std::string field_identifier_of_snake(std::string snake, MemberNames members = MemberNames::kEvery);
// Whether `name` is one of the member names that only MemberNames::kEvery keeps a field apart from.
bool is_further_model_member_name(std::string_view name);

// `ascii_identifier` of `snake_case`, "_" after a Python keyword (other reserved names stay).
std::string keyword_safe_identifier(std::string_view text);

// Any name as an identifier: the empty name becomes "_", a leading digit gets "_" in front, a
// reserved name gets "_" behind.
std::string safe_identifier(std::string_view name);

}  // namespace tolvane::naming

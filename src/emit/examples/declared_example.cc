// Declared examples (Python literal text or compact JSON text) read as example values of a type.
#include "emit/examples/declared_example.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <variant>

#include "emit/examples/example_type_tests.h"
#include "emit/examples/synthetic_example.h"
#include "emit/python/string_text.h"
#include "ir/types/example_text.h"
#include "naming/python_literal.h"
#include "json/json_writer.h"

namespace tolvane::emit::examples {
namespace {

using ir::PrimitiveKind;

constexpr std::string_view kDefaultDateTime = "2024-01-15T09:30:00+00:00";

bool starts_with(std::string_view text, char c) { return !text.empty() && text.front() == c; }

// A declared example: the literal text lowering wrote, or a part of a value read from such a text already. A part
// is not written out to be read again: its text is written only where the text itself is shown or compared.
class Declared {
 public:
  static Declared of_text(std::string_view text) {
    Declared declared;
    declared.text_ = std::string(text);
    return declared;
  }
  static Declared of_value(const json::Value& value) {
    Declared declared;
    declared.value_ = &value;
    return declared;
  }

  const std::string& text() const {
    if (!text_) text_ = json::write_compact(*value_);
    return *text_;
  }
  // The value of a text that is JSON alone.
  std::optional<json::Value> strict() const { return value_ != nullptr ? *value_ : ir::read_example_text(*text_); }
  // The value of JSON text, or of JSON with True, False and None outside strings.
  std::optional<json::Value> lenient() const { return value_ != nullptr ? *value_ : literal_to_json(*text_); }
  // Whether its text starts with the bracket of an array or an object.
  bool opens_with(char bracket) const {
    if (value_ == nullptr) return starts_with(*text_, bracket);
    return bracket == '[' ? value_->is_array() : bracket == '{' && value_->is_object();
  }

 private:
  Declared() = default;
  mutable std::optional<std::string> text_;
  const json::Value* value_ = nullptr;
};

std::optional<ExampleValue> example_from(ExampleContext& ctx, const ir::TypeRef& declared, const Declared& example);

bool is_int64_text(std::string_view text) {
  if (starts_with(text, '+')) {
    text.remove_prefix(1);
    if (starts_with(text, '-')) return false;
  }
  std::int64_t parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::optional<ExampleValue> string_example(const ExampleContext& ctx, std::string_view text) {
  if (text.empty()) return ExampleValue::of_text("");
  if (ctx.reference_mode && text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    return ExampleValue::of_text(python::double_quoted_from_single(text));
  }
  if (ctx.markdown) {
    return ExampleValue::of_text(starts_with(text, '"') ? python::markdown_snippet_literal(text) : std::string(text));
  }
  if (starts_with(text, '"')) {
    std::optional<json::Value> value = ir::read_example_text(text);
    if (value && value->is_text() && value->as_text().find('"') != std::string::npos &&
        value->as_text().find('\'') == std::string::npos) {
      return ExampleValue::of_text(*naming::python_literal(*value));
    }
  }
  return ExampleValue::of_text(std::string(text));
}

// A number too large for a double (a 5,000-digit integer, 1e999) or a YAML .inf / .nan is read as the text of
// its YAML spelling; the Python for it, when a number field can take it.
std::optional<std::string> non_finite_number(PrimitiveKind kind, std::string_view text) {
  const bool number = kind == PrimitiveKind::Int || kind == PrimitiveKind::Int64 || kind == PrimitiveKind::Float;
  if (!number || (text != "\".inf\"" && text != "\"-.inf\"" && text != "\".nan\"")) return std::nullopt;
  if (kind != PrimitiveKind::Float) return "";  // no int is infinite: the example is left out
  if (text == "\".nan\"") return "float(\"nan\")";
  return text == "\".inf\"" ? "float(\"inf\")" : "float(\"-inf\")";
}

std::optional<ExampleValue> scalar_example(const ExampleContext& ctx, PrimitiveKind kind, std::string_view text) {
  if (const std::optional<std::string> python = non_finite_number(kind, text)) {
    if (python->empty()) return std::nullopt;
    return ExampleValue::of_text(*python);
  }
  switch (kind) {
    case PrimitiveKind::Str:
    case PrimitiveKind::Bytes:
      return string_example(ctx, text);
    case PrimitiveKind::Float:
      if (!ctx.markdown && is_int64_text(text)) return ExampleValue::of_text(std::string(text) + ".0");
      return ExampleValue::of_text(std::string(text));
    case PrimitiveKind::Bool:
    case PrimitiveKind::BoolLiteralFalse:
    case PrimitiveKind::BoolLiteralTrue:
      if (text == "true") return ExampleValue::of_text("True");
      if (text == "false") return ExampleValue::of_text("False");
      return ExampleValue::of_text(std::string(text));
    default:
      return ExampleValue::of_text(std::string(text));
  }
}

// Reads `count` digits at `pos` into `out`.
bool read_digits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
  if (pos + count > text.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date; days past the month's end roll over.
std::int64_t days_from_civil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468 + (day - 1);
}

void civil_from_days(std::int64_t days, std::int64_t& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t mp = (5 * day_of_year + 2) / 153;
  day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
}

std::optional<std::string> read_date_time(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!read_digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !read_digits(text, 5, 2, month) ||
      text[7] != '-' || !read_digits(text, 8, 2, day)) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  std::size_t pos = 10;
  if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T' || text[pos] == 't')) {
    if (!read_digits(text, 11, 2, hour) || hour > 23 || text.size() <= 13 || text[13] != ':' ||
        !read_digits(text, 14, 2, minute) || minute > 59) {
      return std::nullopt;
    }
    pos = 16;
    if (pos < text.size() && text[pos] == ':') {
      if (!read_digits(text, pos + 1, 2, second) || second > 59) return std::nullopt;
      pos += 3;
      if (pos < text.size() && text[pos] == '.') {
        const std::size_t start = ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        if (pos == start) return std::nullopt;
      }
    }
  }
  const std::string_view offset = text.substr(pos);
  int offset_minutes = 0;
  if (offset != "Z") {
    if (offset.size() < 5 || (offset[0] != '+' && offset[0] != '-')) return std::nullopt;
    int offset_hour = 0, offset_minute = 0;
    const std::size_t minute_at = offset[3] == ':' ? 4 : 3;
    if (!read_digits(offset, 1, 2, offset_hour) || !read_digits(offset, minute_at, 2, offset_minute) ||
        offset.size() != minute_at + 2 || offset_hour >= 24 || offset_minute >= 60) {
      return std::nullopt;
    }
    offset_minutes = (offset[0] == '-' ? -1 : 1) * (offset_hour * 60 + offset_minute);
  }
  std::int64_t seconds = days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  seconds -= static_cast<std::int64_t>(offset_minutes) * 60;
  std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const std::int64_t of_day = seconds - days * 86400;
  std::int64_t utc_year = 0;
  int utc_month = 0, utc_day = 0;
  civil_from_days(days, utc_year, utc_month, utc_day);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02dT%02d:%02d:%02d+00:00", static_cast<long long>(utc_year),
                utc_month, utc_day, static_cast<int>(of_day / 3600), static_cast<int>(of_day / 60 % 60),
                static_cast<int>(of_day % 60));
  return std::string(buffer);
}

std::optional<ExampleValue> date_example(ExampleContext& ctx, PrimitiveKind kind, const Declared& example) {
  std::optional<json::Value> value = example.strict();
  if (!value || !value->is_text()) return std::nullopt;
  note_datetime_import(ctx);
  const std::string& s = value->as_text();
  if (kind == PrimitiveKind::Date) {
    return ExampleValue::call("datetime.date.fromisoformat",
                              {{std::nullopt, ExampleValue::of_text(python::string_literal(s))}});
  }
  std::string normalised = normalise_date_time(s);
  if (!ctx.markdown) normalised[10] = ' ';
  return ExampleValue::call("datetime.datetime.fromisoformat",
                            {{std::nullopt, ExampleValue::of_text(python::string_literal(normalised))}});
}

std::optional<ExampleValue> list_example(ExampleContext& ctx, const ir::TypeRef& item, const Declared& example) {
  std::optional<json::Value> value = example.lenient();
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<const json::Value*> kept;
  const bool dates = is_date_type(ctx, item);
  for (const json::Value& element : value->as_array()) {
    if (dates && std::any_of(kept.begin(), kept.end(), [&](const json::Value* k) { return *k == element; })) continue;
    kept.push_back(&element);
  }
  std::vector<ExampleValue> items;
  for (const json::Value* element : kept) {
    if (element->is_null()) {
      items.push_back(synthetic_example(ctx, item, ExampleHint::plain()));
      continue;
    }
    std::optional<ExampleValue> read = example_from(ctx, item, Declared::of_value(*element));
    items.push_back(read ? std::move(*read) : json_to_example(*element, !ctx.markdown));
  }
  return ExampleValue::list(ctx.markdown ? ExampleKind::BlockList : ExampleKind::DeclaredList, std::move(items));
}

bool alias_chain_on_stack(const ExampleContext& ctx, const ir::TypeRef& member, const std::string& text) {
  const auto* named = member.get_if<ir::NamedType>();
  std::vector<std::string> chain;
  while (named != nullptr && std::find(chain.begin(), chain.end(), named->name) == chain.end()) {
    chain.push_back(named->name);
    const ir::TypeDefinition* definition = find_definition(ctx, named->name);
    const auto* alias = definition == nullptr ? nullptr : std::get_if<ir::Alias>(definition);
    named = alias == nullptr ? nullptr : alias->target.get_if<ir::NamedType>();
  }
  return std::any_of(chain.begin(), chain.end(), [&](const std::string& name) {
    return std::find(ctx.alias_stack.begin(), ctx.alias_stack.end(), std::pair{name, text}) != ctx.alias_stack.end();
  });
}

std::optional<ExampleValue> union_example(ExampleContext& ctx, const ir::UnionType& union_type,
                                          const Declared& example) {
  std::optional<json::Value> value = example.lenient();
  if (!value) return std::nullopt;
  if (value->is_object() && value->as_object().size() == 1 && value->as_object().contains("$ref")) {
    for (const ir::TypeRef& member : union_type.members) {
      if (member.is<ir::ListType>() || member.is<ir::SetType>()) {
        return synthetic_example(ctx, member, ExampleHint::plain());
      }
    }
    return std::nullopt;
  }
  if (union_type.members.empty()) return std::nullopt;
  VisitedNames visited;
  const ir::TypeRef* best = nullptr;
  int best_score = 0;
  for (const ir::TypeRef& member : union_type.members) {
    const int score = match_score(ctx, member, *value, visited);
    if (best == nullptr || score > best_score) {
      best = &member;
      best_score = score;
    }
  }
  VisitedNames coerce_visited;
  std::optional<json::Value> coerced = coerce_to_type(ctx, *best, *value, coerce_visited);
  const bool changed = coerced && !(*coerced == *value);
  if (changed) value = std::move(coerced);
  const Declared coerced_example = Declared::of_value(*value);
  const Declared& read = changed ? coerced_example : example;
  for (const ir::TypeRef& member : union_type.members) {
    if (alias_chain_on_stack(ctx, member, read.text())) continue;
    VisitedNames fresh;
    if (value_fits_type(ctx, member, *value, fresh)) return example_from(ctx, member, read);
  }
  return std::nullopt;
}

bool is_sample_date_time(const std::string& text) {
  return text.size() >= 19 && text.compare(0, 19, "2000-01-23T04:56:07") == 0;
}

ExampleValue constructor_value(ExampleContext& ctx, const ConstructorField& field, const json::Value* w) {
  const auto synthetic = [&] { return synthetic_example(ctx, field.type, ExampleHint::field(field.wire_name)); };
  if (w == nullptr) return synthetic();
  if (w->is_null()) {
    return field.requirement == FieldRequirement::RequiredMayBeLeftOut ? ExampleValue::of_text("None") : synthetic();
  }
  if (w->is_text()) {
    const std::string& s = w->as_text();
    const bool date_type = is_date_type(ctx, field.type);
    if (date_type && is_sample_date_time(s)) return synthetic();
    const std::set<std::string>* scalars = ctx.api->date_scalars ? &*ctx.api->date_scalars : nullptr;
    if (!date_type && scalars != nullptr && scalars->contains(s) && looks_like_date(s)) return synthetic();
  }
  if (w->is_array() && w->as_array().empty()) return synthetic();
  std::optional<ExampleValue> read = example_from(ctx, field.type, Declared::of_value(*w));
  return read ? std::move(*read) : json_to_example(*w, !ctx.markdown);
}

std::vector<ExampleArg> constructor_args(ExampleContext& ctx, const std::vector<ConstructorField>& fields,
                                         const json::Object& object) {
  std::vector<ExampleArg> args;
  for (const ConstructorField& field : fields) {
    auto it = object.find(field.wire_name);
    const json::Value* w = it == object.end() ? nullptr : &it->second;
    const bool present_value = w != nullptr && !w->is_null() && !(w->is_object() && w->as_object().empty());
    const bool null_shown = field.requirement == FieldRequirement::RequiredMayBeLeftOut && ctx.markdown &&
                            w != nullptr && w->is_null();
    const bool argument =
        field.requirement == FieldRequirement::Required || null_shown || (present_value && !field.deprecated);
    if (!argument) continue;
    args.push_back({field.keyword, constructor_value(ctx, field, w)});
  }
  return args;
}

std::optional<ExampleValue> model_example(ExampleContext& ctx, const std::string& name, const ir::Model& model,
                                          const Declared& example) {
  const std::vector<ConstructorField> fields = constructor_fields(ctx, model);
  if (fields.empty()) {
    note_type_import(ctx, name);
    return ExampleValue::call(name, {});
  }
  std::optional<json::Value> value = example.lenient();
  if (!value || !value->is_object()) return std::nullopt;
  note_type_import(ctx, name);
  return ExampleValue::call(name, constructor_args(ctx, fields, value->as_object()));
}

std::optional<ExampleValue> dict_example(ExampleContext& ctx, const ir::TypeRef& value_type, json::Value value) {
  if (!value.is_object()) {
    if (ctx.reference_mode) return std::nullopt;
    return json_to_example(value, !ctx.markdown);
  }
  const bool any_values = is_any_type(ctx, value_type);
  if (any_values) {
    json::Object kept;
    for (const auto& [key, member] : value.as_object()) {
      if (std::optional<json::Value> cleaned = drop_nulls(member)) kept.insert_or_assign(key, std::move(*cleaned));
    }
    value = json::Value::object(std::move(kept));
  }
  const json::Object& object = value.as_object();
  if (object.empty()) return std::nullopt;
  const bool models = is_model_type(ctx, value_type);
  if (models || ctx.reference_mode) {
    std::vector<ExampleEntry> entries;
    for (const auto& [key, member] : object) {
      if (!models && any_values) {
        entries.push_back({python::verbatim_string_text(key), ExampleValue::one_line(json_to_example(member, false))});
        continue;
      }
      std::optional<ExampleValue> read = example_from(ctx, value_type, Declared::of_value(member));
      entries.push_back({python::verbatim_string_text(key), read ? std::move(*read) : json_to_example(member, models && !ctx.markdown)});
    }
    return ExampleValue::dict(ctx.reference_mode ? ExampleKind::BlockDict : ExampleKind::PlainDict,
                              std::move(entries));
  }
  return json_to_example(value, !ctx.markdown);
}

std::optional<ExampleValue> enum_example(ExampleContext& ctx, const std::string& name, const ir::Enum& enumeration,
                                         std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  const std::string_view wanted = text.substr(1, text.size() - 2);
  for (const ir::EnumMember& member : enumeration.members) {
    if (member.value != wanted) continue;
    if (ctx.literal_enums) return ExampleValue::of_text(python::verbatim_string_literal(member.value));
    note_type_import(ctx, name);
    return ExampleValue::of_text(name + "." + member.name);
  }
  return std::nullopt;
}

// Pops the alias pair when the reading of its target ends.
class AliasFrame {
 public:
  AliasFrame(ExampleContext& ctx, std::string name, std::string text) : ctx_(ctx) {
    ctx_.alias_stack.emplace_back(std::move(name), std::move(text));
  }
  AliasFrame(const AliasFrame&) = delete;
  AliasFrame& operator=(const AliasFrame&) = delete;
  ~AliasFrame() { ctx_.alias_stack.pop_back(); }

 private:
  ExampleContext& ctx_;
};

std::optional<ExampleValue> example_from(ExampleContext& ctx, const ir::TypeRef& declared, const Declared& example) {
  const ir::TypeRef& type = through_optional(declared);
  const ir::TypeDefinition* definition = definition_of(ctx, type);
  const std::string* name = type.is<ir::NamedType>() ? &type.get_if<ir::NamedType>()->name : nullptr;
  if (const auto* alias = definition == nullptr ? nullptr : std::get_if<ir::Alias>(definition)) {
    std::pair<std::string, std::string> frame{*name, example.text()};
    if (std::find(ctx.alias_stack.begin(), ctx.alias_stack.end(), frame) != ctx.alias_stack.end()) {
      return std::nullopt;
    }
    AliasFrame guard(ctx, *name, example.text());
    return example_from(ctx, alias->target, example);
  }
  if (const auto* primitive = type.get_if<ir::PrimitiveType>()) {
    if (primitive->kind == PrimitiveKind::DateTime || primitive->kind == PrimitiveKind::Date) {
      return date_example(ctx, primitive->kind, example);
    }
    if (primitive->kind != PrimitiveKind::Any) return scalar_example(ctx, primitive->kind, example.text());
  }
  if (example.opens_with('{') && is_any_type(ctx, type)) {
    std::optional<json::Value> value = example.strict();
    if (!value) return std::nullopt;
    std::optional<json::Value> cleaned = drop_nulls(*value);
    if (!cleaned) return std::nullopt;
    ExampleValue converted = json_to_example(*cleaned, !ctx.markdown);
    if (ctx.reference_mode) return ExampleValue::one_line(std::move(converted));
    return converted;
  }
  if (const auto* list = type.get_if<ir::ListType>()) return list_example(ctx, *list->inner, example);
  if (const auto* set = type.get_if<ir::SetType>()) return list_example(ctx, *set->inner, example);
  if (const auto* union_type = type.get_if<ir::UnionType>()) return union_example(ctx, *union_type, example);
  if (const auto* model = definition == nullptr ? nullptr : std::get_if<ir::Model>(definition)) {
    return model_example(ctx, *name, *model, example);
  }
  if (is_collection_type(ctx, type) && (example.opens_with('[') || example.opens_with('{'))) {
    std::optional<json::Value> value = example.strict();
    const auto* dict = through_aliases(ctx, type).get_if<ir::DictType>();
    if (!value || dict == nullptr) return std::nullopt;
    return dict_example(ctx, *dict->value, std::move(*value));
  }
  if (const auto* enumeration = definition == nullptr ? nullptr : std::get_if<ir::Enum>(definition)) {
    return enum_example(ctx, *name, *enumeration, example.text());
  }
  return std::nullopt;
}

}  // namespace

std::optional<ExampleValue> example_from_literal(ExampleContext& ctx, const ir::TypeRef& declared,
                                                 std::string_view text) {
  return example_from(ctx, declared, Declared::of_text(text));
}

ExampleValue json_to_example(const json::Value& value, bool prefer_single_quotes) {
  switch (value.kind()) {
    case json::ValueKind::Null:
      return ExampleValue::of_text("None");
    case json::ValueKind::Bool:
      return ExampleValue::of_text(value.as_bool() ? "True" : "False");
    case json::ValueKind::Unsigned:
    case json::ValueKind::Signed:
    case json::ValueKind::Float:
      return ExampleValue::of_text(json::write_compact(value));
    case json::ValueKind::Text: {
      const std::string& s = value.as_text();
      if (prefer_single_quotes && s.find('"') != std::string::npos && s.find('\'') == std::string::npos) {
        return ExampleValue::of_text(*naming::python_literal(value));
      }
      return ExampleValue::of_text(python::string_literal(s));
    }
    case json::ValueKind::Array: {
      std::vector<ExampleValue> items;
      for (const json::Value& item : value.as_array()) items.push_back(json_to_example(item, prefer_single_quotes));
      return ExampleValue::list(ExampleKind::DeclaredList, std::move(items));
    }
    case json::ValueKind::Object: {
      std::vector<ExampleEntry> entries;
      for (const auto& [key, member] : value.as_object()) {
        entries.push_back({python::verbatim_string_text(key), json_to_example(member, prefer_single_quotes)});
      }
      return ExampleValue::dict(ExampleKind::PlainDict, std::move(entries));
    }
  }
  return ExampleValue::of_text("None");
}

std::optional<json::Value> literal_to_json(std::string_view text) {
  if (std::optional<json::Value> value = ir::read_example_text(text)) return value;
  std::string rewritten;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      rewritten += c;
      if (c == '\\' && i + 1 < text.size()) {
        rewritten += text[++i];
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("True")) {
      rewritten += "true";
      i += 3;
    } else if (rest.starts_with("False")) {
      rewritten += "false";
      i += 4;
    } else if (rest.starts_with("None")) {
      rewritten += "null";
      i += 3;
    } else {
      rewritten += c;
      in_string = c == '"';
    }
  }
  return ir::read_example_text(rewritten);
}

std::optional<json::Value> drop_nulls(const json::Value& value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_array()) {
    if (value.as_array().empty()) return std::nullopt;
    json::Array kept;
    for (const json::Value& item : value.as_array()) {
      if (std::optional<json::Value> cleaned = drop_nulls(item)) kept.push_back(std::move(*cleaned));
    }
    return json::Value::array(std::move(kept));
  }
  if (value.is_object()) {
    json::Object kept;
    for (const auto& [key, member] : value.as_object()) {
      if (std::optional<json::Value> cleaned = drop_nulls(member)) kept.insert_or_assign(key, std::move(*cleaned));
    }
    return json::Value::object(std::move(kept));
  }
  return value;
}

std::string normalise_date_time(std::string_view text) {
  std::string candidate(text);
  if (!candidate.ends_with('Z') && candidate.find('+') == std::string::npos) candidate += 'Z';
  std::optional<std::string> read = read_date_time(candidate);
  return read ? *read : std::string(kDefaultDateTime);
}

}  // namespace tolvane::emit::examples

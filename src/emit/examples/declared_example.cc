// Declared examples (the literals lowering kept, and values read from the document) read as example values of a
// type.
#include "emit/examples/declared_example.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <variant>

#include "emit/examples/example_type_tests.h"
#include "emit/examples/python_literal_reading.h"
#include "emit/examples/synthetic_example.h"
#include "emit/python/string_text.h"
#include "naming/python_literal.h"
#include "json/json_writer.h"

namespace tolvane::emit::examples {
namespace {

using ir::PrimitiveKind;

// Stands in for any date-time that normalise_date_time cannot read. Keep it in the same layout as
// read_date_time's output, because date_example overwrites the character at index 10 of either.
constexpr std::string_view kDefaultDateTime = "2024-01-15T09:30:00+00:00";

// Declared ahead because the readers of lists, unions, model fields and dicts call it for their
// parts, and it calls them.
std::optional<ExampleValue> example_from(ExampleContext& ctx, const ir::TypeRef& declared,
                                         const DeclaredExample& example);

// Chooses the quoting by output mode: reference mode turns a single-quoted literal into a
// double-quoted one, markdown goes through the snippet escaping, and otherwise a text holding
// double quotes but no single quote is put in single quotes. What no case takes is shown as
// written.
std::optional<ExampleValue> string_example(const ExampleContext& ctx, const DeclaredExample& example) {
  const std::string& text = example.text();
  if (text.empty()) return ExampleValue::of_text("");
  if (ctx.reference_mode) {
    if (std::optional<std::string> double_quoted = example.single_quoted_as_double()) {
      return ExampleValue::of_text(std::move(*double_quoted));
    }
  }
  if (ctx.markdown) {
    if (example.is_double_quoted_string()) return ExampleValue::of_text(python::markdown_snippet_literal(text));
    return text_as_written(example);
  }
  if (std::optional<std::string> single_quoted = example.single_quoted_from_json()) {
    return ExampleValue::of_text(std::move(*single_quoted));
  }
  return text_as_written(example);
}

// A number too large for a double (a 5,000-digit integer, 1e999) or a YAML .inf / .nan is read as the text of
// its YAML spelling; the Python for it, when a number field can take it.
std::optional<std::string> non_finite_number(PrimitiveKind kind, const DeclaredExample& example) {
  // No result means that the example is no such number or the field takes no number, and
  // scalar_example then carries on with its ordinary cases.
  const bool number = kind == PrimitiveKind::Int || kind == PrimitiveKind::Int64 || kind == PrimitiveKind::Float;
  if (!number) return std::nullopt;
  const bool nan = example.is_plain_string(".nan");
  const bool infinity = example.is_plain_string(".inf");
  if (!nan && !infinity && !example.is_plain_string("-.inf")) return std::nullopt;
  if (kind != PrimitiveKind::Float) return "";  // no int is infinite: the example is left out
  if (nan) return "float(\"nan\")";
  return infinity ? "float(\"inf\")" : "float(\"-inf\")";
}

std::optional<ExampleValue> scalar_example(const ExampleContext& ctx, PrimitiveKind kind,
                                           const DeclaredExample& example) {
  const std::string& text = example.text();
  // Has to come before the switch: these values are held as text, so the number cases would write
  // a quoted string such as ".inf" into a number field.
  if (const std::optional<std::string> python = non_finite_number(kind, example)) {
    if (python->empty()) return std::nullopt;
    return ExampleValue::of_text(*python);
  }
  switch (kind) {
    case PrimitiveKind::Str:
    case PrimitiveKind::Bytes:
      return string_example(ctx, example);
    case PrimitiveKind::Float:
      // A float field given 5 shows 5.0, flagged as a whole float; markdown keeps the 5. Integers
      // outside the signed 64-bit range stay as written.
      if (!ctx.markdown && example.is_int64_integer()) return ExampleValue::of_text(text + ".0", true);
      return text_as_written(example);
    case PrimitiveKind::Bool:
    case PrimitiveKind::BoolLiteralFalse:
    case PrimitiveKind::BoolLiteralTrue:
      // JSON spells booleans true and false, which are not Python names, so they are respelled. A
      // Python-spelled literal gives no value here and keeps its text.
      if (const std::optional<bool> boolean = example.json_boolean()) {
        return ExampleValue::of_text(*boolean ? "True" : "False");
      }
      return text_as_written(example);
    default:
      return text_as_written(example);
  }
}

// Reads `count` digits at `pos` into `out`.
bool read_digits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
  // The length test comes before any indexing, so callers may pass a position past the end. On a
  // non-digit `out` is left partly filled and must not be used.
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
  // Years are counted from March, so that a leap day is the last day of its year. January and
  // February therefore belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
  // negative years: year -1 falls in era -1, not 0, and year_of_era stays within 0 to 399.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  // Days before the month in a year starting in March: March gives 2 / 5 = 0, April (153 + 2) / 5
  // = 31, January (1530 + 2) / 5 = 306.
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 719468 is the number of days from 0000-03-01 to 1970-01-01. The day is added last and
  // unchecked, which is what makes 2023-02-31 come out as 2023-03-03.
  return era * 146097 + day_of_era - 719468 + (day - 1);
}

// The inverse of days_from_civil, with the same eras and March-based years; the constants of the
// two must stay in step.
void civil_from_days(std::int64_t days, std::int64_t& year, int& month, int& day) {
  days += 719468;
  // Rounds down for negative counts, so day -1 lies in era -1 and day_of_era stays within 0 to
  // 146096.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  // The corrections take out the leap days passed so far, after which dividing by 365 gives the
  // right year even on the last day of a leap year.
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // The month counted from March as 0. Day 306 of the year gives (1530 + 2) / 153 = 10, which is
  // January; its day is 306 - 306 + 1 = 1, and the year goes up by one below.
  const std::int64_t mp = (5 * day_of_year + 2) / 153;
  day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
}

// Reads a date, an optional time with optional seconds and fraction, and a required offset, and
// writes the moment in UTC to the second: 2024-03-01T00:30:00+02:00 becomes
// 2024-02-29T22:30:00+00:00. Anything else, trailing text included, gives no result.
std::optional<std::string> read_date_time(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The order of the tests matters: the size is checked before positions 4 and 7 are indexed.
  if (!read_digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !read_digits(text, 5, 2, month) ||
      text[7] != '-' || !read_digits(text, 8, 2, day)) {
    return std::nullopt;
  }
  // Checks the day against 31 only, not the month's length; days_from_civil carries the excess
  // into the next month.
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  std::size_t pos = 10;
  // Without a separator the time stays at midnight and whatever follows the date is read as the
  // offset, so 2024-01-15Z is accepted.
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
        // The fraction is stepped over and not kept, but a point must have at least one digit
        // after it.
        const std::size_t start = ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        if (pos == start) return std::nullopt;
      }
    }
  }
  const std::string_view offset = text.substr(pos);
  int offset_minutes = 0;
  if (offset != "Z") {
    // Five characters is the shortest offset, +0530, and the size test also makes offset[3]
    // readable when looking for the colon of +05:30.
    if (offset.size() < 5 || (offset[0] != '+' && offset[0] != '-')) return std::nullopt;
    int offset_hour = 0, offset_minute = 0;
    const std::size_t minute_at = offset[3] == ':' ? 4 : 3;
    // The exact length refuses anything after the minutes.
    if (!read_digits(offset, 1, 2, offset_hour) || !read_digits(offset, minute_at, 2, offset_minute) ||
        offset.size() != minute_at + 2 || offset_hour >= 24 || offset_minute >= 60) {
      return std::nullopt;
    }
    // The sign covers hours and minutes together: -05:30 is -330 minutes.
    offset_minutes = (offset[0] == '-' ? -1 : 1) * (offset_hour * 60 + offset_minute);
  }
  std::int64_t seconds = days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  // Local time is ahead of UTC by the offset, so the offset is subtracted. This may move the date
  // to a neighbouring day, month or year, which is why the calendar date is worked out again from
  // the day count.
  seconds -= static_cast<std::int64_t>(offset_minutes) * 60;
  // Rounds down, so that moments before 1970 keep a time of day that is not negative: -1 second is
  // day -1 with 86399 seconds, 23:59:59.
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

// Takes only a value that reads strictly as text; a number or an object in a date field gives no
// example.
std::optional<ExampleValue> date_example(ExampleContext& ctx, PrimitiveKind kind, const DeclaredExample& example) {
  std::optional<json::Value> value = example.strict();
  if (!value || !value->is_text()) return std::nullopt;
  // Noted only after the checks above, so that an example turned down here does not ask for the
  // import.
  note_datetime_import(ctx);
  const std::string& s = value->as_text();
  if (kind == PrimitiveKind::Date) {
    return ExampleValue::call("datetime.date.fromisoformat",
                              {{std::nullopt, ExampleValue::of_text(python::string_literal(s))}});
  }
  std::string normalised = normalise_date_time(s);
  // With a four-digit year, index 10 is the "T" between date and time, so outside markdown
  // 2024-01-15T09:30:00+00:00 is shown with a space there. normalise_date_time falls back to a
  // default, so the index exists even for unreadable input.
  if (!ctx.markdown) normalised[10] = ' ';
  return ExampleValue::call("datetime.datetime.fromisoformat",
                            {{std::nullopt, ExampleValue::of_text(python::string_literal(normalised))}});
}

// Reads the items of lists and sets alike. An item its type cannot read is shown as plain JSON
// instead of being dropped, so one bad item does not lose the whole example.
std::optional<ExampleValue> list_example(ExampleContext& ctx, const ir::TypeRef& item, const DeclaredExample& example) {
  std::optional<json::Value> value = example.lenient();
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<const json::Value*> kept;
  const bool dates = is_date_type(ctx, item);
  for (const json::Value& element : value->as_array()) {
    // Only date items lose their duplicates; the first of equal values stays in its place.
    // Equality is of the declared values, so two spellings of one moment both remain.
    if (dates && std::any_of(kept.begin(), kept.end(), [&](const json::Value* k) { return *k == element; })) continue;
    kept.push_back(&element);
  }
  std::vector<ExampleValue> items;
  for (const json::Value* element : kept) {
    // A null item is replaced by a made-up value of the item type, which keeps the list's length.
    if (element->is_null()) {
      items.push_back(synthetic_example(ctx, item, ExampleHint::plain()));
      continue;
    }
    // The DeclaredExample only points at the element, which lives in `value` until this function
    // returns.
    std::optional<ExampleValue> read = example_from(ctx, item, DeclaredExample::of_value(*element));
    items.push_back(read ? std::move(*read) : json_to_example(*element, !ctx.markdown));
  }
  return ExampleValue::list(ctx.markdown ? ExampleKind::BlockList : ExampleKind::DeclaredList, std::move(items));
}

// Tells whether example_from would meet one of the member's aliases with the same text again, and
// so return nothing. With A an alias of a union of B and str, and B an alias of A, reading "x" as
// A must pass over B, whose chain is B, A, and reach str.
bool alias_chain_on_stack(const ExampleContext& ctx, const ir::TypeRef& member, const std::string& text) {
  const auto* named = member.get_if<ir::NamedType>();
  std::vector<std::string> chain;
  // The search in the condition ends the walk when aliases lead back to one another.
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

// Works in two passes: the best-scoring member decides how the value is coerced, then the first
// member, in declared order, that the coerced value fits reads it. That member need not be the
// best-scoring one.
std::optional<ExampleValue> union_example(ExampleContext& ctx, const ir::UnionType& union_type,
                                          const DeclaredExample& example) {
  std::optional<json::Value> value = example.lenient();
  if (!value) return std::nullopt;
  // An object holding nothing but "$ref" is a reference, not data. A made-up value of the first
  // list or set member stands in, and a union without one gives no example.
  if (value->is_object() && value->as_object().size() == 1 && value->as_object().contains("$ref")) {
    for (const ir::TypeRef& member : union_type.members) {
      if (member.is<ir::ListType>() || member.is<ir::SetType>()) {
        return synthetic_example(ctx, member, ExampleHint::plain());
      }
    }
    return std::nullopt;
  }
  // `best` is dereferenced below, so there must be at least one member.
  if (union_type.members.empty()) return std::nullopt;
  VisitedNames visited;
  const ir::TypeRef* best = nullptr;
  int best_score = 0;
  for (const ir::TypeRef& member : union_type.members) {
    const int score = match_score(ctx, member, *value, visited);
    // The strict comparison leaves a tie with the earlier member, and the null test takes the
    // first member whatever its score.
    if (best == nullptr || score > best_score) {
      best = &member;
      best_score = score;
    }
  }
  VisitedNames coerce_visited;
  std::optional<json::Value> coerced = coerce_to_type(ctx, *best, *value, coerce_visited);
  const bool changed = coerced && !(*coerced == *value);
  if (changed) value = std::move(coerced);
  // Points into `value`, so `value` must not change from here on. When coercion changed nothing
  // the original example is read, which keeps the literal's own text and integer digits.
  const DeclaredExample coerced_example = DeclaredExample::of_value(*value);
  const DeclaredExample& read = changed ? coerced_example : example;
  for (const ir::TypeRef& member : union_type.members) {
    if (alias_chain_on_stack(ctx, member, read.text())) continue;
    VisitedNames fresh;
    // Each member starts with an empty set of visited names, so a name met while testing one
    // cannot affect the next. The first fit is final, even if its reading gives nothing.
    if (value_fits_type(ctx, member, *value, fresh)) return example_from(ctx, member, read);
  }
  return std::nullopt;
}

// Compares the first 19 characters, up to the seconds, so any fraction or offset may follow.
bool is_sample_date_time(const std::string& text) {
  return text.size() >= 19 && text.compare(0, 19, "2000-01-23T04:56:07") == 0;
}

// `w` is the declared value of the field, or null when the object lacks it. Missing values, most
// nulls, empty arrays and certain date texts are replaced by a made-up value for the field.
ExampleValue constructor_value(ExampleContext& ctx, const ConstructorField& field, const json::Value* w) {
  const auto synthetic = [&] { return synthetic_example(ctx, field.type, ExampleHint::field(field.wire_name)); };
  if (w == nullptr) return synthetic();
  if (w->is_null()) {
    // None is shown only for a field that is required but may be left out; for other fields a null
    // counts as no example.
    return field.requirement == FieldRequirement::RequiredMayBeLeftOut ? ExampleValue::of_text("None") : synthetic();
  }
  if (w->is_text()) {
    const std::string& s = w->as_text();
    const bool date_type = is_date_type(ctx, field.type);
    if (date_type && is_sample_date_time(s)) return synthetic();
    // The API may carry no set of date scalars. A field that is not a date gets a made-up value
    // only if the text is in that set and also looks like a date.
    const std::set<std::string>* scalars = ctx.api->date_scalars ? &*ctx.api->date_scalars : nullptr;
    if (!date_type && scalars != nullptr && scalars->contains(s) && looks_like_date(s)) return synthetic();
  }
  if (w->is_array() && w->as_array().empty()) return synthetic();
  std::optional<ExampleValue> read = example_from(ctx, field.type, DeclaredExample::of_value(*w));
  return read ? std::move(*read) : json_to_example(*w, !ctx.markdown);
}

// Follows the order of the fields, not of the object's keys; keys that match no field are left
// out.
std::vector<ExampleArg> constructor_args(ExampleContext& ctx, const std::vector<ConstructorField>& fields,
                                         const json::Object& object) {
  std::vector<ExampleArg> args;
  for (const ConstructorField& field : fields) {
    auto it = object.find(field.wire_name);
    const json::Value* w = it == object.end() ? nullptr : &it->second;
    // An empty object counts as absent, so a field that is not required and has the example {} is
    // omitted.
    const bool present_value = w != nullptr && !w->is_null() && !(w->is_object() && w->as_object().empty());
    const bool null_shown = field.requirement == FieldRequirement::RequiredMayBeLeftOut && ctx.markdown &&
                            w != nullptr && w->is_null();
    // Required fields are always passed, even deprecated or without a declared value, as the
    // constructor call would otherwise be incomplete. A deprecated field that is not required is
    // left out though it has a value, unless its null is to be shown.
    const bool argument =
        field.requirement == FieldRequirement::Required || null_shown || (present_value && !field.deprecated);
    if (!argument) continue;
    args.push_back({field.keyword, constructor_value(ctx, field, w)});
  }
  return args;
}

std::optional<ExampleValue> model_example(ExampleContext& ctx, const std::string& name, const ir::Model& model,
                                          const DeclaredExample& example) {
  const std::vector<ConstructorField> fields = constructor_fields(ctx, model);
  // Comes before the example is read: a model without constructor fields is Name() whatever the
  // example holds, even if it is no object.
  if (fields.empty()) {
    note_type_import(ctx, name);
    return ExampleValue::call(name, {});
  }
  std::optional<json::Value> value = example.lenient();
  if (!value || !value->is_object()) return std::nullopt;
  // The import is noted once the call is certain, but before the arguments, whose own types note
  // theirs as they are read.
  note_type_import(ctx, name);
  return ExampleValue::call(name, constructor_args(ctx, fields, value->as_object()));
}

// Takes the value by value because it may be replaced by a copy without nulls. Reads each entry by
// the value type for models and in reference mode; otherwise the whole object is shown as plain
// JSON.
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
  // Tested after the nulls are gone, so with values of any type {"a": null} gives no example, just
  // as {} does.
  if (object.empty()) return std::nullopt;
  const bool models = is_model_type(ctx, value_type);
  if (models || ctx.reference_mode) {
    std::vector<ExampleEntry> entries;
    for (const auto& [key, member] : object) {
      // Reached only in reference mode, since without models that is the only way into this
      // branch. Each value is kept on one line.
      if (!models && any_values) {
        entries.push_back({python::verbatim_string_text(key), ExampleValue::one_line(json_to_example(member, false))});
        continue;
      }
      std::optional<ExampleValue> read = example_from(ctx, value_type, DeclaredExample::of_value(member));
      entries.push_back({python::verbatim_string_text(key), read ? std::move(*read) : json_to_example(member, models && !ctx.markdown)});
    }
    return ExampleValue::dict(ctx.reference_mode ? ExampleKind::BlockDict : ExampleKind::PlainDict,
                              std::move(entries));
  }
  return json_to_example(value, !ctx.markdown);
}

// Matches the member's value exactly, and only for a text written without escapes. A value that is
// no member gives no example, so the caller can fall back.
std::optional<ExampleValue> enum_example(ExampleContext& ctx, const std::string& name, const ir::Enum& enumeration,
                                         const DeclaredExample& example) {
  const std::optional<std::string_view> wanted = example.plain_string();
  if (!wanted) return std::nullopt;
  for (const ir::EnumMember& member : enumeration.members) {
    if (member.value != *wanted) continue;
    // A literal enum is shown as its string and needs no import, unlike the Name.MEMBER form
    // below.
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
  // A copy would pop the stack a second time. Frames must also end in the reverse of the order
  // they began, since the destructor removes whatever pair is last.
  AliasFrame(const AliasFrame&) = delete;
  AliasFrame& operator=(const AliasFrame&) = delete;
  ~AliasFrame() { ctx_.alias_stack.pop_back(); }

 private:
  ExampleContext& ctx_;
};

// Picks the reader by the type, after looking through an optional. No result means that the type
// cannot take the example, and the caller decides what to show instead.
std::optional<ExampleValue> example_from(ExampleContext& ctx, const ir::TypeRef& declared,
                                         const DeclaredExample& example) {
  const ir::TypeRef& type = through_optional(declared);
  const ir::TypeDefinition* definition = definition_of(ctx, type);
  const std::string* name = type.is<ir::NamedType>() ? &type.get_if<ir::NamedType>()->name : nullptr;
  if (const auto* alias = definition == nullptr ? nullptr : std::get_if<ir::Alias>(definition)) {
    // The pair holds the text as well as the name, so a recursive alias may be entered again for a
    // smaller part: an alias of a list of itself reads [[1]] and then [1]. The same name with the
    // same text means no progress and ends the reading.
    std::pair<std::string, std::string> frame{*name, example.text()};
    if (std::find(ctx.alias_stack.begin(), ctx.alias_stack.end(), frame) != ctx.alias_stack.end()) {
      return std::nullopt;
    }
    // Must be a named object, so that the pair stays on the stack until the recursive call has
    // returned.
    AliasFrame guard(ctx, *name, example.text());
    return example_from(ctx, alias->target, example);
  }
  if (const auto* primitive = type.get_if<ir::PrimitiveType>()) {
    if (primitive->kind == PrimitiveKind::DateTime || primitive->kind == PrimitiveKind::Date) {
      return date_example(ctx, primitive->kind, example);
    }
    // Any is let through to the object test below, as it has no scalar form of its own.
    if (primitive->kind != PrimitiveKind::Any) return scalar_example(ctx, primitive->kind, example);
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
  // A set is read item by item like a list, and takes the same list form.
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
    return enum_example(ctx, *name, *enumeration, example);
  }
  return std::nullopt;
}

}  // namespace

// Keeps pointers to the literal's text and value, so the literal must outlive the example. The
// spelling decides later how the value is read back.
DeclaredExample DeclaredExample::of_literal(const ir::ExampleLiteral& literal) {
  DeclaredExample example;
  example.literal_text_ = &literal.python;
  example.value_ = &literal.value;
  example.spelling_ = literal.spelling;
  example.lone_integer_digits_ = literal.lone_integer_digits;
  return example;
}

// Borrows the value, which must outlive the example. With no literal text, text() writes the value
// as compact JSON.
DeclaredExample DeclaredExample::of_value(const json::Value& value) {
  DeclaredExample example;
  example.value_ = &value;
  return example;
}

// The JSON text is stored on first use, which spares writing it again and gives the returned
// reference something to refer to. It is valid as long as the example or its literal.
const std::string& DeclaredExample::text() const {
  if (literal_text_ != nullptr) return *literal_text_;
  if (!written_) written_ = json::write_compact(*value_);
  return *written_;
}

namespace {

// What an integer past 2^53 written alone reads as: its own digits, or a JavaScript number's, as an integer or,
// with ".0" after them, as a float.
json::Value lone_integer_read_back(const json::Value& integer, ir::LoneIntegerDigits digits) {
  switch (digits) {
    case ir::LoneIntegerDigits::Exact:
      return integer;
    case ir::LoneIntegerDigits::RoundedFloat:
      // Unsigned values are converted as unsigned because those above the signed 64-bit maximum
      // would not fit. 9007199254740993, which is 2^53 + 1, becomes 9007199254740992.0.
      return json::Value::floating(integer.is_unsigned() ? static_cast<double>(integer.as_unsigned())
                                                         : static_cast<double>(integer.as_signed()));
    case ir::LoneIntegerDigits::Rounded:
      break;
  }
  return js_rounded_integer(integer);
}

}  // namespace

std::optional<json::Value> DeclaredExample::python_read_back(bool python_constants) const {
  // An integer written alone, or as a list's one item, may be written with other digits than a JavaScript
  // number's.
  if (value_->is_integer()) return lone_integer_read_back(*value_, lone_integer_digits_);
  // A list's one integer follows the same digit rule as an integer alone. With Rounded digits
  // nothing special is needed and the general reading below takes the list.
  if (lone_integer_digits_ != ir::LoneIntegerDigits::Rounded && value_->is_array() &&
      value_->as_array().size() == 1 && value_->as_array().front().is_integer()) {
    json::Array items;
    items.push_back(lone_integer_read_back(value_->as_array().front(), lone_integer_digits_));
    return json::Value::array(std::move(items));
  }
  return python_literal_read_back(*value_, python_constants);
}

// What the written example reads back as, which may differ from the value or be nothing.
// `python_constants` matters only for the Python spelling, so strict() and lenient() agree on the
// other two.
std::optional<json::Value> DeclaredExample::reading(bool python_constants) const {
  switch (spelling_) {
    case ir::ExampleSpelling::Json:
      return *value_;
    case ir::ExampleSpelling::Python:
      switch (python_literal_reading(*value_, python_constants)) {
        case LiteralReading::Value:
          return *value_;
        case LiteralReading::Nothing:
          return std::nullopt;
        case LiteralReading::Text:
          // An integer past 2^53 or a text that is not UTF-8: read part by part as the literal writes it.
          return python_read_back(python_constants);
      }
      break;
    case ir::ExampleSpelling::QuotedText:
      // A byte that is not UTF-8 stands as itself in the quoted text and in its reading.
      if (naming::quoted_python_text_is_json(value_->as_text())) return *value_;
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<json::Value> DeclaredExample::strict() const { return reading(false); }

std::optional<json::Value> DeclaredExample::lenient() const { return reading(true); }

// Goes by the kind of the value, not by its text; any bracket other than these two gives false.
bool DeclaredExample::opens_with(char bracket) const {
  return bracket == '[' ? value_->is_array() : bracket == '{' && value_->is_object();
}

namespace {

// A text that `naming::python_literal` writes between single quotes.
bool single_quoted_in_python(const std::string& text) {
  return text.find('"') != std::string::npos && text.find('\'') == std::string::npos;
}

}  // namespace

bool DeclaredExample::is_string_starting_with(std::string_view prefix) const {
  if (!value_->is_text() || !value_->as_text().starts_with(prefix)) return false;
  // In Python spelling, a text such as say "hi" is written between single quotes, so it does not
  // count as a double-quoted string. In the other spellings it does.
  return spelling_ != ir::ExampleSpelling::Python || !single_quoted_in_python(value_->as_text());
}

// Gives the text only if it is written between its quotes exactly as it is, with no escapes, so
// that comparing values equals comparing what was written. The view points into the value and must
// not outlive it.
std::optional<std::string_view> DeclaredExample::plain_string() const {
  if (!value_->is_text()) return std::nullopt;
  const std::string& s = value_->as_text();
  const bool plain = spelling_ == ir::ExampleSpelling::QuotedText
                         ? naming::quote_python_text_is_plain(s)
                         : json::quoted_without_escapes(s) && !naming::holds_invisible_control(s);
  return plain ? std::optional<std::string_view>(s) : std::nullopt;
}

// A missing plain string equals no text, so an example that is not plain gives false.
bool DeclaredExample::is_plain_string(std::string_view wanted) const { return plain_string() == wanted; }

bool DeclaredExample::is_double_quoted_string() const { return is_string_starting_with(""); }

std::optional<bool> DeclaredExample::json_boolean() const {
  // A Python literal writes True and False already, and a quoted text is no boolean.
  if (spelling_ != ir::ExampleSpelling::Json || !value_->is_bool()) return std::nullopt;
  return value_->as_bool();
}

bool DeclaredExample::is_int64_integer() const {
  constexpr auto kInt64Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (spelling_ == ir::ExampleSpelling::Json) {
    // A signed value always fits; an unsigned one must not exceed 9223372036854775807.
    return value_->is_signed() || (value_->is_unsigned() && value_->as_unsigned() <= kInt64Max);
  }
  if (spelling_ == ir::ExampleSpelling::QuotedText) return false;
  if (python_literal_reading(*value_, true) == LiteralReading::Value) return value_->is_integer();
  // Beyond 2^53 a Python literal may show the nearest double's digits, which may not fit where the value does.
  const std::optional<json::Value> shown = python_read_back(true);
  // Tests the digits that are shown: 9223372036854775807 fits, but a JavaScript number shows it as
  // 9223372036854776000, which does not. An integer shown as a float is neither signed nor
  // unsigned here and fails too.
  return shown && (shown->is_signed() || (shown->is_unsigned() && shown->as_unsigned() <= kInt64Max));
}

// Tells whether the text shown is a float with ".0" at its end; text_as_written passes this on as
// the flag of its value.
bool DeclaredExample::is_whole_float() const {
  switch (spelling_) {
    case ir::ExampleSpelling::Json:
      return value_->is_float() && json::written_whole_with_point_zero(value_->as_float());
    case ir::ExampleSpelling::QuotedText:
      return false;
    case ir::ExampleSpelling::Python:
      if (python_literal_reading(*value_, true) != LiteralReading::Text) {
        return value_->is_float() && json::written_whole_with_point_zero(value_->as_float());
      }
      // Past 2^53 an integer of a number field keeps its value but is written as a float.
      return value_->is_integer() && lone_integer_digits_ == ir::LoneIntegerDigits::RoundedFloat;
  }
  return false;
}

std::vector<std::string> DeclaredExample::one_line_pieces() const {
  // JSON has no white space between its tokens, and a quoted text is one string. A list with one item is one
  // piece whatever digits its integer is written with.
  if (spelling_ != ir::ExampleSpelling::Python || !(value_->is_array() || value_->is_object())) return {text()};
  std::optional<std::vector<std::string>> pieces = naming::python_literal_pieces(*value_);
  // There is always at least one piece: with fewer than two, the whole text is the only one, which
  // text_as_written takes as nothing to split.
  if (!pieces || pieces->size() < 2) return {text()};
  return std::move(*pieces);
}

std::optional<std::string> DeclaredExample::single_quoted_as_double() const {
  if (spelling_ != ir::ExampleSpelling::Python) return std::nullopt;
  if (!value_->is_text() || !single_quoted_in_python(value_->as_text())) return std::nullopt;
  return naming::double_quoted_python_literal(value_->as_text());
}

// Turns a text such as "say \"hi\"" into 'say "hi"', which needs no escapes. A text that also
// holds a single quote gives nothing and keeps its double quotes.
std::optional<std::string> DeclaredExample::single_quoted_from_json() const {
  // A Python literal holding such a text is in single quotes already.
  if (spelling_ == ir::ExampleSpelling::Python) return std::nullopt;
  if (!is_double_quoted_string()) return std::nullopt;
  const std::optional<json::Value> value = strict();
  if (!value || !value->is_text() || !single_quoted_in_python(value->as_text())) return std::nullopt;
  return naming::python_literal(*value);
}

std::optional<ExampleValue> example_from_declared(ExampleContext& ctx, const ir::TypeRef& declared,
                                                  const DeclaredExample& example) {
  return example_from(ctx, declared, example);
}

std::optional<ExampleValue> example_from_literal(ExampleContext& ctx, const ir::TypeRef& declared,
                                                 const ir::ExampleLiteral& literal) {
  return example_from(ctx, declared, DeclaredExample::of_literal(literal));
}

ExampleValue text_as_written(const DeclaredExample& example) {
  ExampleValue value = ExampleValue::of_text(example.text(), example.is_whole_float());
  std::vector<std::string> pieces = example.one_line_pieces();
  // Left unset for a single piece, whose text is the value's text already.
  if (pieces.size() > 1) value.pieces = std::move(pieces);
  if (example.opens_with('[')) value.literal = TextLiteral::List;
  if (example.opens_with('{')) value.literal = TextLiteral::Dict;
  return value;
}

// Converts by the JSON kind alone, without a declared type, so it serves as the fallback wherever
// a typed reading fails. The quoting preference is handed down to nested values but not to keys.
ExampleValue json_to_example(const json::Value& value, bool prefer_single_quotes) {
  switch (value.kind()) {
    case json::ValueKind::Null:
      return ExampleValue::of_text("None");
    case json::ValueKind::Bool:
      return ExampleValue::of_text(value.as_bool() ? "True" : "False");
    case json::ValueKind::Unsigned:
    case json::ValueKind::Signed:
    case json::ValueKind::Float:
      return ExampleValue::of_text(json::write_compact(value),
                                   value.is_float() && json::written_whole_with_point_zero(value.as_float()));
    case json::ValueKind::Text: {
      const std::string& s = value.as_text();
      // Single quotes are used only where they save escapes: the text must hold a double quote and
      // no single quote.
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

// No result tells the caller to leave the value out. An array that was empty is dropped, but one
// emptied by the dropping stays, and so does an empty object: {"a": null, "b": [], "c": [null],
// "d": {}} becomes {"c": [], "d": {}}.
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
  // read_date_time insists on an offset, so a text with neither a final Z nor a plus sign gets a
  // Z: 2024-01-15 is read as 2024-01-15Z and gives 2024-01-15T00:00:00+00:00.
  if (!candidate.ends_with('Z') && candidate.find('+') == std::string::npos) candidate += 'Z';
  std::optional<std::string> read = read_date_time(candidate);
  return read ? *read : std::string(kDefaultDateTime);
}

}  // namespace tolvane::emit::examples

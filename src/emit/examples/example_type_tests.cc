// Questions the example functions ask about a type, and how well a JSON value matches, fits or can be reshaped
// to a type.
#include "emit/examples/example_type_tests.h"

#include <algorithm>
#include <variant>

namespace tolvane::emit::examples {
namespace {

using ir::PrimitiveKind;

// Looks at the type exactly as given: an alias or Optional around a primitive yields nothing, so
// callers take those off first or handle them before asking.
std::optional<PrimitiveKind> primitive_kind(const ir::TypeRef& type) {
  const auto* primitive = type.get_if<ir::PrimitiveType>();
  if (primitive == nullptr) return std::nullopt;
  return primitive->kind;
}

// Null covers three cases alike: the type is not a name, the name has no definition, or the
// definition is of another kind.
template <class Definition>
const Definition* definition_as(const ExampleContext& ctx, const ir::TypeRef& type) {
  const ir::TypeDefinition* definition = definition_of(ctx, type);
  return definition == nullptr ? nullptr : std::get_if<Definition>(definition);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// An unsigned value fits up to 9223372036854775807; 9223372036854775808 is one too many. A value
// held as neither signed nor unsigned does not fit.
bool fits_int64(const json::Value& value) {
  if (value.is_signed()) return true;
  return value.is_unsigned() && value.as_unsigned() <= static_cast<std::uint64_t>(INT64_MAX);
}

// Takes the name off the visited list when the scoring of its row ends.
class VisitGuard {
 public:
  VisitGuard(VisitedNames& visited, std::string name) : visited_(visited), name_(std::move(name)) {
    visited_.push_back(name_);
  }
  // A copy would run the destructor twice for one push and could take off a name that an outer
  // guard still needs.
  VisitGuard(const VisitGuard&) = delete;
  VisitGuard& operator=(const VisitGuard&) = delete;
  ~VisitGuard() {
    // Searches from the back, so that when a name is listed twice the latest entry goes and the
    // outer one stays.
    auto it = std::find(visited_.rbegin(), visited_.rend(), name_);
    // The base of a reverse iterator points one element past the one it denotes; stepping on first
    // makes the base land on the found name itself.
    if (it != visited_.rend()) visited_.erase(std::next(it).base());
  }

 private:
  VisitedNames& visited_;
  std::string name_;
};

bool contains(const VisitedNames& visited, const std::string& name) {
  return std::find(visited.begin(), visited.end(), name) != visited.end();
}

// Each field present and not null adds 1 plus the score of its value; a missing or null one takes
// 1 off, whether required or not. With fields id (int), name (str) and note (str), {"id": 7,
// "name": "a"} scores 2 + 2 - 1 = 3. Object members that no field names do not count.
int model_match_score(const ExampleContext& ctx, const ir::Model& model, const json::Object& object) {
  int score = 0;
  for (const ConstructorField& field : constructor_fields(ctx, model)) {
    auto it = object.find(field.wire_name);
    if (it == object.end() || it->second.is_null()) {
      score -= 1;
    } else {
      // The visited list stops types that lead back to themselves on the same value. A member is a
      // smaller piece of JSON, so recursion ends with the data; passing the outer list along would
      // score a nested node of the same model 0.
      VisitedNames fresh;
      score += 1 + match_score(ctx, field.type, it->second, fresh);
    }
  }
  return score;
}

// Checks names only, not the members' types: each Required field must be present, even if null,
// and each member must belong to a field. A field that is RequiredMayBeLeftOut may be absent.
bool object_fits_model(const std::vector<ConstructorField>& fields, const json::Object& object) {
  if (fields.empty()) return object.empty();
  for (const ConstructorField& field : fields) {
    if (field.requirement == FieldRequirement::Required && !object.contains(field.wire_name)) return false;
  }
  return std::all_of(object.begin(), object.end(), [&](const auto& entry) {
    return std::any_of(fields.begin(), fields.end(),
                       [&](const ConstructorField& field) { return field.wire_name == entry.first; });
  });
}

bool is_enum_value(const ir::Enum& enumeration, const std::string& text) {
  return std::any_of(enumeration.members.begin(), enumeration.members.end(),
                     [&](const ir::EnumMember& member) { return member.value == text; });
}

// Builds the object from the model's fields, not from the input, which is how unknown members drop
// out. A value that is not an object counts as an empty one, so the result then depends on whether
// the required fields can be filled.
std::optional<json::Value> coerce_to_model(const ExampleContext& ctx, const ir::Model& model,
                                           const json::Value& value) {
  // Static so that the reference below can bind to it without copying the input object or
  // dangling.
  static const json::Object kEmpty;
  const json::Object& object = value.is_object() ? value.as_object() : kEmpty;
  json::Object out;
  for (const ConstructorField& field : constructor_fields(ctx, model)) {
    auto it = object.find(field.wire_name);
    if (it != object.end() && !it->second.is_null()) {
      VisitedNames fresh;
      std::optional<json::Value> reshaped = coerce_to_type(ctx, field.type, it->second, fresh);
      // One member that cannot be reshaped fails the whole model, even when its field is not
      // required.
      if (!reshaped) return std::nullopt;
      out.insert_or_assign(field.wire_name, std::move(*reshaped));
    } else if (field.requirement == FieldRequirement::Required) {
      if (!is_str_type(ctx, field.type)) return std::nullopt;
      out.insert_or_assign(field.wire_name, json::Value::text(field.wire_name));
    }
  }
  return json::Value::object(std::move(out));
}

}  // namespace

bool is_plain_scalar_type(const ExampleContext& ctx, const ir::TypeRef& type) {
  std::optional<PrimitiveKind> kind = primitive_kind(through_aliases_and_optional(ctx, type));
  return kind && *kind != PrimitiveKind::DateTime && *kind != PrimitiveKind::Date && *kind != PrimitiveKind::Any;
}

bool is_model_type(const ExampleContext& ctx, const ir::TypeRef& type) {
  return definition_as<ir::Model>(ctx, through_aliases_and_optional(ctx, type)) != nullptr;
}

bool is_free_form_dict_type(const ExampleContext& ctx, const ir::TypeRef& type) {
  const auto* dict = through_aliases_and_optional(ctx, type).get_if<ir::DictType>();
  if (dict == nullptr) return false;
  // The value type is taken as it stands: an alias of Any is not looked through here, and only one
  // Optional is.
  const ir::TypeRef& value = *dict->value;
  if (value.is_primitive(PrimitiveKind::Any)) return true;
  const auto* optional = value.get_if<ir::OptionalType>();
  return optional != nullptr && optional->inner->is_primitive(PrimitiveKind::Any);
}

bool is_any_type(const ExampleContext& ctx, const ir::TypeRef& type) {
  return through_aliases_and_optional(ctx, type).is_primitive(PrimitiveKind::Any);
}

bool is_str_type(const ExampleContext& ctx, const ir::TypeRef& type) {
  return through_aliases_and_optional(ctx, type).is_primitive(PrimitiveKind::Str);
}

bool is_date_type(const ExampleContext& ctx, const ir::TypeRef& type) {
  const ir::TypeRef& inner = through_aliases_and_optional(ctx, type);
  return inner.is_primitive(PrimitiveKind::DateTime) || inner.is_primitive(PrimitiveKind::Date);
}

bool is_collection_type(const ExampleContext& ctx, const ir::TypeRef& type) {
  const ir::TypeRef& inner = through_aliases(ctx, type);
  return inner.is<ir::ListType>() || inner.is<ir::SetType>() || inner.is<ir::DictType>();
}

// Tests the shape, not the calendar: "2024-99-99" passes. The length checks come before the
// indexing they protect.
bool looks_like_date(std::string_view text) {
  if (text.size() < 10) return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!is_digit(text[i])) return false;
  }
  if (text[4] != '-' || text[7] != '-') return false;
  if (text.size() == 10) return true;
  const char separator = text[10];
  if (separator != ' ' && separator != 'T' && separator != 't') return false;
  // The text must reach the minutes, and what follows them is not looked at:
  // "2024-01-15T09:30:00Z" passes, "2024-01-15T09" does not.
  return text.size() >= 16 && is_digit(text[11]) && is_digit(text[12]) && text[13] == ':' && is_digit(text[14]) &&
         is_digit(text[15]);
}

// Used to choose between union members. Primitives give 1 or -1, a matching enum or literal value
// gives 5, containers add up their parts, and a union takes its best member. Zero means no
// evidence either way, which is also what a null gets against every type. The caller's visited
// list is back to its former contents on return.
int match_score(const ExampleContext& ctx, const ir::TypeRef& type, const json::Value& value, VisitedNames& visited) {
  const ir::TypeRef& current = through_optional(type);
  if (std::optional<PrimitiveKind> kind = primitive_kind(current)) {
    if (*kind == PrimitiveKind::Any || value.is_null()) return 0;
    VisitedNames fresh;
    return value_fits_type(ctx, current, value, fresh) ? 1 : -1;
  }
  if (const auto* named = current.get_if<ir::NamedType>()) {
    // The same name met again for the same value means the type refers to itself, as an alias of a
    // union that lists that alias does; 0 ends the loop without favouring it.
    if (contains(visited, named->name)) return 0;
    VisitGuard guard(visited, named->name);
    const ir::TypeDefinition* definition = find_definition(ctx, named->name);
    if (definition == nullptr) return 0;
    if (const auto* alias = std::get_if<ir::Alias>(definition)) return match_score(ctx, alias->target, value, visited);
    if (const auto* enumeration = std::get_if<ir::Enum>(definition)) {
      // Outweighs the 1 a plain str earns: for a union of str and an enum holding "active", the
      // text "active" picks the enum (5 to 1), while "other" picks str (1 to 0).
      return value.is_text() && is_enum_value(*enumeration, value.as_text()) ? 5 : 0;
    }
    if (const auto* model = std::get_if<ir::Model>(definition)) {
      return value.is_object() ? model_match_score(ctx, *model, value.as_object()) : 0;
    }
    return 0;
  }
  if (const auto* dict = current.get_if<ir::DictType>()) {
    if (!value.is_object()) return 0;
    int score = 0;
    for (const auto& [key, member] : value.as_object()) {
      VisitedNames fresh;
      score += match_score(ctx, *dict->value, member, fresh);
    }
    return score;
  }
  if (const auto* union_type = current.get_if<ir::UnionType>()) {
    if (union_type->members.empty()) return 0;
    int best = 0;
    // Lets the first score stand even when negative. For a union of int and bool, the text "x"
    // scores -1 on both, and starting from 0 alone would report 0 instead of -1.
    bool first = true;
    for (const ir::TypeRef& member : union_type->members) {
      const int score = match_score(ctx, member, value, visited);
      if (first || score > best) best = score;
      first = false;
    }
    return best;
  }
  if (const auto* literal = current.get_if<ir::LiteralType>()) {
    return value.is_text() && std::find(literal->values.begin(), literal->values.end(), value.as_text()) !=
                                  literal->values.end()
               ? 5
               : 0;
  }
  // Lists and sets score alike, as the sum over their elements: [1, 2, "a"] gives 1 + 1 - 1 = 1 as
  // a list of int and -1 - 1 + 1 = -1 as a list of str.
  const ir::TypeRef* item = nullptr;
  if (const auto* list = current.get_if<ir::ListType>()) item = &*list->inner;
  if (const auto* set = current.get_if<ir::SetType>()) item = &*set->inner;
  if (item == nullptr || !value.is_array()) return 0;
  int score = 0;
  for (const json::Value& element : value.as_array()) {
    VisitedNames fresh;
    score += match_score(ctx, *item, element, fresh);
  }
  return score;
}

// A shallow test: dicts, lists and sets are judged by the JSON kind alone, a literal type accepts
// any text, and dates accept text of any shape. Names without a definition count as fitting.
bool value_fits_type(const ExampleContext& ctx, const ir::TypeRef& type, const json::Value& value,
                     VisitedNames& visited) {
  if (const auto* optional = type.get_if<ir::OptionalType>()) {
    return value.is_null() || value_fits_type(ctx, *optional->inner, value, visited);
  }
  if (std::optional<PrimitiveKind> kind = primitive_kind(type)) {
    switch (*kind) {
      case PrimitiveKind::Str:
      case PrimitiveKind::Bytes:
      case PrimitiveKind::DateTime:
      case PrimitiveKind::Date:
        return value.is_text();
      case PrimitiveKind::Int:
      case PrimitiveKind::Int64:
        return fits_int64(value);
      case PrimitiveKind::Float:
        return value.is_number();
      case PrimitiveKind::Bool:
        return value.is_bool();
      case PrimitiveKind::BoolLiteralFalse:
        return value.is_bool() && !value.as_bool();
      case PrimitiveKind::BoolLiteralTrue:
        return value.is_bool() && value.as_bool();
      case PrimitiveKind::Any:
        return true;
    }
    return false;
  }
  if (const auto* named = type.get_if<ir::NamedType>()) {
    const ir::TypeDefinition* definition = find_definition(ctx, named->name);
    if (definition == nullptr) return true;
    if (const auto* alias = std::get_if<ir::Alias>(definition)) {
      // Only aliases go on the list, because only they lead to another test of the same value.
      // Answering false for a cycle leaves the decision to the other members of a union.
      if (contains(visited, named->name)) return false;
      VisitGuard guard(visited, named->name);
      return value_fits_type(ctx, alias->target, value, visited);
    }
    if (const auto* enumeration = std::get_if<ir::Enum>(definition)) {
      return value.is_text() && is_enum_value(*enumeration, value.as_text());
    }
    if (const auto* model = std::get_if<ir::Model>(definition)) {
      const std::vector<ConstructorField> fields = constructor_fields(ctx, *model);
      // With no fields to compare against, a model accepts any value, not only objects.
      if (fields.empty()) return true;
      return value.is_object() && object_fits_model(fields, value.as_object());
    }
    return true;  // a discriminated union
  }
  if (type.is<ir::DictType>()) return value.is_object();
  if (type.is<ir::ListType>() || type.is<ir::SetType>()) return value.is_array();
  if (type.is<ir::LiteralType>()) return value.is_text();
  if (const auto* union_type = type.get_if<ir::UnionType>()) {
    return std::any_of(union_type->members.begin(), union_type->members.end(),
                       [&](const ir::TypeRef& member) { return value_fits_type(ctx, member, value, visited); });
  }
  return false;
}

// Walks the type and the value together. Within dicts, lists and models, one part that cannot be
// reshaped makes the whole result none, so callers never get a partly reshaped value.
std::optional<json::Value> coerce_to_type(const ExampleContext& ctx, const ir::TypeRef& type, const json::Value& value,
                                          VisitedNames& visited) {
  // Passed on without a check: a text given for an int comes back as that text. Callers that need
  // a match must test with value_fits_type.
  if (type.is<ir::PrimitiveType>() || type.is<ir::LiteralType>()) return value;
  if (const auto* optional = type.get_if<ir::OptionalType>()) {
    // Must come before the inner type is tried, since a model would treat null as an empty object
    // and fill in its required strings.
    if (value.is_null()) return value;
    return coerce_to_type(ctx, *optional->inner, value, visited);
  }
  if (const auto* named = type.get_if<ir::NamedType>()) {
    if (contains(visited, named->name)) return std::nullopt;
    VisitGuard guard(visited, named->name);
    const ir::TypeDefinition* definition = find_definition(ctx, named->name);
    if (definition == nullptr) return value;
    if (const auto* alias = std::get_if<ir::Alias>(definition)) {
      return coerce_to_type(ctx, alias->target, value, visited);
    }
    if (const auto* model = std::get_if<ir::Model>(definition)) return coerce_to_model(ctx, *model, value);
    // Enums and discriminated unions keep the value unchanged.
    return value;
  }
  if (const auto* dict = type.get_if<ir::DictType>()) {
    if (!value.is_object()) return std::nullopt;
    json::Object out;
    for (const auto& [key, member] : value.as_object()) {
      VisitedNames fresh;
      std::optional<json::Value> reshaped = coerce_to_type(ctx, *dict->value, member, fresh);
      if (!reshaped) return std::nullopt;
      out.insert_or_assign(key, std::move(*reshaped));
    }
    return json::Value::object(std::move(out));
  }
  if (const auto* union_type = type.get_if<ir::UnionType>()) {
    if (union_type->members.empty()) return std::nullopt;
    const ir::TypeRef* best = nullptr;
    int best_score = 0;
    for (const ir::TypeRef& member : union_type->members) {
      const int score = match_score(ctx, member, value, visited);
      // Strictly greater, so on a tie the member declared first wins. Only the winner is tried
      // afterwards: if it cannot take the value, the result is none, even if another member could.
      if (best == nullptr || score > best_score) {
        best = &member;
        best_score = score;
      }
    }
    return coerce_to_type(ctx, *best, value, visited);
  }
  const ir::TypeRef* item = nullptr;
  if (const auto* list = type.get_if<ir::ListType>()) item = &*list->inner;
  if (const auto* set = type.get_if<ir::SetType>()) item = &*set->inner;
  if (item == nullptr) return std::nullopt;
  // Sets take this path too, and repeated elements are kept.
  if (value.is_array()) {
    json::Array out;
    for (const json::Value& element : value.as_array()) {
      VisitedNames fresh;
      std::optional<json::Value> reshaped = coerce_to_type(ctx, *item, element, fresh);
      if (!reshaped) return std::nullopt;
      out.push_back(std::move(*reshaped));
    }
    return json::Value::array(std::move(out));
  }
  // A lone value is put in a list only when the items are models: {"id": 1} becomes [{"id": 1}]
  // for a list of such models, but "a" for a list of str gives none.
  if (!is_model_type(ctx, *item)) return std::nullopt;
  VisitedNames fresh;
  std::optional<json::Value> reshaped = coerce_to_type(ctx, *item, value, fresh);
  if (!reshaped) return std::nullopt;
  json::Array out;
  out.push_back(std::move(*reshaped));
  return json::Value::array(std::move(out));
}

}  // namespace tolvane::emit::examples

// Made-up example values for places without a usable declared example.
#include "emit/examples/synthetic_example.h"

#include <algorithm>
#include <variant>

#include "base/departure.h"
#include "emit/examples/declared_example.h"
#include "emit/examples/example_type_tests.h"
#include "emit/python/string_text.h"
#include "naming/words.h"

namespace tolvane::emit::examples {
namespace {

using ir::PrimitiveKind;

// Fallback value for shapes with nothing better to show: Any, a union without members, a name that
// has no definition. The value text carries its own quotes because of_text takes Python source,
// while the entry key is passed without them.
ExampleValue key_value_dict(ExampleKind kind = ExampleKind::PlainDict) {
  return ExampleValue::dict(kind, {{"key", ExampleValue::of_text("\"value\"")}});
}

// A wire name is document text: quoted as a Python string, so a name holding a quote or a backslash cannot end the
// example's string early or run code when the example is copied.
ExampleValue string_of_hint(const ExampleHint& hint) {
  switch (hint.kind) {
    case ExampleHint::Kind::Field:
    case ExampleHint::Kind::Argument:
      return ExampleValue::of_text(python::string_literal(hint.name));
    // The map_value hint has an empty name, so a fixed text stands beside the "key" entry that
    // dict_example makes.
    case ExampleHint::Kind::MapValue:
      return ExampleValue::of_text("\"value\"");
    case ExampleHint::Kind::Plain:
      break;
  }
  return ExampleValue::of_text("\"string\"");
}

// Returns Python source text for a primitive. The hint matters for Str alone; Any leaves the
// switch and ends as the key/value dict below.
ExampleValue primitive_example(ExampleContext& ctx, PrimitiveKind kind, const ExampleHint& hint) {
  switch (kind) {
    case PrimitiveKind::Str:
      return string_of_hint(hint);
    case PrimitiveKind::Bytes:
      return ExampleValue::of_text(ctx.reference_mode ? "\"string\"" : "b\"string\"");
    case PrimitiveKind::Int:
      return ExampleValue::of_text("1");
    case PrimitiveKind::Int64:
      return ExampleValue::of_text("1000000");
    case PrimitiveKind::Float:
      return ExampleValue::of_text("1.1");
    case PrimitiveKind::Bool:
    case PrimitiveKind::BoolLiteralTrue:
      return ExampleValue::of_text("True");
    case PrimitiveKind::BoolLiteralFalse:
      return ExampleValue::of_text("False");
    case PrimitiveKind::DateTime:
      // The call below names the datetime module, so the import has to be recorded here; otherwise
      // the printed snippet would fail with a NameError. The "T" and the space are both separators
      // that fromisoformat accepts.
      note_datetime_import(ctx);
      return ExampleValue::call(
          "datetime.datetime.fromisoformat",
          {{std::nullopt, ExampleValue::of_text(ctx.markdown ? "\"2024-01-15T09:30:00+00:00\""
                                                             : "\"2024-01-15 09:30:00+00:00\"")}});
    case PrimitiveKind::Date:
      note_datetime_import(ctx);
      return ExampleValue::call("datetime.date.fromisoformat",
                                {{std::nullopt, ExampleValue::of_text("\"2023-01-15\"")}});
    case PrimitiveKind::Any:
      break;
  }
  return key_value_dict();
}

// Null for a type without a definition and for a definition that is no enum. union_example relies
// on a non-null result meaning that the type itself is a NamedType: it dereferences get_if without
// a check.
const ir::Enum* enum_of(const ExampleContext& ctx, const ir::TypeRef& type) {
  const ir::TypeDefinition* definition = definition_of(ctx, type);
  return definition == nullptr ? nullptr : std::get_if<ir::Enum>(definition);
}

// Picks one member in a fixed order: a leading enum, a lone member, a later enum with no str
// before it, the first later literal or enum value as a quoted string, and last the first member.
// For a field typed [int, Color] this gives a Color member; for [str, Color] it gives Color's
// first value as a string.
ExampleValue union_example(ExampleContext& ctx, const std::vector<ir::TypeRef>& members, const ExampleHint& hint) {
  if (members.empty()) return key_value_dict();
  if (enum_of(ctx, members[0]) != nullptr) {
    return synthetic_named_example(ctx, members[0].get_if<ir::NamedType>()->name, hint);
  }
  if (members.size() == 1) return synthetic_example(ctx, members[0], hint);
  // An argument skips this rule, so [int, Color] gives a path argument Color's first value in
  // quotes and no import of Color is recorded.
  if (hint.kind != ExampleHint::Kind::Argument) {
    for (std::size_t k = 1; k < members.size(); ++k) {
      if (enum_of(ctx, members[k]) == nullptr) continue;
      const bool str_before = std::any_of(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(k),
                                          [](const ir::TypeRef& m) { return m.is_primitive(PrimitiveKind::Str); });
      if (!str_before) return synthetic_named_example(ctx, members[k].get_if<ir::NamedType>()->name, hint);
      // One enum decides: a str found before it also stands before every later enum, so looking
      // further could not change the outcome.
      break;
    }
  }
  // Literals and enums without values are passed over. Index 0 can be left out: a leading enum has
  // returned above, and a leading literal gives its first value through the last line.
  for (std::size_t k = 1; k < members.size(); ++k) {
    if (const auto* literal = members[k].get_if<ir::LiteralType>(); literal != nullptr && !literal->values.empty()) {
      return ExampleValue::of_text(python::string_literal(literal->values.front()));
    }
    const ir::Enum* enumeration = enum_of(ctx, members[k]);
    if (enumeration != nullptr && !enumeration->members.empty()) {
      return ExampleValue::of_text(python::string_literal(enumeration->members.front().value));
    }
  }
  return synthetic_example(ctx, members[0], hint);
}

ExampleValue dict_example(ExampleContext& ctx, const ir::TypeRef& value_type) {
  const ExampleKind kind = ctx.reference_mode ? ExampleKind::BlockDict : ExampleKind::PlainDict;
  const auto* optional = value_type.get_if<ir::OptionalType>();
  // Has to be tested before the optional case below, which would turn Optional[Any] into an empty
  // dict instead of the key/value one.
  if (value_type.is_primitive(PrimitiveKind::Any) ||
      (optional != nullptr && optional->inner->is_primitive(PrimitiveKind::Any))) {
    return key_value_dict(kind);
  }
  // Optional values and other any-like values give an empty dict. So a dict of Optional[int] shows
  // {} while a dict of int shows {"key": 1}.
  if (optional != nullptr || is_any_type(ctx, value_type)) return ExampleValue::dict(kind, {});
  return ExampleValue::dict(kind, {{"key", synthetic_example(ctx, value_type, ExampleHint::map_value())}});
}

// Looks through aliases and Optional to find the model, but then checks just the model's own
// fields, not those of its bases, and counts a field only when its type is directly Any.
// list_example shows a list of such models as empty.
bool has_required_any_field(const ExampleContext& ctx, const ir::TypeRef& item) {
  const ir::TypeDefinition* definition = definition_of(ctx, through_aliases_and_optional(ctx, item));
  const auto* model = definition == nullptr ? nullptr : std::get_if<ir::Model>(definition);
  if (model == nullptr) return false;
  return std::any_of(model->fields.begin(), model->fields.end(), [](const ir::ModelField& field) {
    return field.required && !field.optional && field.type_ref.is_primitive(PrimitiveKind::Any);
  });
}

// Serves lists and sets alike. An item type that is already being made gives an empty list here,
// where going on would put a None in it: a model Node with a required list of Node shows that list
// as [].
ExampleValue list_example(ExampleContext& ctx, const ir::TypeRef& item, const ExampleHint& hint) {
  const ExampleKind kind = ctx.markdown ? ExampleKind::BlockList : ExampleKind::PlainList;
  if (mentions_visiting_type(ctx, item) || is_any_type(ctx, item) || has_required_any_field(ctx, item)) {
    return ExampleValue::list(kind, {});
  }
  ExampleValue value = synthetic_example(ctx, item, hint);
  std::vector<ExampleValue> items;
  // With examples suppressed the list shows the item twice. The copy has to be pushed first,
  // because the next line moves the value away.
  if (ctx.example_suppression) items.push_back(value);
  items.push_back(std::move(value));
  return ExampleValue::list(kind, std::move(items));
}

ExampleValue enum_rule(ExampleContext& ctx, const std::string& name, const ir::Enum& enumeration) {
  const std::uint64_t index = enumeration.example_member.value_or(0);
  // Covers an enum without members (index 0 is not below size 0) as well as a chosen index past
  // the end.
  if (index >= enumeration.members.size()) return ExampleValue::of_text("None");
  const ir::EnumMember& member = enumeration.members[index];
  // Enums are shown either as Name.MEMBER, which needs the type's import, or as the bare string
  // value, which needs none.
  if (!ctx.literal_enums) {
    note_type_import(ctx, name);
    return ExampleValue::of_text(name + "." + member.name);
  }
  const std::string literal = python::verbatim_string_literal(member.value);
  return ExampleValue::of_text(ctx.markdown ? python::markdown_snippet_literal(literal) : literal);
}

ExampleValue model_rule(ExampleContext& ctx, const std::string& name, const ir::Model& model) {
  // Noted before the fields are made, so the model's import is requested ahead of those its
  // arguments need. root_import keeps the recorded order in the documents.
  note_type_import(ctx, name);
  std::vector<ExampleArg> args;
  for (const ConstructorField& field : constructor_fields(ctx, model)) {
    // Required fields are always shown, deprecated or not. Another field is shown only when it is
    // marked for the example and is not deprecated.
    if (field.requirement != FieldRequirement::Required && !(field.in_example && !field.deprecated)) continue;
    // document_style later takes these keywords to keep the dicts of such arguments on one line.
    // Just the keyword is stored, not the model it belongs to.
    if (through_optional(field.type).is_primitive(PrimitiveKind::Any)) ctx.any_field_keywords.insert(field.keyword);
    args.push_back({field.keyword, field_example(ctx, field.type, field.wire_name, field.example)});
  }
  return ExampleValue::call(name, std::move(args));
}

// Shows the union through its first variant. A value wrapper takes a single value; any other
// variant is called with the inherited required fields, its own required fields and, where one
// applies, the discriminant, which is inserted last because its place depends on the arguments
// already there.
ExampleValue variant_rule(ExampleContext& ctx, const ir::DiscriminatedUnion& union_type, const ExampleHint& hint) {
  if (union_type.variants.empty()) return key_value_dict();
  const ir::DiscriminatedVariant& variant = union_type.variants.front();
  note_type_import(ctx, variant.class_name);
  if (variant.value_wrapper) {
    ExampleValue value = variant.fields.empty() ? ExampleValue::of_text("None")
                                                : synthetic_example(ctx, variant.fields.front().type_ref, hint);
    return ExampleValue::wrapped(variant.class_name, std::move(value));
  }
  const auto argument_of = [&](const ir::ModelField& field) {
    // A closed empty object takes no entries, so it gets an empty dict without asking
    // field_example, which could fill one in.
    ExampleValue value =
        field.closed_empty_object
            ? ExampleValue::dict(ctx.reference_mode ? ExampleKind::BlockDict : ExampleKind::PlainDict, {})
            : field_example(ctx, field.type_ref, field.wire_name, field.example);
    return ExampleArg{field.python_name, std::move(value)};
  };
  // The variant class inherits the union's base fields: without the required ones it cannot be built.
  std::vector<ExampleArg> args;
  if (departs(ctx.api->options.departures, base::Departure::kUnionVariantExampleBaseFields)) {
    for (const ir::ModelField* field : ir::inherited_required_fields(union_type, variant)) {
      args.push_back(argument_of(*field));
    }
  }
  // The arguments so far are the inherited ones. The discriminant's index counts the variant's own
  // fields, so its place has to be shifted by this number; it is 0 when the base fields are not
  // shown.
  const std::size_t inherited = args.size();
  for (const ir::ModelField& field : variant.fields) {
    if (field.required && !field.optional) args.push_back(argument_of(field));
  }
  std::optional<std::pair<ExampleValue, bool>> discriminant;
  std::string enum_name;
  // The enum member is tried first. It needs both a declared position and a prefix to build the
  // enum's name from, and discriminant_example may still find no match, which leaves the choice to
  // the fallback below.
  if (variant.discriminant_index && ctx.variant_enum_prefix) {
    enum_name = naming::joined_type_name(*ctx.variant_enum_prefix, union_type.discriminant);
    discriminant = discriminant_example(ctx, variant.value, enum_name);
  }
  // A variant whose discriminant has no default cannot be built without it.
  if (!discriminant && union_type.discriminant_required) {
    discriminant = std::pair{ExampleValue::of_text(python::verbatim_string_literal(variant.value)), false};
  }
  if (discriminant) {
    const std::string keyword = ir::discriminant_python_name(union_type);
    std::size_t at = args.size();
    // The documents put the discriminant last. A docstring turns its declared index into a place
    // among the arguments shown: with one inherited field, own fields a (required), b (optional),
    // c (required) and index 2, one required field comes before it, so it lands at 1 + 1 = 2,
    // between a and c.
    if (!ctx.markdown && variant.discriminant_index) {
      // Caps an index past the last field, which keeps the iterator range below valid.
      const std::size_t p = std::min<std::uint64_t>(*variant.discriminant_index, variant.fields.size());
      const auto required_before =
          std::count_if(variant.fields.begin(), variant.fields.begin() + static_cast<std::ptrdiff_t>(p),
                        [](const ir::ModelField& field) { return field.required && !field.optional; });
      at = std::min(at, inherited + static_cast<std::size_t>(required_before));
    }
    args.insert(args.begin() + static_cast<std::ptrdiff_t>(at), ExampleArg{keyword, std::move(discriminant->first)});
    if (discriminant->second) note_type_import(ctx, enum_name);
  }
  return ExampleValue::call(variant.class_name, std::move(args));
}

// Takes the name off `visiting` when its value is made.
class VisitingFrame {
 public:
  // The name must not be in `visiting` yet: an inner frame for the same name would erase the outer
  // frame's entry when it ends. synthetic_named_example checks this before it makes a frame.
  VisitingFrame(ExampleContext& ctx, std::string name) : ctx_(ctx), name_(std::move(name)) {
    ctx_.visiting.insert(name_);
  }
  // A copy would erase the name when it is destroyed, while the first frame still needs it.
  VisitingFrame(const VisitingFrame&) = delete;
  VisitingFrame& operator=(const VisitingFrame&) = delete;
  ~VisitingFrame() { ctx_.visiting.erase(name_); }

 private:
  ExampleContext& ctx_;
  std::string name_;
};

}  // namespace

// Chooses the rule by the shape of the type. Optional is taken off first, so an optional type
// shows a value of its inner type. Sets share the list rule and are written as lists. Nested types
// come back here through the rules, with ctx carrying the names being made.
ExampleValue synthetic_example(ExampleContext& ctx, const ir::TypeRef& declared, const ExampleHint& hint) {
  const ir::TypeRef& type = through_optional(declared);
  if (const auto* primitive = type.get_if<ir::PrimitiveType>()) return primitive_example(ctx, primitive->kind, hint);
  if (const auto* named = type.get_if<ir::NamedType>()) return synthetic_named_example(ctx, named->name, hint);
  if (const auto* union_type = type.get_if<ir::UnionType>()) return union_example(ctx, union_type->members, hint);
  if (const auto* literal = type.get_if<ir::LiteralType>()) {
    return ExampleValue::of_text(literal->values.empty() ? "\"\"" : python::string_literal(literal->values.front()));
  }
  if (const auto* dict = type.get_if<ir::DictType>()) return dict_example(ctx, *dict->value);
  if (const auto* list = type.get_if<ir::ListType>()) return list_example(ctx, *list->inner, hint);
  if (const auto* set = type.get_if<ir::SetType>()) return list_example(ctx, *set->inner, hint);
  return key_value_dict();
}

ExampleValue synthetic_named_example(ExampleContext& ctx, const std::string& name, const ExampleHint& hint) {
  // Has to come before the frame is made, since the frame itself adds the name. This is what ends
  // the recursion for models, unions and aliases that lead back to themselves.
  if (ctx.visiting.contains(name)) return ExampleValue::of_text("None");
  VisitingFrame frame(ctx, name);
  const ir::TypeDefinition* definition = find_definition(ctx, name);
  if (definition == nullptr) return key_value_dict();
  // The alias's own name stays in `visiting` while its target is made, so aliases that refer to
  // each other in a circle end in None too.
  if (const auto* alias = std::get_if<ir::Alias>(definition)) return synthetic_example(ctx, alias->target, hint);
  if (const auto* enumeration = std::get_if<ir::Enum>(definition)) return enum_rule(ctx, name, *enumeration);
  if (const auto* model = std::get_if<ir::Model>(definition)) return model_rule(ctx, name, *model);
  // std::get throws when the definition is of another kind, so a new kind of definition needs its
  // own branch above this line.
  return variant_rule(ctx, std::get<ir::DiscriminatedUnion>(*definition), hint);
}

// Stricter than model_rule: it takes every field marked required, inherited ones first, ignores
// declared examples, and gives up as soon as one field falls outside the handled categories.
// Imports noted before giving up stay in ctx, so a caller that merely tries it has to save and
// restore the context.
std::optional<ExampleValue> model_call_example(ExampleContext& ctx, const ir::TypeRef& type) {
  const ir::TypeRef& target = through_aliases_and_optional(ctx, type);
  const ir::TypeDefinition* definition = definition_of(ctx, target);
  const auto* model = definition == nullptr ? nullptr : std::get_if<ir::Model>(definition);
  if (model == nullptr) return std::nullopt;
  const std::string& name = target.get_if<ir::NamedType>()->name;
  std::vector<const ir::ModelField*> required;
  std::set<std::string> expanding;
  const auto collect = [&](const auto& self, const ir::Model& current) -> void {
    // Each model is expanded once, so a base reached by two paths does not repeat its keywords and
    // a circle of bases ends.
    if (!expanding.insert(current.type_name).second) return;
    // Bases are expanded before the model's own fields, which puts inherited arguments first. A
    // base that is no known model is skipped.
    for (const std::string& base : current.bases) {
      const ir::TypeDefinition* base_definition = find_definition(ctx, base);
      if (const auto* base_model = base_definition == nullptr ? nullptr : std::get_if<ir::Model>(base_definition)) {
        self(self, *base_model);
      }
    }
    for (const ir::ModelField& field : current.fields) {
      if (field.required) required.push_back(&field);
    }
  };
  collect(collect, *model);
  note_type_import(ctx, name);
  std::vector<ExampleArg> args;
  for (const ir::ModelField* field : required) {
    const ir::TypeRef& category = through_aliases_and_optional(ctx, field->type_ref);
    ExampleValue value;
    if (const auto* primitive = category.get_if<ir::PrimitiveType>();
        (primitive != nullptr && primitive->kind != PrimitiveKind::Bytes && primitive->kind != PrimitiveKind::Any) ||
        enum_of(ctx, category) != nullptr) {
      // The plain hint makes a string field show "string" instead of its wire name, as
      // field_example would.
      value = synthetic_example(ctx, field->type_ref, ExampleHint::plain());
    } else if (category.is<ir::ListType>() || category.is<ir::SetType>()) {
      value = ExampleValue::list(ExampleKind::PlainList, {});
    } else if (category.is<ir::DictType>()) {
      value = ExampleValue::dict(ExampleKind::PlainDict, {});
    } else {
      // Reached by nested models, unions, literals, bytes and Any: one such required field means
      // no call at all.
      return std::nullopt;
    }
    args.push_back({field->python_name, std::move(value)});
  }
  return ExampleValue::call(name, std::move(args));
}

ExampleValue field_example(ExampleContext& ctx, const ir::TypeRef& type, const std::string& wire_name,
                           const std::optional<ir::ExampleLiteral>& literal) {
  // A declared example is read only for scalars, dates and texts that open like a JSON list or
  // object. When it is absent, suppressed, of another shape or unreadable for the type, the value
  // is made up with the wire name as its hint.
  if (literal && !ctx.example_suppression && !is_free_form_dict_type(ctx, type)) {
    const DeclaredExample example = DeclaredExample::of_literal(*literal);
    const bool collection = example.opens_with('[') || example.opens_with('{');
    if (is_plain_scalar_type(ctx, type) || collection || is_date_type(ctx, type)) {
      if (std::optional<ExampleValue> read = example_from_declared(ctx, type, example)) return std::move(*read);
    }
  }
  return synthetic_example(ctx, type, ExampleHint::field(wire_name));
}

std::optional<std::pair<ExampleValue, bool>> discriminant_example(ExampleContext& ctx, const std::string& value,
                                                                  const std::string& enum_type_name) {
  const ir::TypeDefinition* definition = find_definition(ctx, enum_type_name);
  const auto* enumeration = definition == nullptr ? nullptr : std::get_if<ir::Enum>(definition);
  if (enumeration == nullptr) return std::nullopt;
  for (const ir::EnumMember& member : enumeration->members) {
    // Members are matched by their wire value, not by name. No match gives no value, and
    // variant_rule may then write the discriminant as a plain string.
    if (member.value != value) continue;
    if (ctx.literal_enums) return std::pair{ExampleValue::of_text(python::verbatim_string_literal(value)), false};
    return std::pair{ExampleValue::of_text(enum_type_name + "." + member.name), true};
  }
  return std::nullopt;
}

bool mentions_visiting_type(const ExampleContext& ctx, const ir::TypeRef& type) {
  const ir::TypeRef* current = &through_optional(type);
  std::set<std::string> seen;
  // Follows a chain of aliases one name at a time. The visiting test comes before the lookup, so
  // an alias that is itself being made counts as well; `seen` ends a circle of aliases.
  while (const auto* named = current->get_if<ir::NamedType>()) {
    if (ctx.visiting.contains(named->name)) return true;
    const ir::TypeDefinition* definition = find_definition(ctx, named->name);
    const auto* alias = definition == nullptr ? nullptr : std::get_if<ir::Alias>(definition);
    if (alias == nullptr || !seen.insert(named->name).second) return false;
    current = &through_optional(alias->target);
  }
  // Of the composite types, unions alone are opened. A list, a dict or the fields of a finished
  // model are not searched.
  if (const auto* union_type = current->get_if<ir::UnionType>()) {
    return std::any_of(union_type->members.begin(), union_type->members.end(),
                       [&](const ir::TypeRef& member) { return mentions_visiting_type(ctx, member); });
  }
  return false;
}

}  // namespace tolvane::emit::examples

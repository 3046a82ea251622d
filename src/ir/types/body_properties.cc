// The fields of a body model as endpoint parameters.
#include "ir/types/body_properties.h"

#include <algorithm>
#include <unordered_map>
#include <variant>

#include "naming/identifiers.h"
#include "naming/python_literal.h"
#include "naming/spelled_enum_names.h"

namespace tolvane::ir {

namespace {

// The first Model of the name; other kinds of definitions with that name do not count.
const Model* find_model(const std::vector<TypeDefinition>& definitions, std::string_view name) {
  // The result points into the list, so it holds only as long as the list is left unchanged.
  for (const TypeDefinition& definition : definitions) {
    if (const Model* model = std::get_if<Model>(&definition); model != nullptr && model->type_name == name) {
      return model;
    }
  }
  return nullptr;
}

// The model a base name stands for in a flattened body. A base that lowered to an alias of another type (an allOf
// of one reference) is that type's model; a base that lowered to a discriminated union (its discriminator maps to
// the body) is read as the plain model it was declared as: the discriminant, a string, then the shared fields.
// Without this the properties the body inherits through such a base would be no argument and could never be sent.
std::optional<Model> resolve_base_model(const std::vector<TypeDefinition>& definitions, std::string_view name,
                                        std::string_view body_name = {}) {
  // Names already followed. With aliases A to B and B to A, the second insert of A fails, the loop
  // ends and the result is none.
  std::set<std::string, std::less<>> followed;
  std::string current(name);
  while (followed.insert(current).second) {
    // A model wins over an alias or union of the same name. It is returned by value because the
    // union case below has to build a model that stands in no list.
    if (const Model* model = find_model(definitions, current)) return *model;
    const TypeDefinition* found = nullptr;
    for (const TypeDefinition& definition : definitions) {
      // Only these two kinds lead on to a model; another kind of definition with this name is
      // passed over and the search goes on.
      if (type_name_of(definition) == current &&
          (std::holds_alternative<Alias>(definition) || std::holds_alternative<DiscriminatedUnion>(definition))) {
        found = &definition;
        break;
      }
    }
    if (found == nullptr) return std::nullopt;
    if (const Alias* alias = std::get_if<Alias>(found)) {
      const NamedType* target = alias->target.get_if<NamedType>();
      // An alias of a list, a primitive or another unnamed type has no fields to offer.
      if (target == nullptr) return std::nullopt;
      current = target->name;
      continue;
    }
    const auto& union_type = std::get<DiscriminatedUnion>(*found);
    Model model;
    model.type_name = union_type.type_name;
    model.module_name = union_type.module_name;
    ModelField discriminant;
    discriminant.wire_name = union_type.discriminant;
    // The declared Python name is kept as an override too, because collect_body_properties derives
    // the argument name from name_override and does not read python_name.
    discriminant.name_override = union_type.discriminant_property_name;
    discriminant.python_name = union_type.discriminant_property_name.value_or(union_type.discriminant);
    discriminant.type_ref = TypeRef::primitive(PrimitiveKind::Str);
    discriminant.required = true;
    // The body's own discriminant value is the argument's example.
    for (const DiscriminatedVariant& variant : union_type.variants) {
      // The order builders pass no body name. They read only wire names and the optional flag, so
      // a missing example does not matter to them.
      if (!body_name.empty() && variant.referenced_type == body_name) {
        discriminant.example = ExampleLiteral::of_quoted_text(variant.value);
        break;
      }
    }
    model.fields.push_back(std::move(discriminant));
    for (const ModelField& field : union_type.base_fields) {
      // The discriminant already stands first; taking it again from the shared fields would list
      // it twice.
      if (field.wire_name != union_type.discriminant) model.fields.push_back(field);
    }
    return model;
  }
  return std::nullopt;
}

void append_own_fields(const Model& model, std::vector<std::string>& out) {
  for (const ModelField& field : model.fields) out.push_back(field.wire_name);
}

// The first place of each name in an order, found once: a body may have many thousands of properties.
class Positions {
 public:
  // The keys are views into the strings of the order, so that vector must outlive this object and
  // stay unchanged. try_emplace ignores repeats: for id, name, id the positions are id 0 and name
  // 1.
  explicit Positions(const std::vector<std::string>& order) {
    for (std::size_t i = 0; i < order.size(); ++i) first_.try_emplace(order[i], static_cast<std::uint64_t>(i));
  }
  std::uint64_t of(std::string_view wire_name) const {
    const auto found = first_.find(wire_name);
    return found == first_.end() ? kNotInOrder : found->second;
  }

 private:
  std::unordered_map<std::string_view, std::uint64_t> first_;
};

}  // namespace

void collect_body_properties(const Model& model, std::string_view body_name,
                             const std::vector<TypeDefinition>& definitions, std::set<std::string>& visited,
                             std::vector<BodyProperty>& out) {
  // The set is shared by the whole recursion, so a base reached by two paths adds its fields once
  // and a cycle of bases ends.
  if (!visited.insert(model.type_name).second) return;
  for (const ModelField& field : model.fields) {
    BodyProperty property;
    property.wire_name = field.wire_name;
    // An explicit name on the field goes before the wire name, and either one is turned into a
    // parameter name.
    property.python_name = naming::parameter_snake_name(field.name_override.value_or(field.wire_name));
    // The spelled name is a fallback for a wire name that leaves nothing usable as an identifier,
    // and only for fields marked as named that way.
    if (property.python_name.empty() && field.named_from_marks) {
      property.python_name = naming::spelled_field_name(field.wire_name);
    }
    property.description = field.description;
    // Taken from the body and not from the model that declares the field, so inherited properties
    // carry the same prefix as the body's own.
    property.collision_prefix = naming::snake_identifier(body_name);
    property.example = field.example;
    property.type_ref = field.type_ref;
    // For a field required in requests the flag for requests decides; otherwise the general
    // optional flag does.
    property.is_optional = field.required_in_requests ? field.optional_in_requests : field.optional;
    property.is_nullable_read_only = field.nullable;
    property.is_required = field.required || field.required_in_requests;
    property.is_closed_empty_object = field.closed_empty_object;
    property.is_deprecated = field.deprecated;
    // Looked up in the list given here only, by a linear search for each name the type reaches.
    property.is_complex = references_complex_type(field.type_ref, definitions);
    out.push_back(std::move(property));
  }
  for (const std::string& base : model.bases) {
    // Properties of a plain model base go straight to the output, without a comparison of wire
    // names. Only bases that had to be resolved are filtered below.
    if (const Model* base_model = find_model(definitions, base)) {
      collect_body_properties(*base_model, body_name, definitions, visited, out);
    } else if (const std::optional<Model> resolved = resolve_base_model(definitions, base, body_name)) {
      // Such a base was never checked against the body's own fields: a name the body has already stays its.
      std::vector<BodyProperty> inherited;
      // Collected apart so that each name can be compared with what the body already holds. If the
      // output has id and the base gives id and kind, only kind is added, and it is marked as
      // inherited.
      collect_body_properties(*resolved, body_name, definitions, visited, inherited);
      for (BodyProperty& property : inherited) {
        if (std::ranges::find(out, property.wire_name, &BodyProperty::wire_name) == out.end()) {
          property.inherited_through_lowered_base = true;
          out.push_back(std::move(property));
        }
      }
    }
  }
}

namespace {

// `each_named(name, step)` calls `step` with each definition of the name in order until it returns true.
template <class EachNamed>
bool reaches_complex_type(const TypeRef& type, const EachNamed& each_named, std::vector<std::string>& visited) {
  // Walks the type recursively and stops at the first complex type. Containers pass the question
  // on to what they hold, and the kinds not listed, such as primitives, answer no.
  return std::visit(
      [&](const auto& value) -> bool {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, OptionalType> || std::is_same_v<T, ListType> || std::is_same_v<T, SetType>) {
          return reaches_complex_type(*value.inner, each_named, visited);
        } else if constexpr (std::is_same_v<T, DictType>) {
          // Only the value type of a map is looked at; its key type has no influence.
          return reaches_complex_type(*value.value, each_named, visited);
        } else if constexpr (std::is_same_v<T, UnionType>) {
          // A union written in place is complex only through a member, so one of a string and an
          // integer is not. The same union behind an alias is, as the alias case below decides.
          for (const TypeRef& member : value.members) {
            if (reaches_complex_type(member, each_named, visited)) return true;
          }
          return false;
        } else if constexpr (std::is_same_v<T, NamedType>) {
          // The name is already on the path being followed, so this way round the cycle adds
          // nothing new. Answering no leaves the decision to the other branches.
          if (std::find(visited.begin(), visited.end(), value.name) != visited.end()) return false;
          visited.push_back(value.name);
          bool complex = false;
          each_named(value.name, [&](const TypeDefinition& definition) {
            if (std::holds_alternative<Model>(definition) || std::holds_alternative<DiscriminatedUnion>(definition)) {
              complex = true;
            } else if (const Alias* alias = std::get_if<Alias>(&definition)) {
              // An alias of a union counts at once, whatever its members are. Other aliases are
              // followed to their target.
              complex = alias->target.is<UnionType>() || reaches_complex_type(alias->target, each_named, visited);
            }
            // True ends the search. On false the next definition of the same name is tried, so
            // several definitions of a name count together.
            return complex;
          });
          // Takes the name off the path again, which gives the caller its list back and lets a
          // sibling branch look at the same name. The entry is there to find because nested calls
          // remove only what they added.
          visited.erase(std::find(visited.begin(), visited.end(), value.name));
          return complex;
        } else {
          return false;
        }
      },
      type.value());
}

}  // namespace

DefinitionsByName::DefinitionsByName(const std::vector<TypeDefinition>& definitions) {
  // Both the keys and the stored pointers lead into the list, so adding or removing definitions
  // afterwards would leave them dangling.
  for (const TypeDefinition& definition : definitions) by_name_[type_name_of(definition)].push_back(&definition);
}

const std::vector<const TypeDefinition*>& DefinitionsByName::named(std::string_view name) const {
  // Gives an unknown name an empty list that lives on after the call, as the function returns a
  // reference.
  static const std::vector<const TypeDefinition*> kNone;
  const auto found = by_name_.find(name);
  return found == by_name_.end() ? kNone : found->second;
}

bool references_complex_type_in(const TypeRef& type, const std::vector<TypeDefinition>& definitions,
                                std::vector<std::string>& visited) {
  const auto each_named = [&definitions](const std::string& name, const auto& step) {
    for (const TypeDefinition& definition : definitions) {
      // Returning as soon as the step says true keeps to the contract of reaches_complex_type,
      // where a later definition must not overwrite a positive answer.
      if (type_name_of(definition) == name && step(definition)) return;
    }
  };
  return reaches_complex_type(type, each_named, visited);
}

bool references_complex_type(const TypeRef& type, const std::vector<TypeDefinition>& definitions) {
  std::vector<std::string> visited;
  return references_complex_type_in(type, definitions, visited);
}

bool references_complex_type(const TypeRef& type, const DefinitionsByName& definitions) {
  const auto each_named = [&definitions](const std::string& name, const auto& step) {
    // Visits the same definitions in the same order as the scan of the list, so both overloads
    // give the same answer for the same definitions.
    for (const TypeDefinition* definition : definitions.named(name)) {
      if (step(*definition)) return;
    }
  };
  std::vector<std::string> visited;
  return reaches_complex_type(type, each_named, visited);
}

bool is_complex_type(const OperationLoweringContext& context, const TypeRef& type) {
  if (context.earlier_definitions != nullptr) {
    // The index replaces the scan of the earlier definitions when there is one. Within one search
    // names are looked up in that one list only, and the operation's own list is searched when the
    // earlier one gives no.
    const bool complex = context.earlier_by_name != nullptr
                             ? references_complex_type(type, *context.earlier_by_name)
                             : references_complex_type(type, *context.earlier_definitions);
    if (complex) return true;
  }
  return references_complex_type(type, context.definitions);
}

void append_body_order(const Model& model, const std::vector<TypeDefinition>& definitions,
                       std::set<std::string>& visited, std::vector<std::string>& out) {
  if (!visited.insert(model.type_name).second) return;
  // Two passes keep the declared order inside each group: a optional, b required, c optional, d
  // required become b, d, a, c.
  for (const ModelField& field : model.fields) {
    if (!field.optional) out.push_back(field.wire_name);
  }
  for (const ModelField& field : model.fields) {
    if (field.optional) out.push_back(field.wire_name);
  }
  for (const std::string& base : model.bases) {
    // Resolves aliases and unions as collect_body_properties does, so that properties inherited
    // through such bases get a position as well.
    if (const std::optional<Model> base_model = resolve_base_model(definitions, base)) {
      append_body_order(*base_model, definitions, visited, out);
    }
  }
}

void append_inheritance_order(const Model& model, const std::vector<TypeDefinition>& definitions,
                              std::set<std::string>& visited, std::vector<std::string>& out) {
  // Marked before the bases are entered; marking it afterwards would let a cycle of bases recurse
  // without end.
  if (!visited.insert(model.type_name).second) return;
  for (const std::string& base : model.bases) {
    if (const std::optional<Model> base_model = resolve_base_model(definitions, base)) {
      append_inheritance_order(*base_model, definitions, visited, out);
    }
  }
  // Own fields come after the recursion, so with C based on B and B based on A the order is A, B,
  // C.
  append_own_fields(model, out);
}

void declaration_order_with_bases(const Model& model, const std::vector<TypeDefinition>& definitions,
                                  std::vector<std::string>& out) {
  // The model's own name is in the set from the start. A base that leads back to the model would
  // otherwise list its fields among the bases', ahead of their place at the end.
  std::set<std::string> visited = seen_set_with(model.type_name);
  for (const std::string& base : model.bases) {
    if (const std::optional<Model> base_model = resolve_base_model(definitions, base)) {
      std::vector<std::string> part;
      // The set is shared between the direct bases, so an ancestor common to two of them is listed
      // under the first one only.
      append_own_then_bases(*base_model, definitions, visited, part);
      out.insert(out.end(), part.begin(), part.end());
    }
  }
  append_own_fields(model, out);
}

void append_own_then_bases(const Model& model, const std::vector<TypeDefinition>& definitions,
                           std::set<std::string>& visited, std::vector<std::string>& out) {
  if (!visited.insert(model.type_name).second) return;
  // Own fields go first here, the reverse of append_inheritance_order: B based on A gives B, then
  // A.
  append_own_fields(model, out);
  for (const std::string& base : model.bases) {
    if (const std::optional<Model> base_model = resolve_base_model(definitions, base)) {
      append_own_then_bases(*base_model, definitions, visited, out);
    }
  }
}

std::set<std::string> seen_set_with(std::string_view name) { return std::set<std::string>{std::string(name)}; }

std::optional<std::vector<BodyProperty>> flatten_body_model(std::string_view type_name,
                                                            const std::vector<TypeDefinition>& definitions) {
  std::string name(type_name);
  for (const TypeDefinition& definition : definitions) {
    // Only the first alias of this name is read, and only one step of it. If its target is not a
    // named type the name stays as it was, and the search for a model below decides.
    if (const Alias* alias = std::get_if<Alias>(&definition); alias != nullptr && alias->type_name == type_name) {
      if (const NamedType* target = alias->target.get_if<NamedType>()) name = target->name;
      break;
    }
  }
  const Model* model = find_model(definitions, name);
  if (model == nullptr) return std::nullopt;

  std::vector<BodyProperty> properties;
  std::set<std::string> visited;
  // Passes the name of the model found, not the name asked for, so behind an alias the collision
  // prefix comes from the alias's target.
  collect_body_properties(*model, model->type_name, definitions, visited, properties);

  // Order A: the bases' parts first, then the model's required and its optional fields.
  std::vector<std::string> order_a;
  // Starts with the model itself, because its fields are added after the loop and a cycle of bases
  // must not add them sooner.
  std::set<std::string> seen = seen_set_with(model->type_name);
  for (const std::string& base : model->bases) {
    if (const std::optional<Model> base_model = resolve_base_model(definitions, base)) {
      append_body_order(*base_model, definitions, seen, order_a);
    }
  }
  for (const ModelField& field : model->fields) {
    if (!field.optional) order_a.push_back(field.wire_name);
  }
  for (const ModelField& field : model->fields) {
    if (field.optional) order_a.push_back(field.wire_name);
  }
  std::vector<std::string> order_b;
  std::set<std::string> seen_b;
  // This set starts empty, since the function enters the model itself; a set holding its name
  // would make it return at once with nothing.
  append_inheritance_order(*model, definitions, seen_b, order_b);
  std::vector<std::string> order_c;
  declaration_order_with_bases(*model, definitions, order_c);

  // Say the body has x and base B, B has b1 optional and b2 required, and B's base A has a. Order
  // A is b2, b1, a, x; order B is a, b1, b2, x; order C is b1, b2, a, x. So b1 gets the positions
  // 1, 1 and 0.
  const Positions positions_a(order_a), positions_b(order_b), positions_c(order_c);
  for (BodyProperty& property : properties) {
    property.order_a = positions_a.of(property.wire_name);
    property.order_b = positions_b.of(property.wire_name);
    property.order_c = positions_c.of(property.wire_name);
  }
  return properties;
}

std::optional<std::vector<BodyProperty>> union_base_body_properties(std::string_view union_name,
                                                                    std::string_view body_name,
                                                                    const std::vector<TypeDefinition>& definitions) {
  // With a plain model of that name the base did not lower to a union alone, so there is nothing
  // to read here.
  if (find_model(definitions, union_name) != nullptr) return std::nullopt;
  // The name itself must be a union's. An alias that leads to a union is refused, although
  // resolve_base_model would follow it.
  const bool is_union = std::ranges::any_of(definitions, [&](const TypeDefinition& definition) {
    return std::holds_alternative<DiscriminatedUnion>(definition) && type_name_of(definition) == union_name;
  });
  if (!is_union) return std::nullopt;
  const std::optional<Model> base = resolve_base_model(definitions, union_name, body_name);
  if (!base) return std::nullopt;
  std::vector<BodyProperty> properties;
  std::set<std::string> visited;
  collect_body_properties(*base, body_name, definitions, visited, properties);
  // No filter against the body's own fields is applied here, unlike in collect_body_properties;
  // the records describe the base alone.
  for (BodyProperty& property : properties) property.inherited_through_lowered_base = true;
  return properties;
}

}  // namespace tolvane::ir

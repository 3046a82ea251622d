// The example value tree of usage snippets, the context shared while one snippet is built, and the type lookup
// every example function goes through.
#include "emit/examples/example_value.h"

#include <algorithm>
#include <variant>

#include "ir/types/field_python_name.h"
#include "naming/identifiers.h"

namespace tolvane::emit::examples {

// The literal kind and the pieces keep their defaults, which stand for text in one piece that is
// no list or dict literal.
ExampleValue ExampleValue::of_text(std::string text, bool whole_float) {
  ExampleValue value;
  value.text = std::move(text);
  value.whole_float = whole_float;
  return value;
}

ExampleValue ExampleValue::call(std::string callee, std::vector<ExampleArg> args) {
  ExampleValue value;
  value.kind = ExampleKind::Call;
  value.text = std::move(callee);
  value.args = std::move(args);
  return value;
}

// The inner value is stored as the single element of items, because a struct cannot hold a member
// of its own type directly.
ExampleValue ExampleValue::wrapped(std::string type_name, ExampleValue inner) {
  ExampleValue value;
  value.kind = ExampleKind::Wrapped;
  value.text = std::move(type_name);
  value.items.push_back(std::move(inner));
  return value;
}

ExampleValue ExampleValue::one_line(ExampleValue inner) {
  ExampleValue value;
  value.kind = ExampleKind::OneLine;
  value.items.push_back(std::move(inner));
  return value;
}

// The kind is taken as given, so the caller must pass one of the list kinds; with another, is_list
// answers false even though items is filled.
ExampleValue ExampleValue::list(ExampleKind kind, std::vector<ExampleValue> items) {
  ExampleValue value;
  value.kind = kind;
  value.items = std::move(items);
  return value;
}

ExampleValue ExampleValue::dict(ExampleKind kind, std::vector<ExampleEntry> entries) {
  ExampleValue value;
  value.kind = kind;
  value.entries = std::move(entries);
  return value;
}

// A Text that writes a list literal is not counted: its content is in text, not in items.
bool ExampleValue::is_list() const {
  return kind == ExampleKind::PlainList || kind == ExampleKind::DeclaredList || kind == ExampleKind::BlockList;
}

// Keeps a pointer to the API, which must outlive the context. The other flags start at their
// defaults.
ExampleContext::ExampleContext(const ir::LoweredApi& lowered)
    : api(&lowered),
      literal_enums(lowered.options.enum_type == settings::EnumType::Literals),
      has_environments(lowered.environments.has_value()) {}

// Scans on each call and returns an address inside the API's own vectors, so the result holds only
// while those are neither changed nor destroyed.
const ir::TypeDefinition* find_definition(const ExampleContext& ctx, std::string_view name) {
  for (const ir::TypeDefinition& definition : ctx.api->type_definitions) {
    if (ir::type_name_of(definition) == name) return &definition;
  }
  for (const ir::NamespacedType& namespaced : ctx.api->namespaced_types) {
    if (ir::type_name_of(namespaced.definition) == name) return &namespaced.definition;
  }
  return nullptr;
}

// Looks at the type as given: Optional of a named type gives null.
const ir::TypeDefinition* definition_of(const ExampleContext& ctx, const ir::TypeRef& type) {
  const auto* named = type.get_if<ir::NamedType>();
  return named == nullptr ? nullptr : find_definition(ctx, named->name);
}

// Returns a reference into the argument, so the type passed in must outlive the result. Nested
// Optionals all come off.
const ir::TypeRef& through_optional(const ir::TypeRef& type) {
  const ir::TypeRef* current = &type;
  while (const auto* optional = current->get_if<ir::OptionalType>()) current = &*optional->inner;
  return *current;
}

namespace {

const ir::Alias* alias_of(const ExampleContext& ctx, const ir::TypeRef& type) {
  const ir::TypeDefinition* definition = definition_of(ctx, type);
  return definition == nullptr ? nullptr : std::get_if<ir::Alias>(definition);
}

// The result refers into the given type or into an alias definition of the API, so both must stay
// alive while it is used. With optionals false, an Optional ends the walk because it names no
// alias.
const ir::TypeRef& strip(const ExampleContext& ctx, const ir::TypeRef& type, bool optionals) {
  const ir::TypeRef* current = &type;
  std::set<std::string> seen;
  while (true) {
    if (const auto* optional = current->get_if<ir::OptionalType>(); optional != nullptr && optionals) {
      current = &*optional->inner;
      continue;
    }
    const ir::Alias* alias = alias_of(ctx, *current);
    // Only aliases can form a loop, so only they are recorded. With A naming B and B naming A, a
    // start at A goes to B, back to A, and stops there with the type that names A.
    if (alias == nullptr || !seen.insert(alias->type_name).second) return *current;
    current = &alias->target;
  }
}

// Goes depth first through the bases before adding the model's own fields, so inherited arguments
// come first at each level.
void append_constructor_fields(const ExampleContext& ctx, const ir::Model& model, std::set<std::string>& expanding,
                               std::vector<ConstructorField>& out) {
  if (!expanding.insert(model.type_name).second) return;  // a model among its own bases
  for (const std::string& base : model.bases) {
    const ir::TypeDefinition* definition = find_definition(ctx, base);
    // A base that has no definition, or whose definition is not a model, adds nothing.
    if (const auto* base_model = definition == nullptr ? nullptr : std::get_if<ir::Model>(definition)) {
      append_constructor_fields(ctx, *base_model, expanding, out);
    }
  }
  const naming::MemberNames members = ir::field_member_names(ctx.api->options.departures);
  for (const ir::ModelField& field : model.fields) {
    // snake_identifier remembers its answers: every example of a model asks for its fields' names again.
    std::string snake = naming::snake_identifier(field.wire_name);
    // Must be worked out before snake is moved into the keyword below. The plain snake name is the
    // keyword as long as the field's Python name is the one derived from it; otherwise the Python
    // name itself is used.
    const bool renamed = field.python_name != naming::field_identifier_of_snake(snake, members);
    // The example keys are those of the model that declares the field, so an inherited field is
    // looked up in its base's example, not in the derived model's.
    ConstructorField argument{
        .keyword = renamed ? field.python_name : std::move(snake),
        .wire_name = field.wire_name,
        .example = field.example,
        .type = field.type_ref,
        .in_example = model.example_keys.contains(field.wire_name),
        .deprecated = field.deprecated,
        .requirement = !field.required  ? FieldRequirement::NotRequired
                       : field.optional ? FieldRequirement::RequiredMayBeLeftOut
                                        : FieldRequirement::Required,
    };
    out.push_back(std::move(argument));
  }
  // Leaves only the models on the current path in the set, so a base shared by two parents is not
  // mistaken for a cycle.
  expanding.erase(model.type_name);
}

}  // namespace

const ir::TypeRef& through_aliases(const ExampleContext& ctx, const ir::TypeRef& type) {
  return strip(ctx, type, false);
}

const ir::TypeRef& through_aliases_and_optional(const ExampleContext& ctx, const ir::TypeRef& type) {
  return strip(ctx, type, true);
}

// Built anew on each call, and the fields are copies, so the caller may keep or change them.
std::vector<ConstructorField> constructor_fields(const ExampleContext& ctx, const ir::Model& model) {
  std::vector<ConstructorField> out;
  std::set<std::string> expanding;
  append_constructor_fields(ctx, model, expanding, out);
  return out;
}

void note_type_import(ExampleContext& ctx, const std::string& name) {
  // Namespaces are searched first here, the reverse of find_definition: a name found in both
  // places is imported from its namespace.
  for (const ir::NamespacedType& namespaced : ctx.api->namespaced_types) {
    bool matches = ir::type_name_of(namespaced.definition) == name;
    if (const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&namespaced.definition)) {
      // A variant's class is imported from the group of its union, but under its own name.
      matches = matches || std::any_of(union_type->variants.begin(), union_type->variants.end(),
                                       [&](const ir::DiscriminatedVariant& v) { return v.class_name == name; });
    }
    if (!matches) continue;
    std::pair<std::string, std::string> entry{namespaced.group_path, name};
    // A linear search in a vector keeps the order of first use, which a sorted set would lose.
    if (std::find(ctx.namespaced_imports.begin(), ctx.namespaced_imports.end(), entry) ==
        ctx.namespaced_imports.end()) {
      ctx.namespaced_imports.push_back(std::move(entry));
    }
    // The first namespace that matches settles it; going on would also add the name to the root
    // imports.
    return;
  }
  // Any name that no namespace claims ends up here, without a check that the root defines it.
  if (std::find(ctx.root_imports.begin(), ctx.root_imports.end(), name) == ctx.root_imports.end()) {
    ctx.root_imports.push_back(name);
  }
}

void note_datetime_import(ExampleContext& ctx) {
  // Read before the flag is set, so only the first date decides: with no namespaced type noted yet
  // datetime goes first, and types noted later do not change that.
  if (!ctx.needs_datetime_import) ctx.datetime_import_first = ctx.namespaced_imports.empty();
  ctx.needs_datetime_import = true;
}

}  // namespace tolvane::emit::examples

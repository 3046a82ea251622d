// The JSON Schema (draft 2020-12) of the configuration file, built from the table of configuration keys.
#include "config_schema/config_schema.h"

#include <array>
#include <string_view>
#include <type_traits>

#include "config_schema/schema_address.h"
#include "json/json_writer.h"
#include "settings/generator_settings.h"
#include "settings/value_types.h"

namespace tolvane::config_schema {

namespace {

using json::Array;
using json::Object;
using json::Value;
using settings::EnumType;
using settings::ExtraFields;
using settings::GeneratorSettings;
using settings::GeneratorType;
using settings::Layout;
using settings::ReferenceSettings;

// What each key means, once as a generator's own key and once as a shared top-level key ("" when the key is
// not shared). Rows follow the key table's order; a compile-time check holds them together.
struct KeyDescription {
  // Used only to check the row against the key table at compile time; the schema takes its
  // property names from the visited key itself.
  std::string_view key;
  std::string_view generator;
  std::string_view shared;
};

// The builders pick rows by position, not by name, so a new key needs its row at the same place as
// in settings::kSettingKeys. The array takes its length from the rows, so there is no count to
// update.
constexpr std::array kKeyDescriptions{
    KeyDescription{"type", "The generator kind. Defaults to [`GeneratorType::Python`] when unset.", ""},
    KeyDescription{"spec", "Path to the OpenAPI document to read.",
                   "Shared default OpenAPI document for every generator."},
    KeyDescription{"output", "Directory to write the generated SDK into.", "Shared default output directory."},
    KeyDescription{"package-name", "Python package (import) name; defaults to a snake_case of the API title.",
                   "Shared default Python package name."},
    KeyDescription{"project-name", "Distribution name recorded in `version.py`; defaults to the package name.",
                   "Shared default distribution name."},
    KeyDescription{"client-class-name",
                   "Root client class name (Vorn's `client_class_name`); defaults to\n"
                   "`{PascalCase(package_name)}Api`.",
                   "Shared default root client class name."},
    KeyDescription{"audiences", "`x-tolvane-audiences` filter; empty generates the whole API.",
                   "Shared default audience filter."},
    KeyDescription{"audience-strict", "Strict audience subsetting (exclude un-annotated operations).",
                   "Shared default strict-audience flag."},
    KeyDescription{"vorn-strict",
                   "Strict Vorn compatibility: refuse to generate from a document Vorn\n"
                   "refuses, even where tolvane's own output would be valid. Never changes a\n"
                   "byte of an SDK that is written.",
                   "Shared default strict-Vorn-compatibility flag."},
    KeyDescription{"extra-fields",
                   "How generated pydantic models treat unknown fields (Vorn's\n"
                   "`pydantic_config.extra_fields`). Python-generator-specific, so it lives\n"
                   "here and not among the shared top-level defaults. Defaults to\n"
                   "[`ExtraFields::Allow`] when unset.",
                   ""},
    KeyDescription{"enum-type",
                   "How string enums are generated (Vorn's `pydantic_config.enum_type`):\n"
                   "`python-enums` classes or open `literals` unions. Python-generator-\n"
                   "specific, like `extra-fields`. Defaults to [`EnumType::PythonEnums`].",
                   ""},
    KeyDescription{"default-max-retries",
                   "The client's default maximum number of retries for a failed request\n"
                   "(Vorn's `default_max_retries`, alias `maxRetries`); a per-request\n"
                   "`max_retries` still takes precedence. `0` disables retries by default.\n"
                   "Python-generator-specific, like `extra-fields`. Defaults to `2`, Vorn's\n"
                   "default.",
                   ""},
    KeyDescription{"layout",
                   "Which tree to write: `packaged` (Vorn's `--preview --output`) or `flat`\n"
                   "(Vorn's `local-file-system` output). Defaults to [`Layout::Packaged`].",
                   "Shared default output layout (`packaged` or `flat`)."},
    KeyDescription{"reference",
                   "How `tolvane compare` produces this generator's reference SDK; overrides\n"
                   "the shared top-level block. Ignored by `tolvane generate`.",
                   "Shared default for how `tolvane compare` produces each generator's\n"
                   "reference SDK. Ignored by `tolvane generate`."},
};

constexpr bool descriptions_follow_key_table() {
  // Sizes are compared first, so that the loop below can index both tables with one counter
  // without running past either.
  if (kKeyDescriptions.size() != settings::kSettingKeys.size()) return false;
  for (std::size_t i = 0; i < kKeyDescriptions.size(); ++i) {
    if (kKeyDescriptions[i].key != settings::kSettingKeys[i].key) return false;
    // Equality is the failing case, since a row must have shared text exactly when its key is
    // shared. "type" has empty shared text, so its key must not be shared; "spec" has text, so its
    // key must be.
    if (kKeyDescriptions[i].shared.empty() == settings::kSettingKeys[i].shared) return false;
  }
  return true;
}
static_assert(descriptions_follow_key_table(), "every configuration key needs its schema descriptions");

constexpr std::string_view kGeneratorsDescription =
    "The named generator instances (one SDK each), in declaration order.";

// Adjacent literals join into one string and their "\n" breaks are written into the schema, so
// rewrapping a description here changes the output text. This one becomes the description of the
// schema's root.
constexpr std::string_view kFileConfigDescription =
    "A parsed `tolvane.yml`: the shared top-level defaults plus the named\n"
    "generators. The top-level fields reuse [`GeneratorSettings`]' meaning but are\n"
    "shared across every generator (the `type` there is ignored — it is per\n"
    "generator). `generators` preserves declaration order so `tolvane generate`\n"
    "(no name) runs them deterministically in file order.";

constexpr std::string_view kReferenceSettingsDescription =
    "The `reference:` block: how `tolvane compare` produces the reference SDK it\n"
    "checks a generator's output against. `tolvane generate` ignores it. There is no\n"
    "default command and no environment variable for it; see `docs/compare.md`.";

// Goes with the only property of the reference block, which build_definition adds by hand.
constexpr std::string_view kReferenceCommandDescription =
    "Shell command (`sh -c`, run from the config file's directory) that writes\n"
    "the reference SDK into the output directory `tolvane compare` names in\n"
    "its environment.";

// Attached to the one GeneratorSettings definition that all entries of `generators` point to. The
// top-level properties are built separately and do not refer to it.
constexpr std::string_view kGeneratorSettingsDescription =
    "One generator's settings, as written under `generators.<name>` (or as the\n"
    "top-level shared defaults, which share this shape minus `type`). Every field\n"
    "is optional: an absent field falls through to the next layer down. Unknown\n"
    "fields are rejected so a typo fails loudly instead of being ignored.";

// Per value type: what the type means and what each value means, indexed by the enumerator.
template <typename T>
struct ValueDescriptions;

// The primary template is declared but not defined, so an enumeration used as a setting without
// its own specialisation stops the build in build_definition.
template <>
struct ValueDescriptions<Layout> {
  static constexpr std::string_view kType =
      "Which tree a generator writes — the two output modes Vorn has, so a team\n"
      "migrating from Vorn sets the one that matches how it ran Vorn:\n"
      "\n"
      "- [`Packaged`](Layout::Packaged) (default) writes a pip-installable package:\n"
      "  `pyproject.toml`, `requirements.txt`, `README.md`, `reference.md`, `.vorn/`,\n"
      "  `tests/`, and the modules under `src/<package>/`. It matches\n"
      "  `vorn generate --preview --output`.\n"
      "- [`Flat`](Layout::Flat) writes the package's modules at the output root, with\n"
      "  `README.md`, `CONTRIBUTING.md`, `reference.md`, `.vorn/` and `tests/` beside\n"
      "  them and no packaging (no `pyproject.toml`, `requirements.txt`, `py.typed`, or\n"
      "  `version.py`). It matches Vorn writing to a `local-file-system` output path.\n"
      "\n"
      "See `docs/matching.md` for every way the flat form differs.";
  // build_definition pairs kValues[i] with ValueWords<Layout>::kWords[i], so the two must keep the
  // same order; swapped entries would compile and describe the wrong word.
  static constexpr std::array<std::string_view, 2> kValues = {
      "A pip-installable package (Vorn's `--preview --output`).",
      "The bare module tree at the output root (Vorn's `local-file-system` output).",
  };
};

template <>
struct ValueDescriptions<GeneratorType> {
  static constexpr std::string_view kType =
      "The kind of SDK a generator emits. Python is the only target today; the field\n"
      "exists so a config can be explicit and forward-compatible, and so an unknown\n"
      "value (a typo, or a target tolvane does not have) fails loudly at parse time.";
  // The loop in build_definition runs over the words and indexes this array unchecked, so a second
  // generator type needs a second entry here as well as its word.
  static constexpr std::array<std::string_view, 1> kValues = {"The Python generator."};
};

template <>
struct ValueDescriptions<ExtraFields> {
  static constexpr std::string_view kType =
      "How generated pydantic models treat unknown fields on a response — Vorn's\n"
      "`pydantic_config.extra_fields`, a **Python-generator-specific** knob (there is\n"
      "no cross-generator meaning, so it lives only on a generator, never on the\n"
      "shared top-level). Drives the emitted `model_config` / `Config` `extra`:\n"
      "\n"
      "- [`Allow`](ExtraFields::Allow) (default) keeps unknown fields on the model.\n"
      "- [`Ignore`](ExtraFields::Ignore) silently drops them — the common choice for\n"
      "  an API client, so a server adding a field over time neither breaks nor\n"
      "  carries untyped data.\n"
      "- [`Forbid`](ExtraFields::Forbid) rejects them (a validation error).";
  // Three entries for three words, in the order of the words; the bullets in kType repeat the same
  // meanings and have to be changed along with them.
  static constexpr std::array<std::string_view, 3> kValues = {
      "Keep unknown fields on the model (pydantic `extra=\"allow\"`).",
      "Drop unknown fields silently (pydantic `extra=\"ignore\"`).",
      "Reject unknown fields (pydantic `extra=\"forbid\"`).",
  };
};

template <>
struct ValueDescriptions<EnumType> {
  static constexpr std::string_view kType =
      "How string enums are generated — Vorn's `pydantic_config.enum_type`, a\n"
      "**Python-generator-specific** knob (like [`ExtraFields`], it lives only on a\n"
      "generator, never on the shared top-level):\n"
      "\n"
      "- [`PythonEnums`](EnumType::PythonEnums) (default) emits a\n"
      "  `class {Name}(enum.StrEnum)` per enum with a member per value and a `visit`\n"
      "  method — Vorn's `enum_type: python_enums`. A value the spec does not list\n"
      "  fails validation.\n"
      "- [`Literals`](EnumType::Literals) emits\n"
      "  `{Name} = typing.Union[typing.Literal[\"a\", \"b\"], typing.Any]` — what Vorn\n"
      "  emits with `enum_type` unset (its `literals` default). The `typing.Any`\n"
      "  fallback accepts a value the spec does not list, so a server that adds an\n"
      "  enum value does not break parsing a response.";
  // These texts describe the individual `const` alternatives, while kType describes the definition
  // that holds them.
  static constexpr std::array<std::string_view, 2> kValues = {
      "One `enum.StrEnum` class per enum (Vorn's `enum_type: python_enums`).",
      "An open `typing.Literal` union per enum (Vorn with `enum_type` unset).",
  };
};

// Copies the view into an owned string, so the resulting value does not depend on the lifetime of
// its argument, such as the temporary built in reference_to.
Value text(std::string_view s) { return Value::text(std::string(s)); }

// Settings may be null as well as absent, so nullable_type("string") yields ["string", "null"],
// which JSON Schema reads as either type.
Value nullable_type(std::string_view type) { return Value::array(Array{text(type), text("null")}); }

// Collects the definitions under "$defs" in the order of first reference; a definition's own references
// are registered while it is built, so they follow it.
class SchemaBuilder {
 public:
  // Gives an object such as {"$ref": "#/$defs/GeneratorSettings"} and builds the definition only
  // on the first request. Later requests for the same type just point to it.
  template <typename T>
  Value reference_to() {
    const std::string name(definition_name<T>());
    // The placeholder counts as present, so a type that refers back to itself while being built
    // would get a plain reference instead of recursing without end.
    if (!definitions_.contains(name)) {
      definitions_.insert_or_assign(name, Value());  // holds the place before nested definitions register
      // The definition is built into a local because nested reference_to calls insert into
      // definitions_ meanwhile. The assignment that follows replaces the placeholder's value under
      // the same name.
      Value definition = build_definition<T>();
      definitions_.insert_or_assign(name, std::move(definition));
    }
    Object ref;
    ref.insert_or_assign("$ref", text("#/$defs/" + name));
    return Value::object(std::move(ref));
  }

  // The property object of a key: its description first, then the shape of its value type.
  template <typename T>
  Value property(std::string_view description) {
    Object p;
    p.insert_or_assign("description", text(description));
    // Each branch admits null in its own way, because a setting written as null has to validate
    // like one left out. A type not listed falls to the last branch and must have a definition.
    if constexpr (std::is_same_v<T, settings::Path> || std::is_same_v<T, settings::Text>) {
      p.insert_or_assign("type", nullable_type("string"));
    } else if constexpr (std::is_same_v<T, settings::TextList>) {
      p.insert_or_assign("type", nullable_type("array"));
      Object items;
      items.insert_or_assign("type", text("string"));
      p.insert_or_assign("items", Value::object(std::move(items)));
    } else if constexpr (std::is_same_v<T, bool>) {
      p.insert_or_assign("type", nullable_type("boolean"));
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
      // For default-max-retries this gives type ["integer", "null"], format "uint32" and minimum
      // 0. The minimum rejects negative numbers and has no effect on null.
      p.insert_or_assign("type", nullable_type("integer"));
      p.insert_or_assign("format", text("uint32"));
      p.insert_or_assign("minimum", Value::unsigned_integer(0));
    } else {
      // A reference cannot be listed in a `type` array, so null is offered as a second alternative
      // beside it. The shared definition itself stays free of null.
      Object null_schema;
      null_schema.insert_or_assign("type", text("null"));
      p.insert_or_assign("anyOf", Value::array(Array{reference_to<T>(), Value::object(std::move(null_schema))}));
    }
    return Value::object(std::move(p));
  }

  Value generators_map() {
    Object p;
    p.insert_or_assign("description", text(kGeneratorsDescription));
    p.insert_or_assign("type", text("object"));
    // Generator names are free, so they cannot be listed under `properties`. Giving
    // additionalProperties a schema accepts any name and checks each value against the
    // GeneratorSettings definition.
    p.insert_or_assign("additionalProperties", reference_to<GeneratorSettings>());
    return Value::object(std::move(p));
  }

  // Moves the definitions out, so it has to be the last call on the builder, after every property
  // that may register one.
  Object take_definitions() { return std::move(definitions_); }

 private:
  // The two record types are named here and the enumerations by their ValueWords. The name is both
  // the key under "$defs" and the end of the reference, so two types must not share one.
  template <typename T>
  static std::string_view definition_name() {
    if constexpr (std::is_same_v<T, GeneratorSettings>) {
      return "GeneratorSettings";
    } else if constexpr (std::is_same_v<T, ReferenceSettings>) {
      return "ReferenceSettings";
    } else {
      return settings::ValueWords<T>::kTypeName;
    }
  }

  template <typename T>
  Value build_definition() {
    if constexpr (std::is_same_v<T, GeneratorSettings>) {
      Object properties;
      // The probe only gives visit_settings an object to walk; the callback uses the types of its
      // fields and never their values.
      GeneratorSettings probe;
      std::size_t index = 0;
      settings::visit_settings(
          [&](const settings::SettingKey& key, const auto& field) {
            using Field = typename std::remove_cvref_t<decltype(field)>::value_type;
            // The field's value_type is the setting's type without its optional wrapper, and it
            // selects the branch in property(). The counter advances once per visited key, so the
            // texts fit only while visit_settings follows the key table's order.
            properties.insert_or_assign(std::string(key.key), property<Field>(kKeyDescriptions[index++].generator));
          },
          probe);
      return record(kGeneratorSettingsDescription, std::move(properties));
    } else if constexpr (std::is_same_v<T, ReferenceSettings>) {
      Object properties;
      // This block is not driven by the key table. A field added to ReferenceSettings must be
      // added here too, or the closed record would reject it in a configuration file.
      properties.insert_or_assign("command", property<settings::Text>(kReferenceCommandDescription));
      return record(kReferenceSettingsDescription, std::move(properties));
    } else {
      // Each word becomes its own `const` alternative rather than an item of one `enum` list, so
      // that it can carry a description. The words must differ from each other, since oneOf
      // accepts a value only if exactly one alternative matches.
      Array one_of;
      const auto& words = settings::ValueWords<T>::kWords;
      for (std::size_t i = 0; i < words.size(); ++i) {
        Object alternative;
        alternative.insert_or_assign("description", text(ValueDescriptions<T>::kValues[i]));
        alternative.insert_or_assign("type", text("string"));
        alternative.insert_or_assign("const", text(words[i]));
        one_of.push_back(Value::object(std::move(alternative)));
      }
      Object definition;
      definition.insert_or_assign("description", text(ValueDescriptions<T>::kType));
      definition.insert_or_assign("oneOf", Value::array(std::move(one_of)));
      return Value::object(std::move(definition));
    }
  }

  // Builds a closed object: keys outside `properties` are rejected. It writes no `required` list,
  // so every listed key may be left out.
  static Value record(std::string_view description, Object properties) {
    Object r;
    r.insert_or_assign("description", text(description));
    r.insert_or_assign("type", text("object"));
    r.insert_or_assign("properties", Value::object(std::move(properties)));
    r.insert_or_assign("additionalProperties", Value::boolean(false));
    return Value::object(std::move(r));
  }

  // Maps each definition's name to its schema. The order of insertion matters, because it is the
  // order of "$defs" in the output.
  Object definitions_;
};

}  // namespace

json::Value configuration_schema() {
  SchemaBuilder builder;
  Object properties;
  GeneratorSettings probe;
  std::size_t index = 0;
  settings::visit_settings(
      [&](const settings::SettingKey& key, const auto& field) {
        // The row is taken before the early return, so keys that are not shared still advance the
        // counter. "type" uses up row 0 and is skipped, then "spec" gets row 1; counting after the
        // return would give "spec" the empty text of "type".
        const KeyDescription& description = kKeyDescriptions[index++];
        if (!key.shared) return;
        using Field = typename std::remove_cvref_t<decltype(field)>::value_type;
        properties.insert_or_assign(std::string(key.key), builder.property<Field>(description.shared));
      },
      probe);
  // `generators` is not in the key table, so it is added by hand. Coming after the shared keys, it
  // also places the definitions they need ahead of GeneratorSettings in "$defs".
  properties.insert_or_assign("generators", builder.generators_map());

  Object root;
  root.insert_or_assign("$schema", text(kJsonSchemaDraft));
  root.insert_or_assign("title", text("tolvane configuration"));
  root.insert_or_assign("description", text(kFileConfigDescription));
  root.insert_or_assign("type", text("object"));
  root.insert_or_assign("properties", Value::object(std::move(properties)));
  // Since only shared keys were added above, a top-level `type`, `extra-fields`, `enum-type` or
  // `default-max-retries` is rejected like any unknown key.
  root.insert_or_assign("additionalProperties", Value::boolean(false));
  // All properties are complete by now, so the definitions taken here cover every "$ref" written
  // above.
  root.insert_or_assign("$defs", Value::object(builder.take_definitions()));
  root.insert_or_assign("$id", text(kConfigSchemaUrl));
  return Value::object(std::move(root));
}

// Builds the whole schema anew on each call; nothing is cached between calls.
std::string configuration_schema_text() { return json::write_pretty(configuration_schema()); }

}  // namespace tolvane::config_schema

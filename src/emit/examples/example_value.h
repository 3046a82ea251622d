// The example value tree of usage snippets, the context shared while one snippet is built, and the type lookup
// every example function goes through.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/api/lowered_api.h"
#include "ir/types/example_literal.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"

namespace tolvane::emit::examples {

// What a Text writes, when it is a list or dict literal.
enum class TextLiteral : std::uint8_t { Other, List, Dict };

// The collection kinds differ only in how they are laid out.
enum class ExampleKind {
  Text,          // Python text written as it stands
  Call,          // a callee with arguments: model constructors, fromisoformat calls
  Wrapped,       // a wrapper class around one value: Name(value=...)
  OneLine,       // its one value written on one line whatever the width: a value typed Any in reference.md
  PlainList,     // a made-up list
  DeclaredList,  // a list read from a declared example
  BlockList,     // a list in markdown documents, one element per line
  PlainDict,     // one line when it fits
  TightDict,     // as PlainDict, but the last entry never takes a trailing comma
  BlockDict,     // a dict in the reference document, one entry per line
};

struct ExampleArg;
struct ExampleEntry;

struct ExampleValue {
  ExampleKind kind = ExampleKind::Text;
  std::string text;                  // Text: the text; Call: the callee; Wrapped: the type name
  std::vector<ExampleArg> args;      // Call
  std::vector<ExampleValue> items;   // lists; Wrapped, OneLine: its one value
  std::vector<ExampleEntry> entries;  // dicts
  // Text: a whole number followed by ".0" (a float written as the integer it is), which the documents drop at the
  // end of a line.
  bool whole_float = false;
  // Text: the text cut at each ", " that parts the items or entries of a list or dict literal it writes, at any
  // depth; empty when it is one piece.
  std::vector<std::string> pieces;
  TextLiteral literal = TextLiteral::Other;  // Text

  static ExampleValue of_text(std::string text, bool whole_float = false);
  static ExampleValue call(std::string callee, std::vector<ExampleArg> args);
  static ExampleValue wrapped(std::string type_name, ExampleValue value);
  static ExampleValue one_line(ExampleValue value);
  static ExampleValue list(ExampleKind kind, std::vector<ExampleValue> items);
  static ExampleValue dict(ExampleKind kind, std::vector<ExampleEntry> entries);

  bool is_list() const;
  friend bool operator==(const ExampleValue&, const ExampleValue&) = default;
};

// One argument of a call; no keyword for a positional argument.
struct ExampleArg {
  std::optional<std::string> keyword;
  ExampleValue value;
  friend bool operator==(const ExampleArg&, const ExampleArg&) = default;
};

// One dict entry; the key is written between double quotes as it stands.
struct ExampleEntry {
  std::string key;
  ExampleValue value;
  friend bool operator==(const ExampleEntry&, const ExampleEntry&) = default;
};

// The state of the example functions while one usage snippet is built; its creator fills the flags and drops it
// after the snippet.
struct ExampleContext {
  explicit ExampleContext(const ir::LoweredApi& api);

  const ir::LoweredApi* api;
  std::vector<std::string> root_imports;                              // first-use order, each once
  std::vector<std::pair<std::string, std::string>> namespaced_imports;  // (namespace, type name)
  std::vector<std::pair<std::string, std::string>> alias_stack;         // (alias name, example text)
  std::set<std::string> visiting;            // named types whose made-up value is being built
  std::set<std::string> any_field_keywords;  // constructor keywords typed Any
  bool literal_enums = false;
  bool needs_datetime_import = false;
  bool datetime_import_first = false;
  bool markdown = false;        // README.md or reference.md
  bool reference_mode = false;  // reference.md
  bool example_suppression = false;
  bool has_environments = false;  // the API has environments, so examples pass no base URL
  // Docstring snippets: the namespaced type imports come before the root import.
  bool namespaced_imports_first = false;
  // The prefix of the enum type names that discriminated-union variants give their discriminant.
  std::optional<std::string> variant_enum_prefix;
};

// Whether a constructor argument's field is listed as required, and if so whether it may still be left out.
enum class FieldRequirement : std::uint8_t { NotRequired, Required, RequiredMayBeLeftOut };

// A model's field as a constructor argument.
struct ConstructorField {
  std::string keyword;
  std::string wire_name;
  std::optional<ir::ExampleLiteral> example;
  ir::TypeRef type;
  bool in_example = false;
  bool deprecated = false;
  FieldRequirement requirement = FieldRequirement::NotRequired;
};

// The definition of a type name: the root types first, then the namespaced ones; null when there is none.
const ir::TypeDefinition* find_definition(const ExampleContext& ctx, std::string_view name);

// The definition a Named type stands for (null for other types and unknown names).
const ir::TypeDefinition* definition_of(const ExampleContext& ctx, const ir::TypeRef& type);

const ir::TypeRef& through_optional(const ir::TypeRef& type);
// While the type names an alias, its target. A cycle of aliases stops at the alias met again.
const ir::TypeRef& through_aliases(const ExampleContext& ctx, const ir::TypeRef& type);
// Optionals and aliases taken off in any order.
const ir::TypeRef& through_aliases_and_optional(const ExampleContext& ctx, const ir::TypeRef& type);

// The model's fields as constructor arguments, those of its base models first.
std::vector<ConstructorField> constructor_fields(const ExampleContext& ctx, const ir::Model& model);

// Records that the snippet imports the type: from its namespace when it (or a variant of a namespaced
// discriminated union) is namespaced, else from the package root.
void note_type_import(ExampleContext& ctx, const std::string& name);

// Before the first date example: whether `datetime` is imported ahead of the namespaced types, then that it is.
void note_datetime_import(ExampleContext& ctx);

}  // namespace tolvane::emit::examples

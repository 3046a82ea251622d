// The pieces every pydantic class of a type module is made of: one field's declaration, its type expression,
// and the class body rendered from "class_body.py".
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "emit/python/annotation.h"
#include "emit/python/import_set.h"
#include "emit/templating/template_renderer.h"
#include "emit/templating/template_value.h"
#include "ir/types/model.h"
#include "ir/types/type_ref.h"
#include "settings/setting_words.h"

namespace tolvane::emit::types {

struct FieldDeclaration {
  std::string name;
  std::string default_text;  // written after the annotation; may be empty
  python::TypeExpr annotation;
  std::optional<std::string> docstring;
};

// A field line ("name: annotation = default") and the field's docstring, as the class body lists them.
using FieldItem = std::pair<std::string, std::optional<std::string>>;

// The four ways a class body configures unknown fields: the three settings, and none for value wrappers.
enum class ExtraMode { Allow, Ignore, Forbid, None };
ExtraMode extra_mode_of(settings::ExtraFields extra_fields);

struct ObjectConfig {
  std::string config_dict_args;           // the arguments of pydantic.ConfigDict
  std::optional<std::string> extra_kind;  // the pydantic.Extra member of the v1 Config
};
ObjectConfig object_config_values(ExtraMode mode);

// Records the imports the declaration needs. Wire names are escaped where they land in string literals.
FieldDeclaration declare_field(const ir::ModelField& field, python::ImportSet& imports);
// "name: annotation default".
std::string field_line(const FieldDeclaration& declaration);

// Records the imports the expression needs; a deferred type is written as a quoted forward reference.
python::TypeExpr field_type_expr(const ir::TypeRef& type, python::ImportSet& imports);

templating::Value field_items_value(std::vector<FieldItem> fields);

// Renders "class_body.py". Error: Render labelled "class_body".
[[nodiscard]] base::Result<std::string> render_class_body(const templating::Environment& environment,
                                                          const std::optional<std::string>& docstring,
                                                          std::vector<FieldItem> fields, ExtraMode mode);

}  // namespace tolvane::emit::types

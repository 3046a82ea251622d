// The enum-default probe: one schema read and lowered on its own.
#include "document_refusals/raw/enum_default_probe.h"

#include <string>
#include <utility>
#include <variant>

#include "ir/api/lowering.h"
#include "openapi/read/document_value_reader.h"
#include "platform/invariant.h"

namespace tolvane::document_refusals {

json::Value enum_default_probe_document(const json::Value& schema, ProbeExtensions extensions) {
  const bool keep_member_names = extensions == ProbeExtensions::MemberNamesKept;
  json::Value probe = schema;
  // A schema that is no object, such as `true`, goes into the probe as it is.
  if (probe.is_object()) {
    json::Object kept;
    for (auto& [key, value] : probe.as_object()) {
      if (key.size() >= 10 && key.starts_with("x-tolvane-") && !(keep_member_names && key == "x-tolvane-enum")) {
        continue;
      }
      // The values are moved out of `probe`, this function's own copy, which is then replaced by
      // the object built here; `schema` stays whole.
      kept.insert_or_assign(key, std::move(value));
    }
    // Set after the copy, so that it replaces the schema's own type: ["string", "null"] becomes
    // "string".
    kept.insert_or_assign("type", json::Value::text("string"));
    probe = json::Value::object(std::move(kept));
  }
  json::Object schemas;
  schemas.insert_or_assign("EnumDefaultProbe", std::move(probe));
  json::Object components;
  components.insert_or_assign("schemas", json::Value::object(std::move(schemas)));
  json::Object document;
  document.insert_or_assign("openapi", json::Value::text("3.0.3"));
  document.insert_or_assign("components", json::Value::object(std::move(components)));
  return json::Value::object(std::move(document));
}

bool probe_enum_default(const json::Value& schema, std::string_view default_text, ProbeExtensions extensions) {
  openapi::OpenApi document;
  if (openapi::read_document_from_value(enum_default_probe_document(schema, extensions), document).failed()) {
    return true;
  }
  const base::Result<ir::LoweringOptions> options =
      ir::build_lowering_options({.package_name = "enum_probe"}, "Enum probe");
  TOLVANE_INVARIANT(options.ok(), "the enum probe's own package name makes lowering options");
  const ir::LoweredApi api = ir::lower_document(document, *options);
  // Enums other than the one named after the probe count too, so a nested enum with the value also
  // answers.
  for (const ir::TypeDefinition& definition : api.type_definitions) {
    const auto* enumeration = std::get_if<ir::Enum>(&definition);
    if (enumeration == nullptr) continue;
    // The first member with the default's value decides. With DroppedAsVornDoes a folded one gives
    // false at once, with no look at later members or enums; with MemberNamesKept it counts as a
    // member.
    for (const ir::EnumMember& member : enumeration->members) {
      // Vorn's enum leaves a folded value out, so its default would be no member there.
      if (member.value == default_text) return !member.folded || extensions == ProbeExtensions::MemberNamesKept;
    }
  }
  // Also the answer when the schema lowers to no enum.
  return false;
}

}  // namespace tolvane::document_refusals

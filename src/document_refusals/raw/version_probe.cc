// The version probe: reads only a document's `openapi` value and refuses the versions that are not supported,
// before anything else of the document is read.
#include "document_refusals/raw/version_probe.h"

#include "document_refusals/raw/version_refusal.h"
#include "json/json_writer.h"
#include "openapi/json_text/json_text_reader.h"
#include "openapi/read/field_kinds.h"
#include "openapi/read/record_reader.h"
#include "openapi/read/yaml_source.h"
#include "yaml/compose.h"

namespace tolvane::document_refusals {

namespace {

// The probe's record: one field, every other key skipped.
struct Version {
  std::string openapi;
};

}  // namespace

}  // namespace tolvane::document_refusals

namespace tolvane::openapi {

template <>
struct RecordTraits<document_refusals::Version> {
  using Self = document_refusals::Version;
  static constexpr std::string_view name = "Version";
  using fields = FieldList<Field<Self, Text, NullPolicy::ByKind, "openapi", "openapi", PlainAccess<&Self::openapi>>>;
};

}  // namespace tolvane::openapi

namespace tolvane::document_refusals {

namespace {

constexpr std::string_view kVersionRecord = "struct Version";

std::optional<std::string> read_yaml_version(const yaml::Result<yaml::Document>& document) {
  if (!document) return std::nullopt;
  Version version;
  if (openapi::read_record_from_yaml(document->root(), version).failed()) return std::nullopt;
  return std::move(version.openapi);
}

// As the JSON-text reader reads a record of one field: an object (the field at most once, other members
// skipped after their syntax is checked) or an array whose only element is the field; nothing but white
// space after it.
std::optional<std::string> read_json_version(std::string_view bytes) {
  using namespace openapi::json_text;
  JsonTextReader reader(bytes);
  std::string openapi;
  JsonTextStatus status;
  switch (reader.peek_kind()) {
    case JsonTextKind::kObject: {
      bool seen = false;
      status = reader.read_object([&](std::string_view key) -> JsonTextStatus {
        if (key == "openapi") {
          if (seen) return duplicate_field_error("openapi");
          seen = true;
          if (JsonTextStatus colon = reader.expect_colon(); !colon) return colon;
          JsonTextResult<std::string> text = reader.read_string();
          if (!text) return std::move(text).error();
          openapi = std::move(*text);
          return {};
        }
        if (JsonTextStatus colon = reader.expect_colon(); !colon) return colon;
        return reader.skip_value();
      });
      break;
    }
    case JsonTextKind::kArray:
      status = reader.read_array([&](ContainerProgress& progress) -> JsonTextStatus {
        JsonTextResult<bool> more = reader.has_next_element(progress);
        if (!more) return std::move(more).error();
        if (!*more) return invalid_length_error(0, "struct Version with 1 element");
        JsonTextResult<std::string> text = reader.read_string();
        if (!text) return std::move(text).error();
        openapi = std::move(*text);
        return {};
      });
      break;
    default:
      status = reader.type_error(kVersionRecord);
      break;
  }
  if (!status) return std::nullopt;
  if (!reader.finish()) return std::nullopt;
  return openapi;
}

// What read_json_version reads from a text whose whole value the JSON reader read into `tree`, no key of the
// outermost object repeated: that reading checks everything that the probe's skipping checks, and more.
std::optional<std::string> json_tree_version(const json::Value& tree) {
  if (tree.is_object()) {
    const json::Value* openapi = tree.as_object().get(std::string_view("openapi"));
    if (openapi == nullptr) return std::string();
    if (!openapi->is_text()) return std::nullopt;
    return openapi->as_text();
  }
  if (tree.is_array()) {
    const json::Array& elements = tree.as_array();
    if (elements.size() != 1 || !elements.front().is_text()) return std::nullopt;
    return elements.front().as_text();
  }
  return std::nullopt;
}

// A Swagger 2.0 document names its version under `swagger` and has no `openapi`: without this it would reach
// the loader, whose "missing `openapi`" does not say what is wrong or what to do.
Refused check_swagger_document(const json::Value& tree) {
  if (!tree.is_object()) return std::nullopt;
  const json::Object& members = tree.as_object();
  if (members.get(std::string_view("openapi")) != nullptr) return std::nullopt;
  const json::Value* swagger = members.get(std::string_view("swagger"));
  if (swagger == nullptr) return std::nullopt;
  std::string shown = swagger->is_text() ? swagger->as_text() : json::write_compact(*swagger);
  return RefusalFinding(DocumentRefusal::kUnsupportedOpenapiVersion, "swagger " + shown,
                        "convert the document to OpenAPI 3.0 or 3.1");
}

}  // namespace

Refused probe_openapi_version(const std::filesystem::path& spec) {
  SpecText text(spec);
  return probe_openapi_version(text, nullptr);
}

Refused probe_openapi_version(SpecText& text, const json::Value* tree) {
  // The extension is looked at before the file is read: another extension is the typed load's to report.
  const std::optional<openapi::SpecFormat> format = openapi::spec_format(text.spec());
  if (!format) return std::nullopt;
  const base::Result<std::string, base::IoError>& bytes = text.bytes();
  if (!bytes) return std::nullopt;
  // A YAML document is composed once for this and for the raw value tree.
  std::optional<std::string> version;
  if (*format == openapi::SpecFormat::Yaml) {
    version = read_yaml_version(*text.composed());
  } else if (tree != nullptr && text.json_tree_notes() && !text.json_tree_notes()->outermost_key_repeated) {
    version = json_tree_version(*tree);
  } else {
    version = read_json_version(*bytes);
  }
  if (!version) return std::nullopt;
  if (version->empty() && tree != nullptr) TOLVANE_RETURN_REFUSAL(check_swagger_document(*tree));
  return check_openapi_version(*version);
}

}  // namespace tolvane::document_refusals

// The version probe: reads only a document's `openapi` value and refuses the versions that are not supported,
// before anything else of the document is read.
#include "document_refusals/version_probe.h"

#include "base/regular_file.h"
#include "document_refusals/version_refusal.h"
#include "openapi/json_text/json_text_reader.h"
#include "openapi/read/field_kinds.h"
#include "openapi/read/record_reader.h"
#include "openapi/read/yaml_source.h"
#include "yaml/compose.h"

namespace tolvane::openapi {

namespace {

// The probe's record: one field, every other key skipped.
struct Version {
  std::string openapi;
};

}  // namespace

template <>
struct RecordTraits<Version> {
  using Self = Version;
  static constexpr std::string_view name = "Version";
  using fields =
      FieldList<Field<Version, Text, NullPolicy::ByKind, "openapi", "openapi", PlainAccess<&Version::openapi>>>;
};

namespace {

constexpr std::string_view kVersionRecord = "struct Version";

std::optional<std::string> read_yaml_version(std::string_view bytes) {
  yaml::Result<yaml::Document> document = yaml::compose(bytes);
  if (!document) return std::nullopt;
  Version version;
  if (read_record_from_yaml(document->root(), version).failed()) return std::nullopt;
  return std::move(version.openapi);
}

// As the JSON-text reader reads a record of one field: an object (the field at most once, other members
// skipped after their syntax is checked) or an array whose only element is the field; nothing but white
// space after it.
std::optional<std::string> read_json_version(std::string_view bytes) {
  using namespace json_text;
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

}  // namespace

std::optional<std::string> read_version_field(std::string_view bytes, SpecFormat format) {
  return format == SpecFormat::Json ? read_json_version(bytes) : read_yaml_version(bytes);
}

cli::Status probe_openapi_version(const std::filesystem::path& spec, bool vorn_strict) {
  // The extension is looked at before the file is read: another extension is the typed load's to report.
  const std::optional<SpecFormat> format = spec_format(spec);
  if (!format) return {};
  cli::Result<std::string, cli::IoError> bytes = cli::read_regular_file(spec);
  if (!bytes) return {};
  const std::optional<std::string> version = read_version_field(*bytes, *format);
  if (!version) return {};
  return document_refusals::check_openapi_version(*version, spec, vorn_strict);
}

}  // namespace tolvane::openapi

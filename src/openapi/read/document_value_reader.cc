// Value-tree entry points for the document and the parts of its root.
#include "openapi/read/document_value_reader.h"

#include "openapi/read/operation_value_readers.h"
#include "openapi/read/schema_value_readers.h"
#include "openapi/read/security_value_readers.h"
#include "openapi/read/value_reading.h"

namespace tolvane::openapi {

// Hands a value tree to the shared value-reading templates: the whole document as a record, and
// each part as one field of OpenApi, picked by its key.
ReadStatus read_document_from_value(const json::Value& value, OpenApi& out) {
  return read_kind_from_value<RecordOf<OpenApi>>(value, out);
}

ReadStatus read_components_from_value(const json::Value& value, Components& out) {
  // The key is a template argument, so the field is fixed at compile time and the caller passes
  // the field's value, not the object around it.
  return read_field_from_value<OpenApi, "components">(value, out);
}

ReadStatus read_global_headers_from_value(const json::Value& value,
                                          std::optional<std::vector<GlobalHeaderExtension>>& out) {
  return read_field_from_value<OpenApi, "x-tolvane-global-headers">(value, out);
}

}  // namespace tolvane::openapi

// The canonical dump of the document model, rendered through the shared pretty JSON writer.
#include "openapi/model/canonical_dump.h"

#include "json/json_writer.h"

namespace tolvane::openapi {

json::Value canonical_dump_value(const OpenApi& document) { return dump_record(document); }

std::string canonical_dump(const OpenApi& document) { return canonical_dump_text(canonical_dump_value(document)); }

std::string canonical_dump_text(const json::Value& value) { return json::write_pretty(value) + "\n"; }

}  // namespace tolvane::openapi

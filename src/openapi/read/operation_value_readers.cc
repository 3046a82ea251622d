// Value-tree entry points for path items, operations and their parts.
#include "openapi/read/operation_value_readers.h"

#include <utility>

#include "openapi/read/schema_value_readers.h"
#include "openapi/read/security_value_readers.h"
#include "openapi/read/value_reading.h"
#include "platform/invariant.h"

namespace tolvane::openapi {

// Reads path items, operations and their parts out of a parsed JSON value tree into the model
// types. Each function only picks a reading, by record, by kind or by a field of Operation, and
// hands the value and `out` to the shared value-reading helpers, so reading rules are changed
// there or in the record tables. The explicit instantiations emit the record engine's code for
// three records over JsonValueSource in this translation unit.
template ReadStatus read_record<PathItem, JsonValueSource>(JsonValueSource&, const json::Value*, PathItem&);
template ReadStatus read_record<Operation, JsonValueSource>(JsonValueSource&, const json::Value*, Operation&);
template ReadStatus read_record<Parameter, JsonValueSource>(JsonValueSource&, const json::Value*, Parameter&);

ReadStatus read_path_item_from_value(const json::Value& value, PathItem& out) {
  return read_kind_from_value<RecordOf<PathItem>>(value, out);
}

ReadStatus read_operation_from_value(const json::Value& value, Operation& out) {
  return read_kind_from_value<RecordOf<Operation>>(value, out);
}

ReadStatus read_parameter_from_value(const json::Value& value, Parameter& out) {
  return read_kind_from_value<RecordOf<Parameter>>(value, out);
}

ReadStatus read_request_body_from_value(const json::Value& value, RequestBody& out) {
  return read_kind_from_value<RecordOf<RequestBody>>(value, out);
}

ReadStatus read_response_from_value(const json::Value& value, Response& out) {
  return read_kind_from_value<RecordOf<Response>>(value, out);
}

ReadStatus read_parameter_list_from_value(const json::Value& value, std::vector<Parameter>& out) {
  // The reading is taken from the field Operation declares under this key, so changing that
  // declaration changes this entry point too.
  return read_field_from_value<Operation, "parameters">(value, out);
}

ReadStatus read_server_list_from_value(const json::Value& value, std::vector<Server>& out) {
  return read_field_from_value<Operation, "servers">(value, out);
}

ReadStatus read_method_name_from_value(const json::Value& value, std::optional<std::string>& out) {
  return read_field_from_value<Operation, "x-tolvane-sdk-method-name">(value, out);
}

// Read by the field's kind, whatever the operation holds it in.
ReadStatus read_declared_pagination_from_value(const json::Value& value, std::optional<DeclaredPagination>& out) {
  return read_kind_from_value<Opt<DeclaredPaginationKind>>(value, out);
}

ReadStatus read_pagination_from_object(const json::Value& object, Pagination& out) {
  // A record reading also accepts an array by position, so the precondition is what limits this
  // entry to the keyed form.
  TOLVANE_INVARIANT(object.is_object(), "a pagination contract read from an object");
  return read_kind_from_value<RecordOf<Pagination>>(object, out);
}

// Read by the field's kind, whatever the operation holds it in.
ReadStatus read_streaming_from_value(const json::Value& value, std::optional<Streaming>& out) {
  return read_kind_from_value<Opt<StreamingKind>>(value, out);
}

ReadStatus read_stream_format(std::string_view word, const json::Value* inner, StreamFormat& out) {
  // Word and inner value are put back together as one value, so a format taken apart goes through
  // the same StreamFormatKind reading as one still whole. A null `inner` stands for a format that
  // was a bare string.
  return read_kind_from_value<StreamFormatKind>(choice_as_value(word, inner), out);
}

}  // namespace tolvane::openapi

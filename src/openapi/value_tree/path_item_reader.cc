// Reading a path item from a JSON value tree.
#include "openapi/value_tree/path_item_reader.h"

#include "openapi/read/json_value_source.h"

namespace tolvane::openapi {

cli::Result<PathItem, ReadError> read_path_item_from_value(const json::Value& value) {
  PathItem item;
  ReadStatus status = read_record_from_value(value, item);
  if (status.failed()) return status.take_error();
  return item;
}

}  // namespace tolvane::openapi

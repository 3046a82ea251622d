// Reading a path item from a JSON value tree.
#include "openapi/value_tree/path_item_reader.h"

namespace tolvane::openapi {

cli::Result<PathItem, ReadError> read_path_item_from_value(const json::Value&) {
  return ReadError{"reading a path item from a value tree is not built yet"};
}

}  // namespace tolvane::openapi

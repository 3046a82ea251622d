// The conversions of a `required` value.
#include "openapi/model/required_list.h"

namespace tolvane::openapi {

// Converts a raw JSON value to a RequiredList, and a RequiredList to JSON for the dump. The round
// trip can lose information: ["a", 1, "a"] keeps a and a, while Unlisted dumps as a text, which
// would read back as an empty list.
RequiredList required_list_from_value(const json::Value& value) {
  switch (value.kind()) {
    case json::ValueKind::Array: {
      std::vector<std::string> names;
      for (const json::Value& item : value.as_array())
        if (item.is_text()) names.push_back(item.as_text());
      return RequiredList::listed(std::move(names));
    }
    case json::ValueKind::Null:
    case json::ValueKind::Text:
      // Equal to the result for an empty array.
      return RequiredList();
    default:
      return RequiredList::unlisted();
  }
}

json::Value RequiredListKind::dump(const RequiredList& list) {
  if (!list.is_listed()) return json::Value::text("Unlisted");
  json::Array names;
  for (const std::string& name : list.names()) names.push_back(json::Value::text(name));
  return json::Value::array(std::move(names));
}

}  // namespace tolvane::openapi

// A value given once to the root client and substituted into request paths.
#pragma once

#include <optional>
#include <string>

namespace tolvane::ir {

struct ClientVariable {
  std::string name;       // the placeholder name between "{" and "}"
  std::string parameter;  // the Python parameter name in the root client's constructor
  std::optional<std::string> default_value;
  friend bool operator==(const ClientVariable&, const ClientVariable&) = default;
};

}  // namespace tolvane::ir

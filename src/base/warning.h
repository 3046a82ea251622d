// Something a generation read otherwise than written, or left out, without ending the run.
#pragma once

#include <string>
#include <vector>

namespace tolvane::base {

// `place` says where, the way refusals name places ("paths//pets/get", "components/schemas/Pet"), or names
// the part of the SDK concerned; `what` says what happened to it. Both may hold document text.
struct Warning {
  std::string place;
  std::string what;
  friend bool operator==(const Warning&, const Warning&) = default;
};

using Warnings = std::vector<Warning>;

}  // namespace tolvane::base

// The style and explode a value is sent in, carried only where they change what the SDK sends for the value's
// shape (an object, or an array joined by a delimiter).
#pragma once

#include <string>

namespace tolvane::ir {

struct WireStyle {
  std::string style;  // "form", "spaceDelimited", "pipeDelimited", "deepObject", "simple", "label" or "matrix"
  bool explode = false;
  friend bool operator==(const WireStyle&, const WireStyle&) = default;
};

}  // namespace tolvane::ir

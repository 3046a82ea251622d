// One file of a generated SDK, as emission returns it and the driver writes it.
#pragma once

#include <string>

namespace tolvane::base {

struct GeneratedFile {
  std::string path;      // relative to the output directory, "/"-separated
  std::string contents;  // the file's full text

  bool operator==(const GeneratedFile&) const = default;
};

}  // namespace tolvane::base

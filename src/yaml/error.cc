// The text of a YAML reading error as users see it.
#include "yaml/error.h"

namespace tolvane::yaml {

std::string describe(const Error& error) {
  if (error.mark.line == 0) return error.message;
  return error.message + " at line " + std::to_string(error.mark.line) + " column " +
         std::to_string(error.mark.column);
}

}  // namespace tolvane::yaml

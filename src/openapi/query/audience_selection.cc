// Which operations a selection of audiences keeps.
#include "openapi/query/audience_selection.h"

#include <algorithm>

namespace tolvane::openapi {

bool keeps_operation(const Operation& operation, const AudienceSelection& selection) {
  if (selection.audiences.empty()) return true;
  const std::optional<std::vector<std::string>>& declared = operation.audiences.pick();
  // An empty list counts as no declaration, so `strict` alone decides.
  if (!declared || declared->empty()) return !selection.strict;
  // One shared audience is enough, strict or not: declared [a, b] against selected [b, c] keeps
  // the operation.
  return std::ranges::any_of(*declared, [&](const std::string& audience) {
    return std::ranges::find(selection.audiences, audience) != selection.audiences.end();
  });
}

}  // namespace tolvane::openapi

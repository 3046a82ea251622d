// The special members of the large records (Schema's are in schema.cc).
#include "openapi/model/record_special_members.h"

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

TOLVANE_DEFAULT_SPECIAL_MEMBERS(OpenApi);
TOLVANE_DEFAULT_SPECIAL_MEMBERS(Components);
TOLVANE_DEFAULT_SPECIAL_MEMBERS(PathItem);
TOLVANE_DEFAULT_SPECIAL_MEMBERS(Operation);
TOLVANE_DEFAULT_SPECIAL_MEMBERS(Parameter);
TOLVANE_DEFAULT_SPECIAL_MEMBERS(MediaTypeDecl);
TOLVANE_DEFAULT_SPECIAL_MEMBERS(Response);
TOLVANE_DEFAULT_SPECIAL_MEMBERS(RequestBody);

}  // namespace tolvane::openapi

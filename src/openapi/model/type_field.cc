// Names of the type-extension values.
#include "openapi/model/type_field.h"

#include "platform/invariant.h"

namespace tolvane::openapi {

// Returns string literals, so callers never free the result; a value outside the enumerators falls
// past the switch to TOLVANE_UNREACHABLE.
const char* type_extension_name(TypeExtension value) {
  switch (value) {
    case TypeExtension::True: return "True";
    case TypeExtension::False: return "False";
    case TypeExtension::Unsupported: return "Unsupported";
  }
  TOLVANE_UNREACHABLE("type extension value");
}

}  // namespace tolvane::openapi

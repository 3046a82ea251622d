// The names of the header kinds, as dumps and templates show them, and what a header's parameter takes.
#include "ir/api/client_header.h"

#include "platform/invariant.h"

namespace tolvane::ir {

// The switch has no default label and each case returns, so control passes it only for a value
// cast from outside the enumeration, which ends in the unreachable check. The names are string
// literals, so a caller may keep the pointer and frees nothing.
const char* header_scalar_name(HeaderScalar scalar) {
  switch (scalar) {
    case HeaderScalar::StrList: return "StrList";
    case HeaderScalar::IntList: return "IntList";
    case HeaderScalar::FloatList: return "FloatList";
    case HeaderScalar::BoolList: return "BoolList";
    case HeaderScalar::PlainStr: return "PlainStr";
    case HeaderScalar::DateStr: return "DateStr";
    case HeaderScalar::PlainInt: return "PlainInt";
    case HeaderScalar::PlainFloat: return "PlainFloat";
    case HeaderScalar::PlainBool: return "PlainBool";
  }
  TOLVANE_UNREACHABLE("a header scalar outside the enumeration");
}

bool takes_scalar(const ClientHeader& header) {
  return header.presence == HeaderPresence::Required || header.presence == HeaderPresence::Optional;
}

// The scalar alone does not decide: a DateStr header whose presence is Defaulted gives false,
// since its parameter takes text as the default does.
bool takes_date(const ClientHeader& header) { return takes_scalar(header) && header.scalar == HeaderScalar::DateStr; }

// Each name is spelled as its enumerator, so a new enumerator needs a case here or it reaches the
// unreachable check.
const char* header_presence_name(HeaderPresence presence) {
  switch (presence) {
    case HeaderPresence::Required: return "Required";
    case HeaderPresence::Optional: return "Optional";
    case HeaderPresence::Defaulted: return "Defaulted";
    case HeaderPresence::OptionalDefaulted: return "OptionalDefaulted";
  }
  TOLVANE_UNREACHABLE("a header presence outside the enumeration");
}

}  // namespace tolvane::ir

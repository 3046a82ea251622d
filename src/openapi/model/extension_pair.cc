// Blank test for the name rule of extension pairs.
#include "openapi/model/extension_pair.h"

#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::openapi {

bool is_blank(std::string_view text) {
  for (char32_t c : platform::decode_utf8(text))
    if (!platform::is_white_space(c)) return false;
  return true;
}

}  // namespace tolvane::openapi

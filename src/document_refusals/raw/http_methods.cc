// The method word of a raw operation's key.
#include "document_refusals/raw/http_methods.h"

#include <string>

#include "naming/ascii.h"

namespace tolvane::document_refusals {

static_assert(kReadMethods == std::array<std::string_view, 6>{"get", "put", "post", "delete", "patch", "head"});

std::string method_word(std::string_view key) {
  std::string word(key);
  for (char& c : word) c = naming::to_upper(c);
  return word;
}

}  // namespace tolvane::document_refusals

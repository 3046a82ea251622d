// The API keys that the client wrapper declares to the runtime as credentials.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ir/api/api_key_names.h"

namespace tolvane::emit::clients {

// The names among `keys` that the runtime would not take for a credential's by itself, by the words it looks for
// in a header or query parameter name (`X-Passphrase`, `appid`), each once (in any case), in their order. The words
// are read from the runtime's own lists, so that the two never disagree.
std::vector<std::string> declared_credential_names(std::span<const ir::ApiKeyName> keys);

}  // namespace tolvane::emit::clients

// The rounds of naming component keys apart, each on what the renames before it made of the document.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ir/api/component_keys_apart.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// The names of a lowering that the SDK takes for itself (name_component_keys_apart), and whether renaming keys
// apart leaves them as they are.
struct SdkTakenNames {
  std::map<std::string, std::string> names;
  bool steady = false;
};

struct KeysApartRounds {
  std::function<SdkTakenNames(const LoweredApi&)> taken_by_sdk;
  // Lowers the document as the renames left it; none ends the rounds.
  std::function<const LoweredApi*(const openapi::OpenApi&)> lower_again;
  // Each round's renames, in turn.
  std::function<void(const std::vector<ComponentNamedApart>&)> named;
};

// Names keys apart in `document`, from its lowering `lowered`, round after round until a round names nothing, as a
// new lowering after each round would show them: two keys whose schemas lowered alike differ once what they refer
// to is named apart. The rounds that can be told from the schemas alone follow without a lowering between them, so
// that a chain of such pairs costs what it renames, not one lowering of the whole document for each of its links;
// the document is lowered again where they cannot, and once after the last of them, which must find nothing more.
// The rounds are at most the keys, as each names at least one.
void name_component_keys_apart_in_rounds(openapi::OpenApi& document, const LoweredApi& lowered, KeysApartScope scope,
                                         const KeysApartRounds& rounds);

}  // namespace tolvane::ir

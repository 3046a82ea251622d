// Component schemas whose types cannot be written under the names their keys give, named apart.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// A component schema given a key of its own, so that its type is written under a name that nothing else takes, or
// an inline schema below a component made a component of its own for the same reason.
struct ComponentNamedApart {
  std::string key;    // the key as the document gives it; for an inline schema, its new key
  std::string name;   // the type name it is written under
  std::string clash;  // what takes the name its key gives: "component schema \"Endpoint\"" or an SDK name
  std::string place;  // where it is: "components/schemas/endpoint", "components/schemas/User/properties/client"
  std::string type;   // the type name it would have taken
  // The types formed below an inline schema, which are named after its new name: each new name with the old one.
  std::vector<std::pair<std::string, std::string>> formed_below;
};

// Renames, in `document`, each component schema whose type's module an earlier component schema's type already
// takes while the two types differ (keys that differ only in case or punctuation, `Endpoint` and `endpoint`,
// `OBRate1_0` and `OB_Rate1_0`), and each component schema whose type name is one of `taken_by_sdk` (described
// there): the key becomes the type name followed by 2 (then 3, 4, ... while that name, its module or the key is
// taken), every reference follows, and a discriminator that told the schema by its key (no mapping to it) maps
// its key to it. The first key of a module keeps it. With `inline_types`, and where no key is renamed, each inline
// schema below a component whose own type `api` writes under one of the names of `taken_by_sdk` becomes a component
// of such a name, as a type name declared on it would make it (the types formed below it are named after it).
// Without `first_character_pairs`, two keys of one type name that differ only in their first character (`pet` and
// `Pet`) are left as they are, for the type-name refusal to name them.
// Returns the renames, in document order; the document must then be lowered again.
struct KeysApartScope {
  bool inline_types = true;
  bool first_character_pairs = true;
};
std::vector<ComponentNamedApart> name_component_keys_apart(openapi::OpenApi& document, const LoweredApi& api,
                                                            const std::map<std::string, std::string>& taken_by_sdk,
                                                            KeysApartScope scope);

// One warning for each component schema named apart, at its place: the name its type is written under, and why.
base::Warnings component_keys_apart_warnings(const std::vector<ComponentNamedApart>& named);

}  // namespace tolvane::ir

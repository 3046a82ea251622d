// Component schemas whose types cannot be written under the names their keys give, named apart.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"
#include "openapi/passes/component_renames.h"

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

// Every name a new key may not give: the types written and their modules, the keys and their type names.
struct ApartTakenNames {
  std::unordered_set<std::string> types;
  std::unordered_set<std::string> modules;
  std::unordered_set<std::string> keys;

  bool free(const std::string& name) const;
  // The stem followed by 2 (then 3, 4, ...), the first that is free; it is taken from then on.
  std::string untaken(const std::string& stem);
};

// What a naming round reads of a lowering of the document. A round's renames add what a new lowering would show of
// them, so that a round that follows without lowering again reads what it would have read after one.
struct KeysApartFacts {
  explicit KeysApartFacts(const LoweredApi& lowered);

  const LoweredApi* api;
  // The type names of which the root definitions held differing ones, the last kept.
  std::unordered_set<std::string> replaced;
  std::unordered_map<std::string, std::string> module_of;  // type name to its module, of the root types
  std::optional<ApartTakenNames> taken;                     // made on first need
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
std::vector<ComponentNamedApart> name_component_keys_apart(openapi::OpenApi& document, KeysApartFacts& facts,
                                                            const std::map<std::string, std::string>& taken_by_sdk,
                                                            KeysApartScope scope);

// Renames the component schemas, every reference following, and keeps what a discriminator told by an old key.
void rename_component_keys(openapi::OpenApi& document, const openapi::SchemaRenames& renames);

// `pet` and `Pet`, or `_pet` and `-pet`: two keys of one type name that differ only in their first character, the pair
// the reference refuses by name.
bool differ_in_first_character_only(std::string_view first, std::string_view second);

// One warning for each component schema named apart, at its place: the name its type is written under, and why.
base::Warnings component_keys_apart_warnings(const std::vector<ComponentNamedApart>& named);

}  // namespace tolvane::ir

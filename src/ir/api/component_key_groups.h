// The component keys that share a type name, and which of their groups part once what they refer to is named apart,
// told from the document without lowering it again.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ir/api/component_keys_apart.h"
#include "openapi/model/open_api.h"
#include "openapi/passes/component_renames.h"

namespace tolvane::ir {

// Two keys of one type name whose schemas lowered alike (`EventTypeList` and `eventTypeList`, lists of `EventType`
// and of `eventType`) lower apart once one of the keys they refer to is named apart. Where their schemas are alike
// but for references that the lowering writes as the referred model's name (a property's or a list's), that is read
// from the schemas alone, and the next round of renames is made on this index, the document left as it is until
// the rounds end: each round costs what it changes, not a lowering of the whole document nor a walk over it.
// Wherever the lowering might read more than those names (a composition, a discriminator anywhere, a referred type
// that is no model, a type formed inline below a renamed key, a module that keys of two types share), it cannot be
// told, and the document is lowered again.
class ComponentKeyGroups {
 public:
  // The document as a round of renames on its lowering left it, with that lowering's facts.
  ComponentKeyGroups(const openapi::OpenApi& document, const KeysApartFacts& facts);

  // The next round of renames after `renamed` (the last round's), as name_component_keys_apart would make it on a
  // new lowering; none when that cannot be told without one (the groups are then of no further use). Each rename
  // made is added to `facts` and to renames_to_make().
  std::optional<std::vector<ComponentNamedApart>> next_round(KeysApartFacts& facts,
                                                             const std::vector<ComponentNamedApart>& renamed,
                                                             KeysApartScope scope);

  // The renames of the rounds made here, which the document is still to take.
  const openapi::SchemaRenames& renames_to_make() const { return renames_to_make_; }

 private:
  struct Component {
    std::string key;  // as the rounds made here left it
    std::string type;
    const openapi::Schema* schema;
    std::vector<std::size_t> referred_by;  // the components whose schemas refer to this one
    bool names_only = false;               // every reference below it is written as its model's name
  };

  std::optional<bool> lower_apart(const std::vector<std::size_t>& members,
                                  const std::unordered_map<std::size_t, std::string>& type_before) const;
  std::optional<std::vector<std::string>> parted_by(const KeysApartFacts& facts,
                                                    const std::vector<ComponentNamedApart>& renamed);

  std::vector<Component> components_;
  std::unordered_map<std::string, std::size_t> at_;           // key to its component, as the rounds left it
  std::unordered_map<std::string, std::size_t> written_at_;   // key to its component, as the document writes it
  std::unordered_map<std::string, std::vector<std::size_t>> groups_;  // type name to its keys' components
  std::vector<bool> read_beyond_names_;  // reached from a key of a shared type that names_only does not hold for
  std::unordered_map<std::string, std::size_t> types_of_module_;  // of the root types' modules
  openapi::SchemaRenames renames_to_make_;
  bool untold_ = false;  // a discriminator anywhere: its variants are read by type name
};

}  // namespace tolvane::ir

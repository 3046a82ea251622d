// The rounds of naming component keys apart, each on what the renames before it made of the document.
#include "ir/api/component_keys_apart_rounds.h"

#include <optional>
#include <utility>

#include "ir/api/component_key_groups.h"

namespace tolvane::ir {

void name_component_keys_apart_in_rounds(openapi::OpenApi& document, const LoweredApi& lowered, KeysApartScope scope,
                                         const KeysApartRounds& rounds) {
  const LoweredApi* api = &lowered;
  std::size_t round = 0;
  while (round <= document.components.schemas.size()) {
    const SdkTakenNames sdk = rounds.taken_by_sdk(*api);
    KeysApartFacts facts(*api);
    std::vector<ComponentNamedApart> apart = name_component_keys_apart(document, facts, sdk.names, scope);
    if (apart.empty()) return;
    rounds.named(apart);
    ++round;
    // Rounds told without a lowering are made on the groups' index, and the document takes their renames at once.
    if (sdk.steady && round <= document.components.schemas.size()) {
      ComponentKeyGroups groups(document, facts);
      while (round <= document.components.schemas.size()) {
        std::optional<std::vector<ComponentNamedApart>> next = groups.next_round(facts, apart, scope);
        if (!next || next->empty()) break;
        apart = std::move(*next);
        rounds.named(apart);
        ++round;
      }
      rename_component_keys(document, groups.renames_to_make());
    }
    api = rounds.lower_again(document);
    if (api == nullptr) return;
  }
}

}  // namespace tolvane::ir

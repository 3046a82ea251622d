// The components before one lowered apart, as its lowering reads them.
#include "ir/types/earlier_components.h"

#include "ir/types/lowering_state.h"

namespace tolvane::ir {

// Picks up at `indexed_`, so repeated calls visit each definition once. Later entries overwrite
// earlier ones: names A, B, A leave A at place 2. Definitions appended after the last call stay
// invisible to `last_named`.
void EarlierDefinitions::index_appended() {
  for (; indexed_ < definitions_->size(); ++indexed_) {
    const TypeDefinition& definition = (*definitions_)[indexed_];
    const std::string& name = type_name_of(definition);
    last_.insert_or_assign(name, indexed_);
    // Kept separately so that a later non-model of the same name does not hide the model: with a
    // model A at 0 and an enum A at 2, a models-only search gives 0 and a general one 2.
    if (std::holds_alternative<Model>(definition)) last_model_.insert_or_assign(name, indexed_);
  }
}

std::optional<std::size_t> EarlierDefinitions::last_named(std::string_view name, bool models_only) const {
  const Places& places = models_only ? last_model_ : last_;
  const auto found = places.find(name);
  if (found == places.end()) return std::nullopt;
  return found->second;
}

SearchedDefinitions::SearchedDefinitions(const LoweringState& lowering)
    : list(lowering.definitions), owner(&lowering) {}

const TypeDefinition* earlier_definition_named(const SearchedDefinitions& searched, std::string_view name,
                                               bool models_only) {
  const LoweringApart* apart = searched.owner != nullptr ? searched.owner->apart : nullptr;
  // Only the component's own definitions stand after the earlier ones.
  if (apart == nullptr || apart->state_ != searched.owner) return nullptr;
  // Noted before the check for unknown definitions; below it, the questions that could not be
  // answered would go unrecorded.
  if (apart->reads_ != nullptr) apart->reads_->definitions.emplace_back(std::string(name), models_only);
  if (apart->earlier_ == nullptr) return nullptr;
  const std::optional<std::size_t> place = apart->earlier_->last_named(name, models_only);
  // The pointer leads into the definitions vector itself, so it lasts only until that vector
  // reallocates.
  return place ? &apart->earlier_->at(*place) : nullptr;
}

const std::string* left_out_property(const LoweringState& state, const std::string& type_name) {
  // The state's own entry wins and is not noted, since that answer does not depend on the earlier
  // components.
  if (const auto own = state.omitted_properties.find(type_name); own != state.omitted_properties.end()) {
    return &own->second;
  }
  const LoweringApart* apart = state.apart;
  if (apart == nullptr || apart->state_ != &state) return nullptr;
  if (apart->reads_ != nullptr) apart->reads_->left_out.push_back(type_name);
  const auto earlier = apart->left_out_->find(type_name);
  return earlier != apart->left_out_->end() ? &earlier->second : nullptr;
}

}  // namespace tolvane::ir

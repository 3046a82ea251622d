// The places a walk of the raw document reaches, kept as a tree of pieces: most walks refuse nothing, so the
// text of a place ("components/schemas/Pet/properties/name") is built only for the place a refusal names.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::document_refusals {

class PlaceTrail {
 public:
  using Place = std::size_t;
  // The parent of a place that starts a text of its own.
  static constexpr Place kNoParent = static_cast<Place>(-1);
  static constexpr std::size_t kNoNumber = static_cast<std::size_t>(-1);

  // A place whose text is the parent's (none for kNoParent), then the pieces, then the number in decimal when
  // one is given. The pieces are not copied: they must outlive the trail (literals, or texts of the document).
  Place add(Place parent, std::string_view first, std::string_view second = {}, std::string_view third = {},
            std::size_t number = kNoNumber) {
    pieces_.push_back({parent, {first, second, third}, number});
    return pieces_.size() - 1;
  }

  std::string text(Place place) const {
    std::vector<const Piece*> chain;
    for (; place != kNoParent; place = pieces_[place].parent) chain.push_back(&pieces_[place]);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      for (const std::string_view piece : (*it)->texts) out += piece;
      if ((*it)->number != kNoNumber) out += std::to_string((*it)->number);
    }
    return out;
  }

  // Forgets every place; for a walk that starts again from a new root once the last one found nothing.
  void clear() { pieces_.clear(); }

 private:
  struct Piece {
    Place parent;
    std::array<std::string_view, 3> texts;
    std::size_t number;
  };
  std::vector<Piece> pieces_;
};

}  // namespace tolvane::document_refusals

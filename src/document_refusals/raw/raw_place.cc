// Places of the walks over the raw document.
#include "document_refusals/raw/raw_place.h"

namespace tolvane::document_refusals {

// Rebuilds a place from its linked steps: both forms recurse through parent_ up to the start and
// append on the way back, so the outermost step comes first.
std::string RawPlace::text() const {
  std::string out;
  append_text(out);
  return out;
}

std::vector<std::string> RawPlace::steps() const {
  std::vector<std::string> out;
  append_steps(out);
  return out;
}

void RawPlace::append_text(std::string& out) const {
  if (parent_ == nullptr) {
    out.append(piece_);
    return;
  }
  parent_->append_text(out);
  // An empty start takes no slash, so "paths" then "/pets" gives "paths//pets".
  if (!out.empty()) out += '/';
  if (index_ != kNoIndex) {
    out += std::to_string(index_);
  } else {
    out.append(piece_);
  }
}

void RawPlace::append_steps(std::vector<std::string>& out) const {
  if (parent_ == nullptr) return;
  parent_->append_steps(out);
  out.push_back(index_ != kNoIndex ? std::to_string(index_) : std::string(piece_));
}

}  // namespace tolvane::document_refusals

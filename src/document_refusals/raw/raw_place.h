// Where a walk of the raw document stands, written as the raw checks write a place in their messages: member keys
// and list indexes joined by "/", unescaped ("paths//pets/get/responses/200"). Each step is linked to the one
// before it on the walk's own stack, so a walk pays for the text only when it reports a finding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::document_refusals {

class RawPlace {
 public:
  // The start of a walk, with the text its places begin with ("" for the document root).
  explicit RawPlace(std::string_view start) : piece_(start) {}
  // The member `key` of the value at `parent`; the key must outlive this place.
  RawPlace(const RawPlace& parent, std::string_view key) : parent_(&parent), piece_(key) {}
  // The item `index` of the list at `parent`.
  RawPlace(const RawPlace& parent, std::size_t index) : parent_(&parent), index_(index) {}

  RawPlace(const RawPlace&) = delete;
  RawPlace& operator=(const RawPlace&) = delete;

  // The start, then each step, with "/" before a step unless the text so far is empty.
  std::string text() const;
  // The steps after the start, indexes in decimal: what value_position follows in the document's text.
  std::vector<std::string> steps() const;
  // True at the start of a walk that began at the document root.
  bool is_root() const { return parent_ == nullptr && piece_.empty(); }

 private:
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

  void append_text(std::string& out) const;
  void append_steps(std::vector<std::string>& out) const;

  const RawPlace* parent_ = nullptr;
  std::string_view piece_;        // the start's text, or a member's key
  std::size_t index_ = kNoIndex;  // a list item's index, in place of a key
};

}  // namespace tolvane::document_refusals

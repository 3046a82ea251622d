// A schema's `required`: the names of the required properties, or a value that lists none.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "json/value.h"
#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

// `Listed`: the names in document order (possibly none, repeats kept); the empty `Listed` is what a schema
// that says nothing about required properties holds. `Unlisted`: the key held a boolean, a number or a
// mapping, which later stages settle.
class RequiredList {
 public:
  enum class Form : std::uint8_t { Listed, Unlisted };

  RequiredList() = default;  // Listed, no names
  static RequiredList listed(std::vector<std::string> names) { return RequiredList(Form::Listed, std::move(names)); }
  static RequiredList unlisted() { return RequiredList(Form::Unlisted, {}); }

  Form form() const { return form_; }
  bool is_listed() const { return form_ == Form::Listed; }
  // The names of a Listed value; empty for Unlisted.
  const std::vector<std::string>& names() const { return names_; }
  std::vector<std::string>& names() { return names_; }

  friend bool operator==(const RequiredList&, const RequiredList&) = default;

 private:
  RequiredList(Form form, std::vector<std::string> names) : form_(form), names_(std::move(names)) {}

  Form form_ = Form::Listed;
  std::vector<std::string> names_;
};

// The three conversions of a raw value: an array lists its text items (other items are dropped without
// notice); a boolean, a number or an object is Unlisted; a null or a text lists no names.
RequiredList required_list_from_value(const json::Value& value);

// Read through the source's raw value, so null is not special: it lists no names. Never fails beyond the
// raw conversion itself.
struct RequiredListKind {
  using value_type = RequiredList;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, RequiredList& out);
  // Listed: the array of names; Unlisted: the text "Unlisted".
  static json::Value dump(const RequiredList& list);
};

}  // namespace tolvane::openapi

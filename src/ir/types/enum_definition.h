// A string enumeration of the SDK and its members.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::ir {

struct EnumMember {
  std::string name;         // the constant name; not made unique
  std::string value;        // the wire value, exactly as in the document
  std::string python_name;  // unique within the enum
  std::optional<std::string> docstring;
  // The value's key (its letters and digits, or its varname) is an earlier value's: the reference generator leaves
  // such a value out of the enum, tolvane names it apart.
  bool folded = false;
  friend bool operator==(const EnumMember&, const EnumMember&) = default;
};

struct Enum {
  // The member that usage examples show; unset means the first.
  std::optional<std::uint64_t> example_member;
  std::vector<EnumMember> members;
  std::string type_name;
  std::string module_name;
  std::optional<std::string> docstring;
  friend bool operator==(const Enum&, const Enum&) = default;
};

}  // namespace tolvane::ir

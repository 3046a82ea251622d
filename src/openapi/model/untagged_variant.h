// Untagged forms: a value of several shapes with nothing in the input to tell which. The value is held as a
// variant with one alternative per shape, in trial order; how the shapes are tried is the readers' business
// (openapi/read/untagged.h).
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <variant>

#include "json/value.h"
#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

struct BufferedNode;

// An untagged form whose shapes are field kinds. Null is not special here: a form that null leaves absent is
// wrapped in Opt<> or given the Absent null policy.
template <FixedString Name, class... Shapes>
struct UntaggedVariant {
  using value_type = std::variant<typename Shapes::value_type...>;
  static constexpr std::string_view name = Name.view();

  // The shapes tried in order on buffered content; true when one read.
  static bool try_shapes(const BufferedNode& node, value_type& out);

  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, value_type& out);

  static json::Value dump(const value_type& value) {
    return dump_each(value, std::index_sequence_for<Shapes...>{});
  }

 private:
  template <std::size_t... I>
  static json::Value dump_each(const value_type& value, std::index_sequence<I...>) {
    json::Value out;
    ((value.index() == I ? (out = Shapes::dump(std::get<I>(value)), 0) : 0), ...);
    return out;
  }
};

}  // namespace tolvane::openapi

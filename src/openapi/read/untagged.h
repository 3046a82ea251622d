// Reading untagged forms (openapi/model/untagged_variant.h). The value is captured as buffered content and
// the shapes are tried in a fixed order; the first that reads wins, the failures of the others are dropped,
// and when none reads the form fails with "data did not match any variant of untagged enum {name}".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "openapi/model/untagged_variant.h"
#include "openapi/read/field_kinds.h"
#include "openapi/read/read_error.h"
#include "openapi/read/source_interface.h"

namespace tolvane::openapi {

// Tries each shape on the node, in order. A shape is callable as
// ReadStatus(BufferedSource&, const BufferedNode*, T&) and starts from a fresh T each time. True when one read.
template <class T, class... Shapes>
bool try_alternatives(const BufferedNode& node, T& out, Shapes&&... shapes) {
  SourceDependent<T, BufferedSource> source;
  bool chosen = false;
  auto attempt = [&](auto& shape) {
    if (chosen) return;
    T candidate{};
    if (ReadStatus status = shape(source, &node, candidate); !status.failed()) {
      out = std::move(candidate);
      chosen = true;
    }
  };
  (attempt(shapes), ...);
  return chosen;
}

namespace detail {
template <class... Shapes, class Value, std::size_t... I>
bool try_untagged_shapes(const BufferedNode& node, Value& out, std::index_sequence<I...>) {
  return try_alternatives(node, out, [](auto& source, const BufferedNode* n, Value& candidate) {
    return Shapes::read(source, n, candidate.template emplace<I>());
  }...);
}
}  // namespace detail

template <FixedString Name, class... Shapes>
bool UntaggedVariant<Name, Shapes...>::try_shapes(const BufferedNode& node, value_type& out) {
  return detail::try_untagged_shapes<Shapes...>(node, out, std::index_sequence_for<Shapes...>{});
}

template <FixedString Name, class... Shapes>
template <class Src>
ReadStatus UntaggedVariant<Name, Shapes...>::read(Src& src, SourceValue<Src> value, value_type& out) {
  // A string is what a first shape of text reads, and the trial would choose it; where the source can take
  // a string without the buffered copy (which costs several times the string), it is taken so.
  constexpr bool kTextFirst = std::is_same_v<std::tuple_element_t<0, std::tuple<Shapes...>>, Text>;
  if constexpr (kTextFirst && requires(std::optional<std::string>& text) { src.capture_text(value, text); }) {
    std::optional<std::string> text;
    TOLVANE_READ_TRY(src.capture_text(value, text));
    if (text) {
      out.template emplace<0>(std::move(*text));
      return {};
    }
  }
  SourceDependent<Src, Captured> captured;
  TOLVANE_READ_TRY(src.capture(value, captured));
  if (try_shapes(*captured.node, out)) return {};  // capture consumed the value
  return src.fail(value, messages::untagged_mismatch(name));
}

}  // namespace tolvane::openapi

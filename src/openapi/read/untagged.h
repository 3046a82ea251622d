// Untagged forms: a value of several shapes with nothing in the input to tell which. The value is captured
// as buffered content and the shapes are tried in a fixed order; the first that reads wins, the failures of
// the others are dropped, and when none reads the form fails with
// "data did not match any variant of untagged enum {name}".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "json/value.h"
#include "openapi/read/field_kinds.h"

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

// An untagged form whose shapes are field kinds read over buffered content; the value is a variant with one
// alternative per shape, in trial order. Null is not special here: a form that null leaves absent is wrapped
// in Opt<> or given the Absent null policy.
template <FixedString Name, class... Shapes>
struct UntaggedVariant {
  using value_type = std::variant<typename Shapes::value_type...>;
  static constexpr std::string_view name = Name.view();

  static bool try_shapes(const BufferedNode& node, value_type& out) {
    return try_each(node, out, std::index_sequence_for<Shapes...>{});
  }

  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, value_type& out) {
    // A string is what a first shape of text reads, and the trial would choose it; where the source can take
    // a string without the buffered copy (which costs several times the string), it is taken so.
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

  static json::Value dump(const value_type& value) {
    return dump_each(value, std::index_sequence_for<Shapes...>{});
  }

 private:
  static constexpr bool kTextFirst = std::is_same_v<std::tuple_element_t<0, std::tuple<Shapes...>>, Text>;

  template <std::size_t... I>
  static bool try_each(const BufferedNode& node, value_type& out, std::index_sequence<I...>) {
    return try_alternatives(node, out, [](BufferedSource& source, const BufferedNode* n, value_type& candidate) {
      return Shapes::read(source, n, candidate.template emplace<I>());
    }...);
  }
  template <std::size_t... I>
  static json::Value dump_each(const value_type& value, std::index_sequence<I...>) {
    json::Value out;
    ((value.index() == I ? (out = Shapes::dump(std::get<I>(value)), 0) : 0), ...);
    return out;
  }
};

}  // namespace tolvane::openapi

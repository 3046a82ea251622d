// How the kinds of an operation's and a document's extension values are read (openapi/model/base_path.h,
// declared_pagination.h, method_name.h, streaming.h): the shapes each accepts and the refusal of the others.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "openapi/model/base_path.h"
#include "openapi/model/declared_pagination.h"
#include "openapi/model/method_name.h"
#include "openapi/model/streaming.h"
#include "openapi/read/read_error.h"
#include "openapi/read/scalar_rules.h"
#include "openapi/read/source_interface.h"

namespace tolvane::openapi {

// The expecting texts of the type errors.
inline constexpr std::string_view kDeclaredPaginationExpecting =
    "a pagination contract, or a boolean taking the document's root contract";
inline constexpr std::string_view kMethodNameExpecting = "a method name: a string, or a sequence of strings";
inline constexpr std::string_view kStreamingExpecting = "a boolean or a streaming mapping";

// The shape is tested first because read_record by itself would also accept an array of the fields
// from a source that allows positional records.
template <class Src>
ReadStatus BasePathObjectKind::read(Src& src, SourceValue<Src> value, BasePathObject& out) {
  if (src.shape(value) != Shape::Mapping) return src.type_error(value, "struct variant BasePath::Object");
  return read_record(src, value, out);
}

// The shape picks the alternative that out holds: a mapping gives a Pagination, a boolean gives a
// bool, and null, numbers, text and sequences all get the same type error.
template <class Src>
ReadStatus DeclaredPaginationKind::read(Src& src, SourceValue<Src> value, DeclaredPagination& out) {
  switch (src.shape(value)) {
    case Shape::Mapping:
      // The record is filled in place inside out, so a read that fails midway can leave a partly
      // read Pagination there.
      return read_record(src, value, out.emplace<Pagination>());
    case Shape::Sequence:
      return src.type_error(value, kDeclaredPaginationExpecting);
    default:
      break;
  }
  TypedScalar scalar;
  TOLVANE_READ_TRY(src.read_any_scalar(value, kDeclaredPaginationExpecting, scalar));
  if (scalar.kind != TypedScalar::Kind::Bool) return src.type_error(value, kDeclaredPaginationExpecting);
  out.emplace<bool>(scalar.boolean);
  return {};
}

// A sequence is joined with commas into one string, so ["get", "list"] gives "get,list"; a single
// text is taken unchanged.
template <class Src>
ReadStatus MethodNameKind::read(Src& src, SourceValue<Src> value, std::string& out) {
  switch (src.shape(value)) {
    case Shape::Sequence: {
      std::size_t items = 0;
      out.clear();
      TOLVANE_READ_TRY(src.read_elements(value, kMethodNameExpecting, [&](SourceValue<Src> item) -> ReadStatus {
        std::string text;
        TOLVANE_READ_TRY(src.read_text(item, text));
        // The comma depends on the item count, not on whether out is empty, so ["", "a"] gives
        // ",a" and the empty item keeps its place.
        if (items++ > 0) out.push_back(',');
        out.append(text);
        return {};
      }));
      // Tested after the loop, since a source that reads forward learns that the sequence is empty
      // only by reaching its end.
      if (items == 0) return src.fail(value, messages::invalid_length(0, kMethodNameExpecting));
      return {};
    }
    case Shape::Mapping:
      return src.type_error(value, kMethodNameExpecting);
    default:
      break;
  }
  TypedScalar scalar;
  TOLVANE_READ_TRY(src.read_any_scalar(value, kMethodNameExpecting, scalar));
  switch (scalar.kind) {
    case TypedScalar::Kind::Text:
      out = std::move(scalar.text);
      return {};
    case TypedScalar::Kind::Float:
      // The non-finite spellings are names, written in one canonical form.
      if (is_non_finite(scalar.float_value)) {
        out = canonical_non_finite(scalar.float_value);
        return {};
      }
      // A finite number such as 1.5 is refused, not turned into text.
      return src.type_error(value, kMethodNameExpecting);
    default:
      return src.type_error(value, kMethodNameExpecting);
  }
}

// Splits by shape as DeclaredPaginationKind does: a mapping fills a StreamingConfig, and a scalar
// must be a boolean.
template <class Src>
ReadStatus StreamingKind::read(Src& src, SourceValue<Src> value, Streaming& out) {
  switch (src.shape(value)) {
    case Shape::Mapping:
      return read_record(src, value, out.emplace<StreamingConfig>());
    case Shape::Sequence:
      return src.type_error(value, kStreamingExpecting);
    default:
      break;
  }
  TypedScalar scalar;
  TOLVANE_READ_TRY(src.read_any_scalar(value, kStreamingExpecting, scalar));
  // The kind is known only once the scalar has been read. Text is not converted, so the JSON
  // string "true" fails here.
  if (scalar.kind != TypedScalar::Kind::Bool) return src.type_error(value, kStreamingExpecting);
  out.emplace<bool>(scalar.boolean);
  return {};
}

}  // namespace tolvane::openapi

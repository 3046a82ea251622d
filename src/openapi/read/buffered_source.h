// The buffered-content source: reads records, lists, maps and scalars from a BufferedNode. Its messages carry
// no position; a text field takes only a text node; a record may be written as a sequence (by position) and
// an unsigned integer key selects the field of that number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/value.h"
#include "openapi/model/schema.h"
#include "openapi/read/buffered_node.h"
#include "openapi/read/read_error.h"
#include "openapi/read/record_reader.h"
#include "openapi/read/scalar_rules.h"

namespace tolvane::openapi {

// A node handed to an untagged form: either the source's own node, shared read-only, or an owned copy.
struct Captured {
  BufferedNode owned;
  const BufferedNode* node = nullptr;
};

class BufferedSource {
 public:
  using Value = const BufferedNode*;
  using Key = const BufferedNode*;

  static constexpr bool kNullRecordIsEmpty = false;
  static constexpr bool kNullCollectionIsEmpty = false;
  static constexpr bool kPositionalRecords = true;

  bool is_null(Value value, NullRole) const { return value->kind == BufferedNode::Kind::Unit; }
  Shape shape(Value value) const;
  std::size_t size_hint(Value value) const {
    return value->kind == BufferedNode::Kind::Seq ? value->items.size() : value->entries.size();
  }
  ReadStatus skip(Value) const { return {}; }

  ReadStatus read_text(Value value, std::string& out) const;
  ReadStatus read_bool(Value value, bool& out) const;
  ReadStatus read_u64(Value value, std::uint64_t& out) const;
  ReadStatus read_raw(Value value, json::Value& out) const { return buffered_to_json(*value, out); }
  ReadStatus capture(Value value, Captured& out) const {
    out.node = value;
    return {};
  }

  template <class F>
  ReadStatus read_entries(Value value, F&& on_entry) const {
    for (const auto& [key, entry] : value->entries) {
      Key k = &key;
      TOLVANE_READ_TRY(on_entry(k, &entry));
    }
    return {};
  }

  template <class F>
  ReadStatus read_elements(Value value, std::string_view expecting, F&& on_element) const {
    if (value->kind != BufferedNode::Kind::Seq) return fail(value, messages::invalid_type(describe(*value), expecting));
    for (const BufferedNode& item : value->items) TOLVANE_READ_TRY(on_element(&item));
    return {};
  }

  template <class F>
  ReadStatus read_map(Value value, std::string_view expecting, F&& on_entry) const {
    if (value->kind != BufferedNode::Kind::Map) return fail(value, messages::invalid_type(describe(*value), expecting));
    for (const auto& [key, entry] : value->entries) {
      std::string text;
      TOLVANE_READ_TRY(read_text(&key, text));
      TOLVANE_READ_TRY(on_entry(std::move(text), &entry));
    }
    return {};
  }

  template <class F>
  ReadStatus read_positional(Value value, std::size_t fields, F&& on_field, std::size_t& count) const {
    const auto& items = value->items;
    count = items.size() < fields ? items.size() : fields;
    for (std::size_t i = 0; i < count; ++i) TOLVANE_READ_TRY(on_field(i, &items[i]));
    if (items.size() > fields)
      return fail(value, messages::invalid_length(items.size(), messages::elements_in_sequence(fields)));
    return {};
  }

  ReadStatus record_key(Key& key, std::size_t (*find)(std::string_view), std::size_t fields,
                        std::size_t& index) const;

  ReadError fail(Value, std::string message) const { return ReadError{std::move(message)}; }
  ReadError fail_key(Key&, std::string message) const { return ReadError{std::move(message)}; }
  ReadError record_shape_error(Value value, std::string_view record_name) const;
  ReadError type_error(Value value, std::string_view expecting) const {
    return fail(value, messages::invalid_type(describe(*value), expecting));
  }
  // A scalar node as a typed scalar; byte text is refused with the expecting text.
  ReadStatus read_any_scalar(Value value, std::string_view expecting, TypedScalar& out) const;
};

// Reads a whole record from buffered content.
template <Record R>
ReadStatus read_record_from_buffered(const BufferedNode& node, R& out) {
  BufferedSource source;
  return read_record(source, &node, out);
}

// Instantiated once, in schema.cc.
extern template ReadStatus read_record<Schema, BufferedSource>(BufferedSource&, const BufferedNode*, Schema&);

}  // namespace tolvane::openapi

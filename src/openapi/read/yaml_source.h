// The YAML source: reads records, lists, maps and scalars from composed YAML nodes. A null record, list or
// map is an empty one; a text field takes any non-null scalar as written; records come only from mappings;
// `<<` merge keys bring their entries after the mapping's own; every error carries the node's position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/ordered_map.h"
#include "json/value.h"
#include "openapi/json_text/raw_value.h"
#include "openapi/model/schema.h"
#include "openapi/read/buffered_node.h"
#include "openapi/read/buffered_source.h"
#include "openapi/read/entries_read_apart.h"
#include "openapi/read/read_error.h"
#include "openapi/read/record_reader.h"
#include "openapi/read/scalar_rules.h"
#include "yaml/merge.h"
#include "yaml/node.h"

namespace tolvane::openapi {

// A typed scalar as a raw value: JSON has no non-finite numbers, so those keep their YAML spelling.
json::Value raw_scalar_value(TypedScalar typed);

class YamlSource {
 public:
  using Value = yaml::Node;
  using Key = yaml::Node;

  static constexpr bool kNullRecordIsEmpty = true;
  static constexpr bool kNullCollectionIsEmpty = true;
  static constexpr bool kPositionalRecords = false;

  bool is_null(Value value, NullRole role) const;
  Shape shape(Value value) const;
  std::size_t size_hint(Value value) const { return value.size(); }
  ReadStatus skip(Value) const { return {}; }

  ReadStatus read_text(Value value, std::string& out) const;
  ReadStatus read_bool(Value value, bool& out) const;
  ReadStatus read_u64(Value value, std::uint64_t& out) const;
  ReadStatus read_raw(Value value, json::Value& out) const;
  // As read_raw, noting what the JSON reader notes of the same tree (the values counted as the tree holds them,
  // an alias's once for each place it stands).
  ReadStatus read_raw(Value value, json::Value& out, json_text::RawReadNotes& notes) const;
  ReadStatus capture(Value value, Captured& out) const;
  // The scalar typed for a value of any kind (never called for collections).
  ReadStatus type_scalar_of(Value value, TypedScalar& out) const;

  template <class F>
  ReadStatus read_entries(Value value, F&& on_entry) const {
    if (!value.has_merge()) {
      for (yaml::Entry entry : value.entries()) TOLVANE_READ_TRY(on_entry(entry.key, entry.value));
      return {};
    }
    for (yaml::Entry entry : yaml::effective_entries(value)) TOLVANE_READ_TRY(on_entry(entry.key, entry.value));
    return {};
  }

  template <class F>
  ReadStatus read_elements(Value value, std::string_view, F&& on_element) const {
    if (value.is_sequence()) {
      for (yaml::Node item : value.items()) TOLVANE_READ_TRY(on_element(item));
      return {};
    }
    // A !!binary scalar stands for the sequence of its bytes; no list of the model takes bytes, so only
    // one that decodes to nothing reads (as an empty list).
    if (value.is_scalar() && classify_tag(value.tag()) == TagKind::Binary) {
      auto bytes = decode_base64(value.text());
      if (!bytes) return fail(value, std::string(scalar_messages::kInvalidBase64));
      if (bytes->empty()) return {};
    }
    return fail(value, messages::expected("sequence start"));
  }

  template <class F>
  ReadStatus read_map(Value value, std::string_view, F&& on_entry) const {
    // A map, like a record, is read only from a mapping; the YAML reader names what it expected.
    if (!value.is_mapping()) return fail(value, messages::expected("mapping start"));
    return read_entries(value, [&](Key& key, Value entry) -> ReadStatus {
      std::string text;
      TOLVANE_READ_TRY(read_key_text(key, text));
      return on_entry(std::move(text), entry);
    });
  }

  // Lets a map whose kind asks for it have its entries' values read beside each other (read_map_apart).
  void allow_reading_apart() { apart_allowed_ = true; }
  bool reading_apart_allowed() const { return apart_allowed_; }
  // Whether a map was read apart. A read that then fails may give another error than the one a read in one
  // pass gives first, so the document is read again in one pass for it.
  bool read_apart() const { return read_apart_; }

  // A text-keyed map read as read_map reads it, except that the entries' values are read beside each other
  // by read_item(source, value, item). A repeated key keeps its first place and takes the later value. Any
  // failure is only said to be one: see read_apart.
  template <class Item, class ReadItem>
  ReadStatus read_map_apart(Value value, std::string_view expecting, bool skip_extension_keys,
                            json::OrderedMap<std::string, Item>& out, const ReadItem& read_item);

  template <class F>
  ReadStatus read_positional(Value value, std::size_t, F&&, std::size_t& count) const {
    count = 0;
    return fail(value, messages::expected("mapping start"));
  }

  ReadStatus record_key(Key& key, std::size_t (*find)(std::string_view), std::size_t fields,
                        std::size_t& index) const;

  ReadError fail(Value value, std::string message) const;
  ReadError fail_key(Key& key, std::string message) const { return fail(key, std::move(message)); }
  ReadError record_shape_error(Value value, std::string_view record_name) const;
  ReadError type_error(Value value, std::string_view expecting) const {
    return fail(value, messages::invalid_type(describe_node(value), expecting));
  }
  // A scalar typed as for a value of any kind.
  ReadStatus read_any_scalar(Value value, std::string_view, TypedScalar& out) const {
    return type_scalar_of(value, out);
  }

  // How a node is shown in a type error: as its typed scalar, or "sequence" / "map".
  std::string describe_node(Value value) const;

 private:
  ReadStatus read_key_text(Key key, std::string& out) const;
  ReadStatus read_raw_noting(Value value, json::Value& out, json_text::RawReadNotes* notes, bool outermost) const;
  ReadStatus capture_into(Value value, BufferedNode& out) const;

  bool apart_allowed_ = false;
  bool read_apart_ = false;
};

template <class Item, class ReadItem>
ReadStatus YamlSource::read_map_apart(Value value, std::string_view expecting, bool skip_extension_keys,
                                      json::OrderedMap<std::string, Item>& out, const ReadItem& read_item) {
  read_apart_ = true;
  std::vector<std::pair<std::string, Value>> entries;
  TOLVANE_READ_TRY(read_map(value, expecting, [&](std::string key, Value entry) -> ReadStatus {
    if (skip_extension_keys && key.size() >= 2 && key[0] == 'x' && key[1] == '-') return {};
    entries.emplace_back(std::move(key), entry);
    return {};
  }));
  return entries_read_apart(
      entries.size(),
      [&](std::size_t i, Item& item) {
        YamlSource apart;
        return !read_item(apart, entries[i].second, item).failed();
      },
      [&](std::size_t i) { return std::move(entries[i].first); }, out);
}

// Converts a composer error into a reader error.
ReadError from_yaml_error(const yaml::Error& error);

// Reads a whole record from a YAML node.
template <Record R>
ReadStatus read_record_from_yaml(yaml::Node node, R& out) {
  YamlSource source;
  return read_record(source, node, out);
}

// Instantiated once, in schema.cc.
extern template ReadStatus read_record<Schema, YamlSource>(YamlSource&, yaml::Node, Schema&);

}  // namespace tolvane::openapi

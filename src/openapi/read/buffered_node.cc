// Buffered content: construction, capture from JSON values, descriptions and conversion back to JSON.
#include "openapi/read/buffered_node.h"

#include <cmath>

#include "openapi/model/shown_value.h"
#include "platform/invariant.h"

namespace tolvane::openapi {

BufferedNode BufferedNode::of_bool(bool b) {
  BufferedNode n;
  n.kind = Kind::Bool;
  n.boolean = b;
  return n;
}
BufferedNode BufferedNode::of_unsigned(std::uint64_t v) {
  BufferedNode n;
  n.kind = Kind::Unsigned;
  n.unsigned_value = v;
  return n;
}
BufferedNode BufferedNode::of_signed(std::int64_t v) {
  BufferedNode n;
  n.kind = Kind::Signed;
  n.signed_value = v;
  return n;
}
BufferedNode BufferedNode::of_float(double x) {
  BufferedNode n;
  n.kind = Kind::Float;
  n.float_value = x;
  return n;
}
BufferedNode BufferedNode::of_text(std::string s) {
  BufferedNode n;
  n.kind = Kind::Text;
  n.text = std::move(s);
  return n;
}
BufferedNode BufferedNode::of_bytes(std::string bytes) {
  BufferedNode n;
  n.kind = Kind::Bytes;
  n.text = std::move(bytes);
  return n;
}
BufferedNode BufferedNode::seq(std::vector<BufferedNode> items) {
  BufferedNode n;
  n.kind = Kind::Seq;
  n.items = std::move(items);
  return n;
}
BufferedNode BufferedNode::map(std::vector<std::pair<BufferedNode, BufferedNode>> entries) {
  BufferedNode n;
  n.kind = Kind::Map;
  n.entries = std::move(entries);
  return n;
}

BufferedNode capture_json_value(const json::Value& value) {
  using K = json::Value::Kind;
  switch (value.kind()) {
    case K::Null: return BufferedNode::unit();
    case K::Bool: return BufferedNode::of_bool(value.as_bool());
    case K::Unsigned: return BufferedNode::of_unsigned(value.as_unsigned());
    case K::Signed: return BufferedNode::of_signed(value.as_signed());
    case K::Float: return BufferedNode::of_float(value.as_float());
    case K::Text: return BufferedNode::of_text(value.as_text());
    case K::Array: {
      std::vector<BufferedNode> items;
      items.reserve(value.as_array().size());
      for (const json::Value& item : value.as_array()) items.push_back(capture_json_value(item));
      return BufferedNode::seq(std::move(items));
    }
    case K::Object: {
      std::vector<std::pair<BufferedNode, BufferedNode>> entries;
      entries.reserve(value.as_object().size());
      for (const auto& [key, member] : value.as_object())
        entries.emplace_back(BufferedNode::of_text(key), capture_json_value(member));
      return BufferedNode::map(std::move(entries));
    }
  }
  TOLVANE_UNREACHABLE("json value kind");
}

std::string describe(const BufferedNode& node) {
  using K = BufferedNode::Kind;
  switch (node.kind) {
    case K::Unit: return shown::unit_value();
    case K::Bool: return shown::boolean(node.boolean);
    case K::Unsigned: return shown::integer(node.unsigned_value);
    case K::Signed: return shown::integer(node.signed_value);
    case K::Float: return shown::floating(node.float_value);
    case K::Text: return shown::string(node.text);
    case K::Bytes: return shown::byte_array();
    case K::Seq: return shown::sequence();
    case K::Map: return shown::map();
  }
  TOLVANE_UNREACHABLE("buffered node kind");
}

ReadStatus buffered_to_json(const BufferedNode& node, json::Value& out) {
  using K = BufferedNode::Kind;
  switch (node.kind) {
    case K::Unit: out = json::Value::null(); return {};
    case K::Bool: out = json::Value::boolean(node.boolean); return {};
    case K::Unsigned: out = json::Value::unsigned_integer(node.unsigned_value); return {};
    case K::Signed: out = json::Value::signed_integer(node.signed_value); return {};
    case K::Float:
      out = std::isfinite(node.float_value) ? json::Value::floating(node.float_value) : json::Value::null();
      return {};
    case K::Text: out = json::Value::text(node.text); return {};
    case K::Bytes:
      return ReadError{messages::invalid_type(describe(node), "any valid JSON value")};
    case K::Seq: {
      json::Array items;
      items.reserve(node.items.size());
      for (const BufferedNode& item : node.items) {
        items.emplace_back();
        TOLVANE_READ_TRY(buffered_to_json(item, items.back()));
      }
      out = json::Value::array(std::move(items));
      return {};
    }
    case K::Map: {
      json::Object members;
      for (const auto& [key, value] : node.entries) {
        if (key.kind != K::Text) return ReadError{messages::invalid_type(describe(key), "a string key")};
        json::Value member;
        TOLVANE_READ_TRY(buffered_to_json(value, member));
        members.insert_or_assign(key.text, std::move(member));
      }
      out = json::Value::object(std::move(members));
      return {};
    }
  }
  TOLVANE_UNREACHABLE("buffered node kind");
}

}  // namespace tolvane::openapi

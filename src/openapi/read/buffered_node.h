// Buffered content: a whole input node copied into typed nodes, so that an untagged form can try its shapes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "json/value.h"
#include "openapi/read/read_error.h"

namespace tolvane::openapi {

struct BufferedNode {
  enum class Kind : std::uint8_t { Unit, Bool, Unsigned, Signed, Float, Text, Bytes, Seq, Map };

  Kind kind = Kind::Unit;
  bool boolean = false;
  std::uint64_t unsigned_value = 0;
  std::int64_t signed_value = 0;
  double float_value = 0;
  std::string text;                                            // Text and Bytes
  std::vector<BufferedNode> items;                             // Seq
  std::vector<std::pair<BufferedNode, BufferedNode>> entries;  // Map, in input order, repeats kept

  static BufferedNode unit() { return {}; }
  static BufferedNode of_bool(bool b);
  static BufferedNode of_unsigned(std::uint64_t n);
  static BufferedNode of_signed(std::int64_t n);
  static BufferedNode of_float(double x);
  static BufferedNode of_text(std::string s);
  static BufferedNode of_bytes(std::string bytes);
  static BufferedNode seq(std::vector<BufferedNode> items);
  static BufferedNode map(std::vector<std::pair<BufferedNode, BufferedNode>> entries);

  friend bool operator==(const BufferedNode&, const BufferedNode&) = default;
};

// The copy of a JSON value: objects keep their member order, keys become text nodes. Cannot fail.
BufferedNode capture_json_value(const json::Value& value);

// How a node is shown in a message: "boolean `true`", "integer `5`", "floating point `1.5`",
// "string \"x\"", "byte array", "unit value", "sequence", "map".
std::string describe(const BufferedNode& node);

// A node as a raw JSON value: a non-finite float becomes null, map keys must be texts (else the type error
// expecting "a string key"), a repeated key keeps its first place and takes the later value, and byte text
// fails (expecting "any valid JSON value").
ReadStatus buffered_to_json(const BufferedNode& node, json::Value& out);

}  // namespace tolvane::openapi

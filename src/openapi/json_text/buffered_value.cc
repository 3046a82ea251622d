// Builds buffered content from the parts that the cursor reads.
#include "openapi/json_text/buffered_value.h"

#include <string>
#include <utility>
#include <vector>

namespace tolvane::openapi::json_text {

namespace {

// The value is rebuilt with an explicit stack: begin_array and begin_object push an open
// container, a finished scalar goes to put(), and an end event pops the top container and puts it
// into its parent. For {"a":[1]} the 1 joins the array, the array's end makes it the value of "a",
// and the object's end makes it the result.
class BufferedBuilder final : public JsonValueSink {
 public:
  BufferedNode take() { return std::move(result_); }

  void null_value() override { put(BufferedNode::unit()); }
  void boolean(bool value) override { put(BufferedNode::of_bool(value)); }
  void number(const JsonNumber& number) override {
    switch (number.kind()) {
      case JsonNumber::Kind::kUnsigned:
        put(BufferedNode::of_unsigned(number.as_unsigned()));
        return;
      case JsonNumber::Kind::kSigned:
        put(BufferedNode::of_signed(number.as_signed()));
        return;
      case JsonNumber::Kind::kFloat:
        put(BufferedNode::of_float(number.as_float()));
        return;
    }
  }
  void text(std::string_view decoded) override { put(BufferedNode::of_text(std::string(decoded))); }
  void begin_array() override { open_.push_back(Open{BufferedNode::seq({}), {}}); }
  void end_array() override { close(); }
  void begin_object() override { open_.push_back(Open{BufferedNode::map({}), {}}); }
  void key(std::string_view decoded) override { open_.back().key = BufferedNode::of_text(std::string(decoded)); }
  void end_object() override { close(); }

 private:
  struct Open {
    BufferedNode container;
    BufferedNode key;  // the key of the member being read, in an object
  };

  // With no container open, the node is the whole value. In an object the key left by the last
  // key() call is moved into the entry, so every member needs its key() before its value.
  void put(BufferedNode node) {
    if (open_.empty()) {
      result_ = std::move(node);
      return;
    }
    Open& open = open_.back();
    if (open.container.kind == BufferedNode::Kind::Seq) {
      open.container.items.push_back(std::move(node));
    } else {
      open.container.entries.emplace_back(std::move(open.key), std::move(node));
    }
  }

  // The container is moved out before pop_back destroys its stack entry. After the pop, put() sees
  // the parent on top, or an empty stack when the outermost container has ended.
  void close() {
    BufferedNode done = std::move(open_.back().container);
    open_.pop_back();
    put(std::move(done));
  }

  std::vector<Open> open_;
  BufferedNode result_;
};

}  // namespace

JsonTextResult<BufferedNode> read_buffered_value(JsonTextReader& reader) {
  BufferedBuilder builder;
  // On failure the builder goes away with its half-filled containers, so the caller gets the error
  // alone.
  if (JsonTextStatus read = reader.read_value(builder); !read) return std::move(read).error();
  return builder.take();
}

}  // namespace tolvane::openapi::json_text

// Builds JSON values from the parts that the cursor reads.
#include "openapi/json_text/raw_value.h"

#include <string>
#include <utility>
#include <vector>

namespace tolvane::openapi::json_text {

namespace {

// Each value is built in its place: the result, the end of the open array or the open object's member, so
// that no container is moved once it is open. An open container's place stays put: its parent takes no other
// member until it is closed.
class ValueBuilder final : public JsonValueSink {
 public:
  ValueBuilder(const JsonTextReader& reader, const NumberValue* number_value)
      : reader_(reader), number_value_(number_value) {}

  json::Value take() { return std::move(result_); }
  const RawReadNotes& notes() const { return notes_; }

  void null_value() override { place() = json::Value::null(); }
  void boolean(bool value) override { place() = json::Value::boolean(value); }
  void number(const JsonNumber& number) override {
    json::Value value = number_value(number);
    place() = number_value_ == nullptr ? std::move(value) : (*number_value_)(written_number(), std::move(value));
  }
  void text(std::string_view decoded) override { place() = json::Value::text(std::string(decoded)); }
  void begin_array() override { open(json::Value::array({})); }
  void end_array() override { close(); }
  void begin_object() override { open(json::Value::object({})); }
  void key(std::string_view decoded) override {
    key_.assign(decoded);
    notes_.extension_key = notes_.extension_key || decoded.starts_with("x-");
  }
  void end_object() override { close(); }

 private:
  static json::Value number_value(const JsonNumber& number) {
    switch (number.kind()) {
      case JsonNumber::Kind::kUnsigned:
        return json::Value::unsigned_integer(number.as_unsigned());
      case JsonNumber::Kind::kSigned:
        return json::Value::signed_integer(number.as_signed());
      case JsonNumber::Kind::kFloat:
        return json::Value::floating(number.as_float());
    }
    return {};
  }

  // The number just read, as written: the run of number characters that ends at the read position (the byte
  // before a number is never one of them).
  std::string_view written_number() const {
    const std::string_view text = reader_.text();
    const std::size_t end = reader_.position();
    std::size_t begin = end;
    while (begin > 0 && std::string_view("0123456789+-.eE").find(text[begin - 1]) != std::string_view::npos) --begin;
    return text.substr(begin, end - begin);
  }

  // The place of the value that starts now. A repeated key keeps its first place and takes the later value.
  json::Value& place() {
    ++notes_.values;
    if (open_.empty()) return result_;
    json::Value& container = *open_.back();
    if (container.is_array()) return container.as_array().emplace_back();
    json::Object& members = container.as_object();
    // An object of two members most often has more: room for four spares two moves of what it holds, at a
    // little more memory only for objects of just two.
    if (members.size() == 1) members.reserve(4);
    const auto [member, added] = members.try_emplace(std::move(key_));
    if (!added && open_.size() == 1) notes_.outermost_key_repeated = true;
    return member->second;
  }

  void open(json::Value container) {
    json::Value& at = place();
    at = std::move(container);
    open_.push_back(&at);
  }

  // A finished array or object keeps no room beyond its members: grown by doubling, a document's raw tree
  // would hold about a third more than its values.
  void close() {
    json::Value& done = *open_.back();
    if (done.is_array()) {
      done.as_array().shrink_to_fit();
    } else {
      done.as_object().shrink_to_fit();
    }
    open_.pop_back();
  }

  const JsonTextReader& reader_;
  const NumberValue* number_value_;
  std::vector<json::Value*> open_;
  std::string key_;  // the key of the member being read, in an object
  json::Value result_;
  RawReadNotes notes_;
};

}  // namespace

namespace {

JsonTextResult<json::Value> read_with(JsonTextReader& reader, const NumberValue* number_value,
                                      RawReadNotes* notes = nullptr) {
  ValueBuilder builder(reader, number_value);
  if (JsonTextStatus read = reader.read_value(builder); !read) return std::move(read).error();
  if (notes != nullptr) *notes = builder.notes();
  return builder.take();
}

}  // namespace

JsonTextResult<json::Value> read_raw_value(JsonTextReader& reader) { return read_with(reader, nullptr); }

JsonTextResult<json::Value> read_raw_value(JsonTextReader& reader, const NumberValue& number_value) {
  return read_with(reader, &number_value);
}

JsonTextResult<json::Value> read_raw_value(JsonTextReader& reader, const NumberValue& number_value,
                                           RawReadNotes& notes) {
  return read_with(reader, &number_value, &notes);
}

JsonTextResult<std::optional<json::Value>> read_optional_raw_value(JsonTextReader& reader) {
  auto was_null = reader.read_null();
  if (!was_null) return std::move(was_null).error();
  if (*was_null) return std::optional<json::Value>();
  auto value = read_raw_value(reader);
  if (!value) return std::move(value).error();
  return std::optional<json::Value>(std::move(*value));
}

}  // namespace tolvane::openapi::json_text

// Builds JSON values from the parts that the cursor reads.
#include "openapi/json_text/raw_value.h"

#include <string>
#include <utility>
#include <vector>

namespace tolvane::openapi::json_text {

namespace {

class ValueBuilder final : public JsonValueSink {
 public:
  ValueBuilder(const JsonTextReader& reader, const NumberValue* number_value)
      : reader_(reader), number_value_(number_value) {}

  json::Value take() { return std::move(result_); }

  void null_value() override { put(json::Value::null()); }
  void boolean(bool value) override { put(json::Value::boolean(value)); }
  void number(const JsonNumber& number) override {
    json::Value value = number_value(number);
    put(number_value_ == nullptr ? std::move(value) : (*number_value_)(written_number(), std::move(value)));
  }
  void text(std::string_view decoded) override { put(json::Value::text(std::string(decoded))); }
  void begin_array() override { open_.emplace_back().container = json::Value::array({}); }
  void end_array() override { close(); }
  void begin_object() override { open_.emplace_back().container = json::Value::object({}); }
  void key(std::string_view decoded) override { open_.back().key.assign(decoded); }
  void end_object() override { close(); }

 private:
  struct Open {
    json::Value container;
    std::string key;  // the key of the member being read, in an object
  };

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

  void put(json::Value value) {
    if (open_.empty()) {
      result_ = std::move(value);
      return;
    }
    Open& open = open_.back();
    if (open.container.is_array()) {
      open.container.as_array().push_back(std::move(value));
    } else {
      open.container.as_object().insert_or_assign(std::move(open.key), std::move(value));
    }
  }

  // A finished array or object keeps no room beyond its members: grown by doubling, a document's raw tree
  // would hold about a third more than its values.
  void close() {
    json::Value done = std::move(open_.back().container);
    if (done.is_array()) {
      done.as_array().shrink_to_fit();
    } else {
      done.as_object().shrink_to_fit();
    }
    open_.pop_back();
    put(std::move(done));
  }

  const JsonTextReader& reader_;
  const NumberValue* number_value_;
  std::vector<Open> open_;
  json::Value result_;
};

}  // namespace

namespace {

JsonTextResult<json::Value> read_with(JsonTextReader& reader, const NumberValue* number_value) {
  ValueBuilder builder(reader, number_value);
  if (JsonTextStatus read = reader.read_value(builder); !read) return std::move(read).error();
  return builder.take();
}

}  // namespace

JsonTextResult<json::Value> read_raw_value(JsonTextReader& reader) { return read_with(reader, nullptr); }

JsonTextResult<json::Value> read_raw_value(JsonTextReader& reader, const NumberValue& number_value) {
  return read_with(reader, &number_value);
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

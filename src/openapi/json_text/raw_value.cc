// Builds JSON values from the parts that the cursor reads.
#include "openapi/json_text/raw_value.h"

#include <string>
#include <utility>
#include <vector>

namespace tolvane::openapi::json_text {

namespace {

class ValueBuilder final : public JsonValueSink {
 public:
  json::Value take() { return std::move(result_); }

  void null_value() override { put(json::Value::null()); }
  void boolean(bool value) override { put(json::Value::boolean(value)); }
  void number(const JsonNumber& number) override {
    switch (number.kind()) {
      case JsonNumber::Kind::kUnsigned:
        put(json::Value::unsigned_integer(number.as_unsigned()));
        return;
      case JsonNumber::Kind::kSigned:
        put(json::Value::signed_integer(number.as_signed()));
        return;
      case JsonNumber::Kind::kFloat:
        put(json::Value::floating(number.as_float()));
        return;
    }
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

  void close() {
    json::Value done = std::move(open_.back().container);
    open_.pop_back();
    put(std::move(done));
  }

  std::vector<Open> open_;
  json::Value result_;
};

}  // namespace

JsonTextResult<json::Value> read_raw_value(JsonTextReader& reader) {
  ValueBuilder builder;
  if (JsonTextStatus read = reader.read_value(builder); !read) return std::move(read).error();
  return builder.take();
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

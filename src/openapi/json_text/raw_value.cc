// Builds JSON values from the parts that the cursor reads.
#include "openapi/json_text/raw_value.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "json/gathering_rooms.h"

namespace tolvane::openapi::json_text {

namespace {

// Each value is built in its place: the result, or a slot of the open array or object that holds it. The members
// of an open container gather in the room of its depth (json/gathering_rooms.h); on close they move into a
// container of just their size, which is then moved into its slot. A container grown in its place would be
// reallocated at each doubling and once more to drop the spare room, and those short-lived buffers are most of
// what a tree's reading allocates.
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
  void text(std::string_view decoded) override { place().set_text(decoded); }
  void begin_array() override { open(json::ValueKind::Array); }
  void end_array() override { close(); }
  void begin_object() override { open(json::ValueKind::Object); }
  void key(std::string_view decoded) override {
    key_.assign(decoded);
    notes_.extension_key = notes_.extension_key || decoded.starts_with("x-");
  }
  void end_object() override { close(); }

 private:
  // An open container: its kind, and the slot its value goes to once closed.
  struct Open {
    json::ValueKind kind;
    json::Value* slot;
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

  // The place of the value that starts now. A repeated key keeps its first place and takes the later value.
  // The slot stays put while the value is read: its room takes no other member until the value is done.
  json::Value& place() {
    ++notes_.values;
    if (open_.empty()) return result_;
    if (open_.back().kind == json::ValueKind::Array) return arrays_.innermost().emplace_back();
    json::Object& members = objects_.innermost();
    const auto [member, added] = members.try_emplace(std::move(key_));
    if (!added && open_.size() == 1) notes_.outermost_key_repeated = true;
    return member->second;
  }

  void open(json::ValueKind kind) {
    json::Value& slot = place();
    if (kind == json::ValueKind::Array) {
      arrays_.open();
    } else {
      objects_.open();
    }
    open_.push_back({kind, &slot});
  }

  void close() {
    const Open done = open_.back();
    open_.pop_back();
    if (done.kind == json::ValueKind::Array) {
      done.slot->set_array(arrays_.close());
    } else {
      done.slot->set_object(objects_.close());
    }
  }

  const JsonTextReader& reader_;
  const NumberValue* number_value_;
  std::vector<Open> open_;
  // The rooms of the open arrays and objects.
  json::GatheringRooms<json::Array> arrays_;
  json::GatheringRooms<json::Object> objects_;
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

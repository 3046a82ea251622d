// Reading a whole JSON document into a raw value with the members of its largest objects read beside each other.
#include "openapi/json_text/raw_document_apart.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/parallel_for.h"
#include "platform/stack_size.h"

namespace tolvane::openapi::json_text {

namespace {

// Fewer members than this on one thread are not worth a thread of their own.
constexpr std::size_t kMembersPerThread = 64;

// A member whose value is read apart: where the value stands in the text, the nesting it has left, and the
// place in its object that the value takes.
struct ApartValue {
  std::size_t object = 0;  // in Reading::objects_
  std::size_t index = 0;
  std::size_t start = 0;
  std::size_t end = 0;
  std::uint8_t depth = 0;
};

class Reading {
 public:
  Reading(JsonTextReader& reader, std::span<const ObjectPlace> apart, const NumberValue& number_value)
      : reader_(reader), apart_(apart), number_value_(number_value) {}

  std::optional<json::Value> read(RawReadNotes& notes) {
    if (reader_.peek() != '{') return std::nullopt;
    std::vector<std::string_view> place;
    std::optional<json::Value> document = object(place);
    if (!document || !read_apart_values(*document)) return std::nullopt;
    notes = notes_;
    return document;
  }

 private:
  enum class Role { Whole, Leading, Apart };

  Role role(const std::vector<std::string_view>& place) const {
    Role found = Role::Whole;
    for (const ObjectPlace& apart : apart_) {
      if (place.size() > apart.size() || !std::equal(place.begin(), place.end(), apart.begin())) continue;
      if (place.size() == apart.size()) return Role::Apart;
      found = Role::Leading;
    }
    return found;
  }

  // A value read whole on this cursor.
  std::optional<json::Value> whole() {
    RawReadNotes read_notes;
    JsonTextResult<json::Value> value = read_raw_value(reader_, number_value_, read_notes);
    if (!value) return std::nullopt;
    add(read_notes);
    return std::move(value).value();
  }

  void add(const RawReadNotes& read_notes) {
    notes_.extension_key = notes_.extension_key || read_notes.extension_key;
    notes_.values += read_notes.values;
  }

  // The object at the cursor, at `place`; its members' values are read as their places ask.
  std::optional<json::Value> object(std::vector<std::string_view>& place) {
    const bool apart = role(place) == Role::Apart;
    // Read apart, the object is kept here until its members' values are in their places.
    std::size_t apart_object = objects_.size();
    if (apart) objects_.emplace_back();
    if (!reader_.begin_object()) return std::nullopt;
    ++notes_.values;
    json::Object members;
    ContainerProgress progress;
    for (;;) {
      JsonTextResult<std::optional<std::string_view>> key = reader_.next_key(progress);
      if (!key) return std::nullopt;
      if (!key->has_value()) break;
      std::string name(**key);
      notes_.extension_key = notes_.extension_key || name.starts_with("x-");
      if (!reader_.expect_colon()) return std::nullopt;
      if (apart) {
        const std::size_t start = reader_.position();
        const std::uint8_t depth = reader_.remaining_depth();
        reader_.pass_value();
        // A repeated key keeps its first place and takes the later value.
        const auto [member, added] = members.try_emplace(std::move(name));
        const auto index = static_cast<std::size_t>(member - members.begin());
        values_.push_back(ApartValue{apart_object, index, start, reader_.position(), depth});
        continue;
      }
      // Only the outermost objects and those leading to the apart ones are read here: a key of theirs written
      // twice is left to a read in one pass.
      if (members.get(name) != nullptr) return std::nullopt;
      place.push_back(name);
      std::optional<json::Value> value =
          role(place) != Role::Whole && reader_.peek() == '{' ? object(place) : whole();
      place.pop_back();
      if (!value) return std::nullopt;
      members.try_emplace(std::move(name)).first->second = std::move(*value);
    }
    if (!reader_.end_object(JsonTextStatus())) return std::nullopt;
    if (!apart) return json::Value::object(std::move(members));
    objects_[apart_object] = std::move(members);
    return json::Value::object(json::Object());
  }

  // Reads the values kept apart, then puts each object read apart in its place.
  bool read_apart_values(json::Value& document) {
    std::vector<json::Value> read(values_.size());
    std::vector<RawReadNotes> read_notes(values_.size());
    std::vector<char> done(values_.size(), 0);
    platform::parallel_for(
        values_.size(),
        [&](std::size_t i) {
          const ApartValue& at = values_[i];
          JsonTextReader cursor(reader_.text(), at.start, at.depth);
          JsonTextResult<json::Value> value = read_raw_value(cursor, number_value_, read_notes[i]);
          // Read where it was passed: the keys and separators read around it make the object's text well formed.
          if (!value || cursor.position() != at.end) return;
          read[i] = std::move(value).value();
          done[i] = 1;
        },
        kMembersPerThread, 0, platform::kDeepStackBytes);
    if (std::find(done.begin(), done.end(), 0) != done.end()) return false;
    for (std::size_t i = 0; i < values_.size(); ++i) {
      add(read_notes[i]);
      objects_[values_[i].object].entry(values_[i].index).second = std::move(read[i]);
    }
    std::size_t next = 0;
    place_objects(document, next);
    return true;
  }

  // The objects read apart, in the order they were met, into the empty objects left in their places.
  void place_objects(json::Value& value, std::size_t& next) {
    // Walks only what leads to them: the same places as when they were read.
    std::vector<std::string_view> place;
    place_objects_at(value, place, next);
  }

  void place_objects_at(json::Value& value, std::vector<std::string_view>& place, std::size_t& next) {
    if (!value.is_object()) return;
    if (role(place) == Role::Apart) {
      value.set_object(std::move(objects_[next++]));
      return;
    }
    for (auto& [key, member] : value.as_object()) {
      place.push_back(key);
      if (role(place) != Role::Whole) place_objects_at(member, place, next);
      place.pop_back();
    }
  }

  JsonTextReader& reader_;
  std::span<const ObjectPlace> apart_;
  const NumberValue& number_value_;
  RawReadNotes notes_;
  std::vector<json::Object> objects_;
  std::vector<ApartValue> values_;
};

}  // namespace

std::optional<json::Value> read_raw_document_apart(JsonTextReader& reader, std::span<const ObjectPlace> apart,
                                                   const NumberValue& number_value, RawReadNotes& notes) {
  return Reading(reader, apart, number_value).read(notes);
}

}  // namespace tolvane::openapi::json_text

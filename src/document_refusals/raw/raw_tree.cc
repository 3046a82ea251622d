// Helpers of the refusals that walk the raw document tree: local references, ignore marks, declared names and
// the property names of request bodies.
#include "document_refusals/raw/raw_tree.h"

#include "json/json_pointer.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::document_refusals {

namespace {

const json::Value* member(const json::Value& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  const json::Object& object = value.as_object();
  auto it = object.find(key);
  return it == object.end() ? nullptr : &it->second;
}

const std::string* text_member(const json::Value& value, std::string_view key) {
  const json::Value* found = member(value, key);
  return found != nullptr && found->is_text() ? &found->as_text() : nullptr;
}

bool is_true(const json::Value* value) { return value != nullptr && value->is_bool() && value->as_bool(); }

std::string trim_white_space(std::string_view text) {
  std::u32string code_points = platform::decode_utf8(text);
  std::size_t begin = 0;
  std::size_t end = code_points.size();
  while (begin < end && platform::is_white_space(code_points[begin])) ++begin;
  while (end > begin && platform::is_white_space(code_points[end - 1])) --end;
  return platform::encode_utf8(std::u32string_view(code_points).substr(begin, end - begin));
}

// An ignore flag as an optional boolean: absent or null gives none; any other non-boolean is unreadable.
bool read_flag(const json::Value& value, std::string_view key, std::optional<bool>& out) {
  const json::Value* flag = member(value, key);
  if (flag == nullptr || flag->is_null()) return true;
  if (!flag->is_bool()) return false;
  out = flag->as_bool();
  return true;
}

}  // namespace

const json::Value& follow_json_ref(const json::Value& tree, const json::Value& value) {
  const json::Value* current = &value;
  std::set<std::string> followed;
  while (true) {
    const std::string* reference = text_member(*current, "$ref");
    if (reference == nullptr || reference->size() < 2 || !reference->starts_with("#/")) break;
    if (!followed.insert(*reference).second) break;
    const json::Value* target = json::follow_local_reference(tree, *reference);
    if (target == nullptr || target->is_null()) break;
    current = target;
  }
  return *current;
}

bool is_marked_ignored(const json::Value& value) {
  if (!value.is_object()) return false;
  const json::Object& object = value.as_object();
  // Most objects have neither member: one look at each key of a small map (which a search scans anyway)
  // tells so without two searches.
  if (constexpr std::size_t kSmall = 12; object.size() < kSmall) {
    bool either = false;
    for (const auto& [key, member_value] : object) {
      either = either || ((key.size() == 16 || key.size() == 13) && key.starts_with("x-"));
    }
    if (!either) return false;
  }
  std::optional<bool> tolvane;
  std::optional<bool> vorn;
  if (!read_flag(value, "x-tolvane-ignore", tolvane) || !read_flag(value, "x-vorn-ignore", vorn)) return false;
  if (tolvane) return *tolvane;
  return vorn.value_or(false);
}

std::optional<std::string> declared_property_name(const json::Value& value) {
  if (!value.is_object()) return std::nullopt;
  const std::string* property = text_member(value, "x-tolvane-property-name");
  if (property == nullptr) property = text_member(value, "x-vorn-property-name");
  if (property != nullptr) {
    std::string trimmed = trim_white_space(*property);
    if (!trimmed.empty()) return trimmed;
  }
  const std::string* parameter = text_member(value, "x-tolvane-parameter-name");
  if (parameter == nullptr) parameter = text_member(value, "x-vorn-parameter-name");
  if (parameter != nullptr) return *parameter;
  return std::nullopt;
}

void collect_body_property_names(const json::Value& tree, const json::Value& schema, std::set<std::string>& seen,
                                 std::vector<BodyPropertyName>& out, bool skip_read_only) {
  if (const std::string* reference = text_member(schema, "$ref")) {
    if (!seen.insert(*reference).second) return;
  }
  const json::Value& target = follow_json_ref(tree, schema);
  // Only the two ignore keys are read from the schema's extensions here.
  if (is_marked_ignored(target)) return;
  if (const json::Value* properties = member(target, "properties"); properties != nullptr && properties->is_object()) {
    for (const auto& [key, property] : properties->as_object()) {
      if (skip_read_only && is_true(member(follow_json_ref(tree, property), "readOnly"))) continue;
      out.push_back({key, declared_property_name(property).value_or(key)});
    }
  }
  if (const json::Value* all_of = member(target, "allOf"); all_of != nullptr && all_of->is_array()) {
    for (const json::Value& part : all_of->as_array()) {
      collect_body_property_names(tree, part, seen, out, skip_read_only);
    }
  }
}

bool may_name_inline_types(const SchemaMembers& members) {
  if (members.properties != nullptr) return true;
  // A union or allOf names something only through a member that does: a nullable reference, the commonest
  // union, names nothing.
  for (const json::Value* list : {members.one_of, members.any_of, members.all_of}) {
    if (list == nullptr) continue;
    if (!list->is_array()) return true;
    for (const json::Value& item : list->as_array()) {
      if (may_name_inline_types(item)) return true;
    }
  }
  return false;
}

bool may_name_inline_types(const json::Value& schema) {
  return schema.is_object() && may_name_inline_types(SchemaMembers(schema.as_object()));
}

}  // namespace tolvane::document_refusals

// The request-property-name-collision refusal of the fallback after a failed typed load: two properties of
// one request body that declare the same name.
#include "name_refusals/request_property_collision.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/text_display.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/shared/refusal_messages.h"

namespace tolvane::name_refusals {

using document_refusals::NameRefusal;
using document_refusals::RefusalFinding;
using document_refusals::Refused;

namespace {

using document_refusals::BodyPropertyName;
using document_refusals::collect_body_property_names;
using document_refusals::follow_json_ref;

// Answers null both for a value that is not an object and, as the callers rely on, for an absent
// key, so lookups in raw JSON need no type check first. It takes a reference, so a caller must
// test each result before looking further into it.
const json::Value* member(const json::Value& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  return value.as_object().get(std::string(key));
}

bool has_text_ref(const json::Value& value) {
  const json::Value* reference = member(value, "$ref");
  return reference != nullptr && reference->is_text();
}

// Only a boolean true counts; an absent flag, or one written as text, leaves the property
// writable.
bool is_read_only(const json::Value& schema) {
  const json::Value* flag = member(schema, "readOnly");
  return flag != nullptr && flag->is_bool() && flag->as_bool();
}

// Touches only the bytes A to Z, whatever the locale: POST becomes post, the form in which the
// operation is looked up.
std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The fix is appended directly to the sentence, so its text has to bring its own leading comma.
Refused collision(std::string_view method, std::string_view path_key, std::string_view name,
                  std::string_view fix = kComposedBodyCollisionFix) {
  std::string message(method);
  message.append(" ").append(path_key).append(" body property ");
  message += base::quoted_form(name);
  message += " collides with another request property";
  message += fix;
  return RefusalFinding(NameRefusal::kRequestPropertyNameCollision, message);
}

// Where the body schema's own properties are: the component a local reference names, else the body's schema.
std::string own_properties_place(const json::Value& schema) {
  const json::Value* reference = member(schema, "$ref");
  constexpr std::string_view kPrefix = "#/components/schemas/";
  if (reference != nullptr && reference->is_text() && reference->as_text().starts_with(kPrefix)) {
    // Drops the leading "#/", so "#/components/schemas/Pet" is named as "components/schemas/Pet".
    return reference->as_text().substr(2);
  }
  return "the request body's schema";
}

// Works in two passes, both of which need an allOf part that is a reference. The first looks for a
// repeated declared name among all the gathered properties, leaving out read-only ones; the second
// sets the schema's direct properties against those of the referenced parts, read-only ones
// included, and so can find clashes the first passed over.
Refused check_schema(const json::Value& tree, const json::Value& schema,
                     std::string_view method, std::string_view path_key) {
  const json::Value& followed = follow_json_ref(tree, schema);
  const json::Value* all_of = member(followed, "allOf");
  std::vector<const json::Value*> referenced_parts;
  if (all_of != nullptr && all_of->is_array()) {
    for (const json::Value& part : all_of->as_array()) {
      if (part.is_object() && has_text_ref(part)) referenced_parts.push_back(&part);
    }
  }

  if (!referenced_parts.empty()) {
    std::vector<BodyPropertyName> gathered;
    std::set<std::string> seen;
    collect_body_property_names(tree, schema, seen, gathered, /*skip_read_only=*/true);
    std::map<std::string, std::string> key_by_declared;
    const json::Value* own = member(followed, "properties");
    for (const BodyPropertyName& property : gathered) {
      // The first key to declare a name keeps the entry. If "petName" declares "name" and a
      // property "name" follows, the insertion fails and the earlier key is "petName"; the keys
      // differ, so the general fix applies.
      const auto [earlier, added] = key_by_declared.try_emplace(property.declared, property.key);
      if (added) continue;
      // One key met twice, with the schema's own properties holding it, cannot be told apart by
      // renaming, so the fix must ask for a removal instead.
      const bool own_again = earlier->second == property.key && own != nullptr && member(*own, property.key);
      if (!own_again) return collision(method, path_key, property.declared);
      // Takes the schema as written, because the followed one no longer carries the reference that
      // names the component.
      return collision(method, path_key, property.declared,
                       same_key_body_collision_fix(own_properties_place(schema)));
    }
  }

  std::vector<BodyPropertyName> direct;
  const json::Value* properties = member(followed, "properties");
  if (properties != nullptr && properties->is_object()) {
    for (const auto& [key, property] : properties->as_object()) {
      // The flag is looked for behind the property's reference, while the declared name below is
      // asked of the property as written and falls back to its key.
      if (is_read_only(follow_json_ref(tree, property))) continue;
      direct.push_back({key, document_refusals::declared_property_name(property).value_or(key)});
    }
  }
  std::vector<BodyPropertyName> inherited;
  for (const json::Value* part : referenced_parts) {
    // A fresh set for each part keeps what one part visited from affecting the next.
    std::set<std::string> seen;
    collect_body_property_names(tree, *part, seen, inherited, /*skip_read_only=*/false);
  }
  for (const BodyPropertyName& own : direct) {
    for (const BodyPropertyName& property : inherited) {
      if (property.declared != own.declared) continue;
      // Different keys can be separated by renaming one; an equal key needs the other fix.
      if (property.key != own.key) return collision(method, path_key, own.declared);
      return collision(method, path_key, own.declared, same_key_body_collision_fix(own_properties_place(schema)));
    }
  }
  return std::nullopt;
}

}  // namespace

std::string same_key_body_collision_fix(std::string_view place) {
  return ", the one of that key in the body's allOf parts, which would give the method that argument twice (a "
         "declared name renames both); declare it once: remove it from the `properties` of " +
         std::string(place);
}

Refused check_request_property_collision(const json::Value& tree, std::string_view path_key,
                                         std::string_view method) {
  const json::Value* paths = member(tree, "paths");
  const json::Value* item = paths != nullptr ? member(*paths, path_key) : nullptr;
  // The method stays in upper case for the message and is lowered only for this lookup.
  const json::Value* operation = item != nullptr ? member(*item, lower_ascii(method)) : nullptr;
  const json::Value* body = operation != nullptr ? member(*operation, "requestBody") : nullptr;
  if (body == nullptr) return std::nullopt;
  const json::Value* content = member(follow_json_ref(tree, *body), "content");
  if (content == nullptr || !content->is_object()) return std::nullopt;
  for (const auto& [media_type, entry] : content->as_object()) {
    const json::Value* schema = member(entry, "schema");
    // A media type without a schema is passed over, and the remaining ones are still examined.
    if (schema == nullptr) continue;
    TOLVANE_RETURN_REFUSAL(check_schema(tree, *schema, method, path_key));
  }
  return std::nullopt;
}

}  // namespace tolvane::name_refusals

// The unresolved schema reference check of required properties.
#include "document_refusals/schema_reference_check.h"

#include <utility>
#include <vector>

#include "document_refusals/dangling_reference_screen.h"
#include "document_refusals/raw_tree.h"
#include "document_refusals/raw_values.h"
#include "document_refusals/refusal_messages.h"
#include "json/json_pointer.h"

namespace tolvane::document_refusals {

// The walk keeps its own stack, and its locations as a tree of pieces: a followed reference keeps the location,
// so along a long reference chain the location texts would grow with the chain. A text is built only for a
// refusal.
base::Status check_schema_references(const json::Value& node, SchemaCheckContext& context,
                                     const std::string& location, bool required, std::set<std::string>& followed) {
  struct Piece {
    std::size_t parent;
    std::string text;
  };
  constexpr std::size_t kRoot = static_cast<std::size_t>(-1);
  std::vector<Piece> pieces;
  // Climbs from the piece to the root, so the parts come out last first and are appended in
  // reverse after the caller's `location`. With "/properties/pet" under kRoot and "/items" under
  // that piece, the text is `location` followed by "/properties/pet/items".
  auto location_text = [&](std::size_t piece) {
    std::vector<const std::string*> parts;
    for (; piece != kRoot; piece = pieces[piece].parent) parts.push_back(&pieces[piece].text);
    std::string text = location;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) text += **it;
    return text;
  };
  auto add_piece = [&](std::size_t parent, std::string text) {
    pieces.push_back({parent, std::move(text)});
    return pieces.size() - 1;
  };
  // Asked before any task is made: when the screen rules a refusal out, the check ends here and
  // `followed` stays as the caller passed it.
  if (!context.dangling_references.may_refuse(node, required)) return {};
  struct Task {
    const json::Value* node;
    std::size_t location;
    bool required;
  };
  std::vector<Task> tasks;
  tasks.push_back({&node, kRoot, required});
  std::vector<Task> children;
  while (!tasks.empty()) {
    // Copied, because pop_back destroys the element and later pushes may move the rest of the
    // stack.
    const Task task = tasks.back();
    tasks.pop_back();
    const json::Value& current = *task.node;
    if (is_marked_ignored(current) || !current.is_object()) continue;
    // A text "$ref" decides the whole node: every path through this branch leaves the iteration,
    // so keywords beside the reference are not walked.
    if (const std::string* reference = text_member(current, "$ref")) {
      if (!reference->starts_with('#')) continue;
      const json::Value* target = json::follow_local_reference(context.document, *reference);
      // Must come before `followed` is consulted. A reference met first under "items" and again as
      // a required property is walked once, but the second meeting can still be refused here.
      if (task.required && is_refused_schema_reference(target, *reference)) {
        return document_refusal(context.spec_path, context.strict, DocumentRefusal::kUnresolvedSchemaReference,
                                location_text(task.location) + " reference " + *reference);
      }
      if (is_definitions_reference(*reference)) continue;
      // The insertion runs first and records even a reference without a target. It ends cycles of
      // references, and since the set is the caller's, a reference followed in an earlier call
      // with the same set is not followed again.
      if (!followed.insert(*reference).second || target == nullptr) continue;
      // The target takes over the place and the required flag, so a chain of references that
      // breaks further on is still refused at the property that began it.
      tasks.push_back({target, task.location, task.required});
      continue;
    }
    children.clear();
    if (const json::Object* properties = object_member(current, "properties")) {
      for (const auto& [name, property] : *properties) {
        // The flag is decided anew by the "required" list of the object that holds the property;
        // it is not inherited from the task.
        children.push_back(
            {&property, add_piece(task.location, "/properties/" + name), lists_as_required(current, name)});
      }
    }
    for (const std::string_view keyword : {"items", "additionalProperties"}) {
      if (const json::Value* child = member(current, keyword)) {
        children.push_back({child, add_piece(task.location, "/" + std::string(keyword)), false});
      }
    }
    if (const json::Array* all_of = array_member(current, "allOf")) {
      for (std::size_t i = 0; i < all_of->size(); ++i) {
        children.push_back({&(*all_of)[i], add_piece(task.location, "/allOf/" + std::to_string(i)), false});
      }
    }
    for (const std::string_view keyword : {"oneOf", "anyOf"}) {
      const json::Array* members = array_member(current, keyword);
      // Only the first alternative is walked, and front() needs a list that is not empty.
      if (members == nullptr || members->empty()) continue;
      children.push_back({&members->front(), add_piece(task.location, "/" + std::string(keyword) + "/0"), false});
    }
    // Pushed backwards so that they pop in the order gathered: the first child and everything
    // beneath it are finished before the second, which settles which refusal is found first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) tasks.push_back(std::move(*it));
  }
  return {};
}

}  // namespace tolvane::document_refusals

// The screen before the required-reference walks.
#include "document_refusals/raw/dangling_reference_screen.h"

#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/raw_values.h"
#include "document_refusals/raw/schema_members.h"
#include "json/json_pointer.h"
#include "openapi/query/reference_text.h"

namespace tolvane::document_refusals {

namespace {

// Tells cheaply whether a schema can lead to a component schema reference that would be refused.
// One pass over a schema notes the refused references in it and the references to follow further;
// the closure runs the same pass on the targets of those. The tests on a reference's text are
// shared by both steps and need only its spelling and whether it resolves.
bool names_its_members(std::string_view piece) {
  return piece == "allOf" || piece == "oneOf" || piece == "anyOf" || piece == "properties" ||
         piece == "prefixItems" || piece == "dependentSchemas" || piece == "patternProperties";
}

}  // namespace

// The reference must begin with the component schemas prefix, since `substr` throws on a shorter
// text; the callers here test `starts_with` first.
bool passes_through_definitions(std::string_view reference) {
  std::string_view rest = reference.substr(openapi::kComponentSchemasPrefix.size());
  bool first = true;
  bool skip_next = false;
  while (true) {
    const std::size_t slash = rest.find('/');
    const std::string_view piece = rest.substr(0, slash);
    // The first piece is the component's own name, so a component called `$defs` is not taken for
    // a section.
    if (first) {
      first = false;
    } else if (skip_next) {
      skip_next = false;
    } else if (piece == "$defs" || piece == "definitions") {
      return true;
    } else {
      // In `Pet/properties/$defs` the last piece is a property's name: `properties` sets the flag
      // and `$defs` is passed over. In `Pet/$defs/Tag` it is a section, and the answer is true.
      skip_next = names_its_members(piece);
    }
    if (slash == std::string_view::npos) return false;
    rest = rest.substr(slash + 1);
  }
}

bool is_definitions_reference(std::string_view reference) {
  return reference.starts_with(openapi::kComponentSchemasPrefix) && passes_through_definitions(reference);
}

bool is_refused_schema_reference(const json::Value* target, std::string_view reference) {
  return reference.starts_with(openapi::kComponentSchemasPrefix) &&
         (target == nullptr || passes_through_definitions(reference)) &&
         reference.find("properties") == std::string_view::npos;
}

namespace {
constexpr std::size_t kScanLimit = 16;
}  // namespace

RequiredList::RequiredList(const json::Value* required) : names_(as_array(required)) {
  // A list of 16 names is scanned and one of 17 is hashed; `contains` makes the same size test.
  // The set holds views into the document's strings, which must outlive it.
  if (names_ == nullptr || names_->size() <= kScanLimit) return;
  for (const json::Value& item : *names_) {
    if (item.is_text()) hashed_.insert(item.as_text());
  }
}

bool RequiredList::contains(std::string_view name) const {
  if (names_ == nullptr) return false;
  if (names_->size() > kScanLimit) return hashed_.contains(name);
  for (const json::Value& item : *names_) {
    if (item.is_text() && item.as_text() == name) return true;
  }
  return false;
}

DanglingReferenceScreen::DanglingReferenceScreen(const json::Value& document)
    : document_(document), closure_([this](std::string_view reference) {
        ReferenceExpansion expansion;
        if (const json::Value* target = json::follow_local_reference(document_, reference)) {
          // Collected as a reference target, a component that is itself just a refused reference
          // answers yes even where no required property leads to it.
          collect(*target, false, true, expansion);
        }
        return expansion;
      }) {}

void DanglingReferenceScreen::collect(const json::Value& node, bool required, bool reference_target,
                                      ReferenceExpansion& out) {
  if (is_marked_ignored(node) || !node.is_object()) return;
  // The screen looks at every schema of every operation: one pass over the keys finds what it reads.
  const SchemaMembers members(node.as_object());
  if (const std::string* reference = as_text(members.reference)) {
    if (!reference->starts_with('#')) return;
    const json::Value* target = json::follow_local_reference(document_, *reference);
    if (is_refused_schema_reference(target, *reference) && (required || reference_target)) out.answers_yes = true;
    // An optional property that refers to a missing component adds neither a yes nor an edge, as
    // there is no target to follow.
    if (target != nullptr && !is_definitions_reference(*reference)) out.edges.push_back({*reference, 0});
    return;
  }
  if (const json::Object* properties = as_object(members.properties)) {
    const RequiredList required_names(members.required);
    for (const auto& [name, property] : *properties) {
      collect(property, required_names.contains(name), false, out);
    }
  }
  for (const json::Value* child : {members.items, members.additional_properties}) {
    if (child != nullptr) collect(*child, false, false, out);
  }
  if (const json::Array* all_of = as_array(members.all_of)) {
    for (const json::Value& item : *all_of) collect(item, false, false, out);
  }
  for (const json::Array* list : {as_array(members.one_of), as_array(members.any_of)}) {
    if (list != nullptr && !list->empty()) collect(list->front(), false, false, out);
  }
}

bool DanglingReferenceScreen::may_refuse(const json::Value& schema, bool required) {
  ReferenceExpansion start;
  collect(schema, required, false, start);
  if (start.answers_yes) return true;
  for (const ReferenceExpansion::Edge& edge : start.edges) {
    if (closure_.reaches(edge.reference)) return true;
  }
  return false;
}

}  // namespace tolvane::document_refusals

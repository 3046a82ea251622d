// The refusals of path keys on the raw document.
#include "document_refusals/raw/path_refusals.h"

#include <string>
#include <vector>

#include "document_refusals/raw/raw_members.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/raw_walker.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/json_pointer.h"
#include "naming/ordering.h"

namespace tolvane::document_refusals {

namespace {

bool has_live_operation(const json::Value& item) {
  for (const std::string_view key : kMethodKeys) {
    const json::Value* operation = raw_member(item, key);
    if (operation != nullptr && !is_marked_ignored(*operation)) return true;
  }
  return false;
}

bool is_allowed_path_key(std::string_view key) {
  return key.starts_with('/') || (key.size() >= 2 && key.starts_with("x-"));
}

// A parameter given as a local reference stands for its target, one step only.
const json::Value& parameter_target(const json::Value& tree, const json::Value& parameter) {
  const std::string* reference = text_member(parameter, "$ref");
  if (reference == nullptr || !reference->starts_with('#')) return parameter;
  const json::Value* target = json::follow_local_reference(tree, *reference);
  return target != nullptr ? *target : parameter;
}

// A path item that holds no operation to write is never read, whatever its key.
class PathKeyCheck : public RawVisitor {
 public:
  RawPart parts() const override { return RawPart::PathItem; }
  Refused path_item(const json::Value& item, const RawOperationSite& site, const RawPlace& at) override {
    if (site.section != "paths" || is_allowed_path_key(site.path_key) || !has_live_operation(item)) {
      return std::nullopt;
    }
    return RefusalFinding(DocumentRefusal::kPathWithoutLeadingSlash, at.text());
  }
};

}  // namespace

Refused check_path_leading_slash(const json::Value& tree) {
  PathKeyCheck check;
  return walk_raw_document(tree, check);
}

Refused check_path_parameters_referenced(const json::Value& tree) {
  return walk_live_operations(tree, [&](const json::Value& operation, const RawOperationSite& site) -> Refused {
    std::vector<const json::Value*> parameters;
    for (const json::Array* list : {array_member(*site.item, "parameters"), array_member(operation, "parameters")}) {
      if (list == nullptr) continue;
      for (const json::Value& parameter : *list) parameters.push_back(&parameter_target(tree, parameter));
    }
    // Read once: a path of n placeholders is not searched again for each of its n parameters.
    const naming::PathPlaceholderPositions placeholders(site.path_key);
    for (const json::Value* parameter : parameters) {
      const std::string* in = text_member(*parameter, "in");
      const std::string* name = text_member(*parameter, "name");
      if (in == nullptr || *in != "path" || name == nullptr) continue;
      if (placeholders(*name)) continue;
      return RefusalFinding(DocumentRefusal::kPathParameterUnreferenced,
                            method_word(site.method) + " " + std::string(site.path_key) + " parameter " + *name);
    }
    return std::nullopt;
  });
}

}  // namespace tolvane::document_refusals

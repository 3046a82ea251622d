// The refusals of path keys on the raw document.
#include "document_refusals/raw/path_refusals.h"

#include <string>
#include <vector>

#include "document_refusals/raw/raw_operations.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/json_pointer.h"

namespace tolvane::document_refusals {

namespace {

bool has_live_operation(const json::Value& item) {
  for (const std::string_view key : kRawOperationKeys) {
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

}  // namespace

Refused check_path_leading_slash(const json::Value& tree) {
  const json::Object* paths = object_member(tree, "paths");
  if (paths == nullptr) return std::nullopt;
  for (const auto& [key, item] : *paths) {
    if (!has_live_operation(item) || is_allowed_path_key(key)) continue;
    return RefusalFinding(DocumentRefusal::kPathWithoutLeadingSlash, "paths/" + key);
  }
  return std::nullopt;
}

Refused check_path_parameters_referenced(const json::Value& tree) {
  const json::Object* paths = object_member(tree, "paths");
  if (paths == nullptr) return std::nullopt;
  for (const auto& [key, item] : *paths) {
    if (!item.is_object()) continue;
    for (const std::string_view method : kRawOperationKeys) {
      const json::Value* operation = raw_member(item, method);
      if (operation == nullptr || is_marked_ignored(*operation)) continue;
      std::vector<const json::Value*> parameters;
      for (const json::Array* list : {array_member(item, "parameters"), array_member(*operation, "parameters")}) {
        if (list == nullptr) continue;
        for (const json::Value& parameter : *list) parameters.push_back(&parameter_target(tree, parameter));
      }
      for (const json::Value* parameter : parameters) {
        const std::string* in = text_member(*parameter, "in");
        const std::string* name = text_member(*parameter, "name");
        if (in == nullptr || *in != "path" || name == nullptr) continue;
        if (key.find("{" + *name + "}") != std::string::npos) continue;
        return RefusalFinding(DocumentRefusal::kPathParameterUnreferenced,
                              method_word(method) + " " + key + " parameter " + *name);
      }
    }
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals

#include "ir/api/error_body_reconciliation.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "ir/api/endpoint.h"
#include "ir/api/error_body_types.h"
#include "ir/api/responses.h"
#include "ir/types/type_ref.h"
#include "naming/status_codes.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/schema_shapes.h"

namespace tolvane::ir {

namespace {

constexpr std::array<std::string_view, 3> kPreferredErrorMedia = {"application/json", "application/jwt", "*/*"};

// The schema says something about the body's shape.
bool has_informative_schema(const openapi::MediaTypeDecl& entry) {
  return entry.schema && !constrains_nothing(*entry.schema);
}

// The media type an error body is read from: a preferred one with an informative schema, any with one, a
// preferred one whatever its schema, the first.
const openapi::MediaTypeDecl* error_body_media_type(const Content& content) {
  for (const std::string_view key : kPreferredErrorMedia) {
    const openapi::MediaTypeDecl* entry = content.get(key);
    if (entry != nullptr && has_informative_schema(*entry)) return entry;
  }
  for (const auto& entry : content) {
    if (has_informative_schema(entry.second)) return &entry.second;
  }
  for (const std::string_view key : kPreferredErrorMedia) {
    if (const openapi::MediaTypeDecl* entry = content.get(key)) return entry;
  }
  return content.empty() ? nullptr : &content.begin()->second;
}

struct ClassUsage {
  unsigned count = 0;
  bool all_allof_based = true;
};

// The class names that several error responses of the document map to, not all of them bodies that only
// extend one object component: a synthesized body type would stand for differently shaped responses.
std::unordered_set<std::string> shared_body_class_names(const openapi::OpenApi& document) {
  std::unordered_map<std::string, ClassUsage> usages;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      for (const auto& [status, response] : error_responses(operation->responses)) {
        const std::optional<std::string_view> class_name = naming::status_error_class_name(status);
        if (!class_name) continue;
        ClassUsage& usage = usages[std::string(*class_name)];
        ++usage.count;
        const openapi::MediaTypeDecl* entry = error_body_media_type(response->content);
        if (entry == nullptr || !entry->schema || !allof_base_type_name(document, *entry->schema)) {
          usage.all_allof_based = false;
        }
      }
    }
  }
  std::unordered_set<std::string> shared;
  for (const auto& [class_name, usage] : usages) {
    if (usage.count >= 2 && !usage.all_allof_based) shared.insert(class_name);
  }
  return shared;
}

// The class names whose endpoints give different body types, or an optional Any.
std::unordered_set<std::string> disagreeing_class_names(const std::vector<Endpoint>& endpoints) {
  const TypeRef optional_any = TypeRef::optional(TypeRef::primitive(PrimitiveKind::Any));
  std::unordered_map<std::string, const TypeRef*> first_body_types;
  std::unordered_set<std::string> disagreeing;
  for (const Endpoint& endpoint : endpoints) {
    for (const ErrorClass& error : endpoint.errors) {
      if (error.body_type == optional_any) disagreeing.insert(error.class_name);
      const auto [first, inserted] = first_body_types.try_emplace(error.class_name, &error.body_type);
      if (!inserted && !(*first->second == error.body_type)) disagreeing.insert(error.class_name);
    }
  }
  return disagreeing;
}

}  // namespace

void reconcile_error_bodies(const openapi::OpenApi& document, std::vector<Endpoint>& endpoints) {
  const std::unordered_set<std::string> shared = shared_body_class_names(document);
  const std::unordered_set<std::string> disagreeing = disagreeing_class_names(endpoints);
  for (Endpoint& endpoint : endpoints) {
    for (ErrorClass& error : endpoint.errors) {
      const std::string body_name = error.class_name + "Body";
      bool to_any = disagreeing.contains(error.class_name);
      if (!to_any && !document.components.schemas.contains(body_name)) {
        to_any = error.body_type == TypeRef::named(body_name) && shared.contains(error.class_name);
      }
      if (to_any) error.body_type = TypeRef::primitive(PrimitiveKind::Any);
    }
  }
}

}  // namespace tolvane::ir

// Whether a schema lets a payload be null, however it says so.
#include "openapi/query/null_admitting_schema.h"

#include <string>
#include <variant>
#include <vector>

namespace tolvane::openapi {

namespace {

// Far deeper than any real nesting; reached only by schemas that unfold forever.
constexpr unsigned kMaxDepth = 64;

using ReferenceAdmitsNull = std::function<bool(const Schema&)>;

bool type_says_null(const Schema& schema) {
  if (!schema.ty) return false;
  if (const std::string* single = std::get_if<std::string>(&*schema.ty)) return *single == "null";
  for (const std::string& entry : std::get<std::vector<std::string>>(*schema.ty)) {
    if (entry == "null") return true;
  }
  return false;
}

// A member that lets a value through only when it is of some type, or equal to given values.
bool rules_out_null(const Schema& schema) {
  return schema.reference || schema.ty || schema.enum_values || schema.const_value ||
         !schema.properties.values.empty() || schema.one_of || schema.any_of || schema.all_of || schema.items;
}

bool admits_null(const Schema& schema, const ReferenceAdmitsNull& reference_admits_null, unsigned depth);

bool member_admits_null(const Schema& member, const ReferenceAdmitsNull& reference_admits_null, unsigned depth) {
  if (member.reference) return reference_admits_null(member);
  return admits_null(member, reference_admits_null, depth + 1);
}

bool admits_null(const Schema& schema, const ReferenceAdmitsNull& reference_admits_null, unsigned depth) {
  if (depth > kMaxDepth) return false;
  if (schema.nullable.value_or(false) || type_says_null(schema)) return true;
  for (const Box<std::vector<Schema>>* composition : {&schema.one_of, &schema.any_of}) {
    if (!*composition) continue;
    for (const Schema& member : **composition) {
      if (member_admits_null(member, reference_admits_null, depth)) return true;
    }
  }
  if (!schema.all_of || schema.all_of->empty()) return false;
  bool said = false;
  for (const Schema& member : *schema.all_of) {
    if (member_admits_null(member, reference_admits_null, depth)) said = true;
    else if (rules_out_null(member)) return false;
  }
  return said;
}

}  // namespace

bool schema_admits_null(const Schema& schema, const ReferenceAdmitsNull& reference_admits_null) {
  return admits_null(schema, reference_admits_null, 0);
}

}  // namespace tolvane::openapi

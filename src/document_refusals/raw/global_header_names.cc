// The global header names of the schema refusals.
#include "document_refusals/raw/global_header_names.h"

#include <cstddef>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/raw_values.h"
#include "document_refusals/raw/raw_walker.h"
#include "ir/api/method_names.h"
#include "json/json_pointer.h"
#include "json/ordered_map.h"
#include "naming/ascii.h"
#include "naming/words.h"
#include "openapi/model/operation.h"
#include "openapi/read/operation_value_readers.h"

namespace tolvane::document_refusals {

namespace {

// Works out which header parameters are common enough to become client-wide. One walk over the
// live operations gathers header names from the path item and the operation, counts each once per
// operation and records a type name at its first count. After the walk, names below the
// three-quarters share or with a type name already taken by a model are dropped.
// is_global_header_name then answers for a single name from the resulting set.
struct HeaderCount {
  std::size_t count = 0;
  std::string type_name;
};

// The PascalCase name from its first "_", ASCII digit or ASCII letter on.
std::string type_name_part(std::string_view name) {
  const std::string pascal = naming::pascal_case(name);
  std::size_t start = 0;
  // When no character qualifies, start ends at the size and the result is empty.
  while (start < pascal.size()) {
    const char c = pascal[start];
    if (c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) break;
    ++start;
  }
  return pascal.substr(start);
}

// The result refers into the document or to the argument itself, so it must not outlive them. A
// reference that does not resolve yields the parameter as written.
const json::Value& resolved_parameter(const json::Value& document, const json::Value& parameter) {
  if (const std::string* reference = text_member(parameter, "$ref")) {
    if (const json::Value* target = json::follow_local_reference(document, *reference)) return *target;
  }
  return parameter;
}

}  // namespace

std::set<std::string> global_header_names(const json::Value& document, const TypeNameMap& model_types) {
  std::size_t operations = 0;
  json::OrderedMap<std::string, HeaderCount> counts;
  // Each path through the callback returns an empty Refused, so the walk's own result carries
  // nothing and is discarded.
  static_cast<void>(walk_live_operations(document, [&](const json::Value& operation, const RawOperationSite& site) {
    // Counted before the early returns, so operations without headers, or that cannot be read,
    // still lower each header's share.
    ++operations;
    std::vector<const std::string*> header_names;
    for (const json::Value* holder : {site.item, &operation}) {
      const json::Array* parameters = array_member(*holder, "parameters");
      if (parameters == nullptr) continue;
      for (const json::Value& element : *parameters) {
        const json::Value& parameter = resolved_parameter(document, element);
        if (is_marked_ignored(parameter) || !text_member_is(parameter, "in", "header")) continue;
        if (const std::string* name = text_member(parameter, "name")) header_names.push_back(name);
      }
    }
    // The typed read of the operation (which reads all its schemas) matters only for an operation with
    // header parameters: one that does not read has none counted.
    if (header_names.empty()) return Refused();
    openapi::Operation read;
    if (openapi::read_operation_from_value(operation, read).failed()) return Refused();
    const std::string request_name = ir::operation_name_stem(read, site.method, site.path_key, openapi::OwnNamingExtensions::Read) + "Request";
    std::unordered_set<std::string> seen;
    for (const std::string* name : header_names) {
      // A header declared on both the path item and the operation counts once. Names are compared
      // exactly, so "X-Id" and "x-id" are counted apart.
      if (!seen.insert(*name).second) continue;
      auto it = counts.find(*name);
      if (it != counts.end()) {
        ++it->second.count;
      } else {
        counts.insert_or_assign(*name, HeaderCount{1, request_name + type_name_part(*name)});
      }
    }
    return Refused();
  }));
  std::set<std::string> names;
  if (operations == 0) return names;
  for (const auto& [name, count] : counts) {
    // Multiplying avoids a rounded division: with 5 operations, a count of 4 gives 16 against 15
    // and is kept, while 3 gives 12 and is dropped.
    if (count.count * 4 >= operations * 3 && model_types.find(count.type_name) == model_types.end()) {
      names.insert(name);
    }
  }
  return names;
}

bool is_global_header_name(const std::set<std::string>& global_names, std::string_view name) {
  // Membership depends on letter case, as the names were counted; just the three exclusions below
  // ignore it.
  if (!global_names.contains(std::string(name))) return false;
  const std::string lower = naming::ascii_lower(name);
  return lower != "user-agent" && lower != "content-type" && lower != "authorization";
}

}  // namespace tolvane::document_refusals

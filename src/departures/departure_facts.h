// What every departure hook sees of one comparison: the two trees, the loaded document, and per-file views.
#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "openapi/model/open_api.h"

namespace tolvane::departures {

// A fact computed the first time a hook asks for it and kept for the rest of one tree comparison. Hooks
// see the facts read-only; filling a cell is the one change they make, hence the mutable value.
template <class T>
class LazyFact {
 public:
  const T& get(const std::function<T()>& compute) const {
    if (!value_) value_.emplace(compute());
    return *value_;
  }
  bool filled() const { return value_.has_value(); }

 private:
  mutable std::optional<T> value_;
};

// Files of a namespace package that tolvane writes one level below where the reference writes them.
struct EmptyNamespacePaths {
  std::set<std::string> whole_files;     // reference root files that are wholly the departure
  std::set<std::string> reference_only;  // explained files of the reference tree alone
  std::set<std::string> tolvane_only;    // explained files of tolvane's tree alone
};

// A parameter whose enum example is a member other than the first.
struct NarrowedEnumExample {
  std::string parameter_name;
  std::string enum_name;
  std::string first_value;
  std::string example_value;
  std::string first_member_name;
  std::string example_member_name;
};

// A raw client file's path and one of its methods.
using MethodKey = std::pair<std::string, std::string>;

struct ParameterDoc {
  std::string annotation;
  std::vector<std::string> description_lines;
};

// How tolvane's raw clients build their requests, read back from its tree.
struct RequestExampleFacts {
  std::set<MethodKey> binary_json_methods;
  std::map<std::string, std::set<std::string>> alias_fields;
  std::map<MethodKey, std::map<std::string, ParameterDoc>> method_parameters;
  std::set<MethodKey> json_dict_methods;
  std::map<MethodKey, std::map<std::string, std::string>> body_field_keys;  // variable -> wire key
};

// One per tree comparison, dropped when it ends. Each cell is computed by the first rule that asks.
struct DepartureFacts {
  std::optional<openapi::OpenApi> document;
  std::filesystem::path reference_root;
  std::filesystem::path tolvane_root;

  LazyFact<std::vector<NarrowedEnumExample>> narrowed_enum_examples{};
  LazyFact<std::set<std::int64_t>> document_int64_examples{};
  LazyFact<std::set<std::string>> document_string_consts{};
  LazyFact<std::set<std::string>> reference_class_names{};
  LazyFact<std::set<std::string>> tolvane_class_names{};
  LazyFact<std::set<std::string>> lifted_client_fields{};
  LazyFact<std::set<std::pair<std::string, std::string>>> constant_header_values{};
  LazyFact<std::set<std::string>> nullable_items_parameters{};
  LazyFact<std::optional<std::string>> tolvane_project_name{};
  LazyFact<std::map<std::string, std::string>> union_value_wrappers{};
  LazyFact<std::map<std::pair<std::string, std::string>, std::string>> method_return_annotations{};
  LazyFact<RequestExampleFacts> request_example_facts{};
  LazyFact<EmptyNamespacePaths> empty_namespace_paths{};
};

// One compared file pair: "/"-separated relative path, both files' lines (normalised for Python files).
struct FileView {
  const std::string& path;
  const std::vector<std::string>& reference_lines;
  const std::vector<std::string>& tolvane_lines;
  const DepartureFacts& facts;
};

}  // namespace tolvane::departures

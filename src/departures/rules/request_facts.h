// How tolvane's raw clients build their requests, read from its tree for the request-body example rules.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "departures/departure_facts.h"
#include "departures/tree_reader.h"

namespace tolvane::departures {

// A raw client file's path and one of its methods.
using MethodKey = std::pair<std::string, std::string>;

// One signature parameter of a raw-client method: its annotation and its docstring description.
struct ParameterDoc {
  std::string annotation;
  std::vector<std::string> description_lines;
};

// How tolvane's raw clients build their requests, read back from its tree.
struct RequestExampleFacts {
  std::set<MethodKey> binary_json_methods;                 // bytes `request` sent as JSON
  std::map<std::string, std::set<std::string>> alias_fields;  // alias -> fields of the model it names
  std::map<MethodKey, std::map<std::string, ParameterDoc>> method_parameters;
  std::set<MethodKey> json_dict_methods;                     // methods with an inline JSON body
  std::map<MethodKey, std::map<std::string, std::string>> body_field_keys;  // variable -> wire key
};

// Computed from tolvane's Python files; cannot fail.
RequestExampleFacts compute_request_example_facts(const std::vector<TreeFile>& files);

// The comparison's cell, computed on first use.
const RequestExampleFacts& request_example_facts(const DepartureFacts& facts);

}  // namespace tolvane::departures

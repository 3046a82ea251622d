// The environment class made from the document's servers.
#pragma once

#include <string>
#include <vector>

namespace tolvane::ir {

struct EnvironmentUrl {
  std::string name;
  std::string url;
  friend bool operator==(const EnvironmentUrl&, const EnvironmentUrl&) = default;
};

// A variable of the default server's URL.
struct UrlVariable {
  std::string name;
  std::string parameter;  // the Python parameter name
  std::string value;      // the variable's default
  friend bool operator==(const UrlVariable&, const UrlVariable&) = default;
};

struct Environments {
  std::string class_name;  // "{client class name}Environment"
  EnvironmentUrl default_environment;
  std::vector<EnvironmentUrl> other_environments;
  std::string url_template;  // the default server's url as written
  std::vector<UrlVariable> url_variables;
  std::vector<EnvironmentUrl> url_fields;  // operation-level servers: the named ones, then the unnamed ones
  // Whether the client still takes a base URL, which then stands for every URL of the environment: true when
  // every field is an unnamed server's, whose document without them had an environment of one URL.
  bool takes_base_url = false;
  friend bool operator==(const Environments&, const Environments&) = default;
};

}  // namespace tolvane::ir

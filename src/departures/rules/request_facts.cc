// Reading back from tolvane's tree which methods send bytes as JSON, which aliases name which models, what
// each raw-client method takes and how its body keys are filled.
#include "departures/rules/request_facts.h"

#include <map>
#include <memory>

#include "base/text_pieces.h"
#include "departures/line_helpers.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

// Scans the Python files of tolvane's tree line by line, without a real parser, and builds the
// facts that the request-body rules look up. Assignments and class fields from the whole tree are
// combined into a map from alias to model fields. Each raw client module is then read twice, once
// for signatures and docstrings and once for bodies, with results keyed by file path and method
// name. Three sets gathered from the bodies are finally intersected to find the methods that send
// bytes as JSON.
std::map<std::string, std::string> module_assignments(const std::vector<TreeFile>& files) {
  std::map<std::string, std::string> assignments;
  for (const TreeFile& file : files) {
    if (!file.path.ends_with(".py")) continue;
    for (const std::string& line : text_lines(file.text)) {
      std::size_t split = line.find(" = ");
      if (split == std::string::npos) continue;
      std::string name = line.substr(0, split);
      // Indented or annotated assignments fail the identifier test, which leaves plain
      // module-level ones. If several files assign the same name, the last file read wins.
      if (is_identifier(name)) assignments.insert_or_assign(name, line.substr(split + 3));
    }
  }
  return assignments;
}

// Collects annotated fields by bare class name, so classes of the same name in different files
// share one set.
std::map<std::string, std::set<std::string>> class_fields(const std::vector<TreeFile>& files) {
  std::map<std::string, std::set<std::string>> fields;
  for (const TreeFile& file : files) {
    std::optional<std::string> current;
    for (const std::string& line : text_lines(file.text)) {
      if (line.size() >= 6 && line.starts_with("class ")) {
        std::size_t paren = line.find('(', 6);
        // "class " is six characters long, so "class Upload(Base):" gives "Upload".
        if (paren != std::string::npos) current = line.substr(6, paren - 6);
      }
      if (line.size() >= 4 && line.starts_with("    ") && current) {
        // Removing exactly four spaces keeps deeper lines out: what is left of them still starts
        // with a space and is no identifier.
        std::string_view rest = std::string_view(line).substr(4);
        std::size_t split = rest.find(": ");
        if (split == std::string_view::npos) continue;
        std::string_view name = rest.substr(0, split);
        // Class variables are not model fields and would never appear as parameters.
        if (is_identifier(name) && !rest.substr(split + 2).starts_with("typing.ClassVar[")) {
          fields[*current].insert(std::string(name));
        }
      }
    }
  }
  return fields;
}

using ClassFields = std::map<std::string, std::set<std::string>>;

// Follows each assignment until it reaches a class with fields. With A = B, B = C and a class C,
// both A and B map to the fields of C.
ClassFields alias_fields(const std::map<std::string, std::string>& assignments, const ClassFields& classes) {
  std::map<std::string, std::set<std::string>> aliases;
  for (const auto& [alias, target] : assignments) {
    std::set<std::string> visited;
    std::string current = target;
    // The visited set ends cycles: with A = B and B = A, the walk from A sees B, then A, then B
    // again and stops without an entry.
    while (visited.insert(current).second) {
      auto found_class = classes.find(current);
      if (found_class != classes.end() && !found_class->second.empty()) {
        aliases.emplace(alias, found_class->second);
        break;
      }
      auto next = assignments.find(current);
      if (next == assignments.end()) break;
      current = next->second;
    }
  }
  return aliases;
}

using ParameterMap = std::map<std::string, ParameterDoc>;

// Signatures and docstring parameter descriptions of one raw client file.
void read_signatures(const TreeFile& file, RequestExampleFacts& facts) {
  std::map<std::string, ParameterMap> methods;
  // Everything before the first def is ignored, as there is no method to credit it to.
  std::optional<std::string> method;
  bool in_signature = false;
  bool in_docstring = false;
  bool in_parameters = false;
  std::optional<std::string> parameter;
  std::string signature;
  auto signature_step = [&](const std::string& line) {
    signature += trim_text(line);
    std::string_view end_trimmed = trim_end(line);
    // A signature runs until a line ends in a colon, so a def on a single line is finished at
    // once.
    if (end_trimmed.empty() || !end_trimmed.ends_with(':')) {
      in_signature = true;
      return;
    }
    in_signature = false;
    std::size_t open = signature.find('(');
    std::size_t close = signature.rfind(')');
    if (open == std::string::npos || close == std::string::npos || open > close) return;
    // Parsing the parameter list as a call to a dummy name reuses parse_call to split it: "def
    // get(self, *, id: str) -> Item:" becomes "method(self, *, id: str)". If this fails, this def
    // adds no parameters and may leave the method out of the facts.
    auto call = parse_call("method" + signature.substr(open, close - open + 1));
    if (!call) return;
    ParameterMap& parameters = methods[*method];
    for (const std::string& argument : call->arguments) {
      std::string_view text = trim_text(argument);
      std::size_t colon = text.find(':');
      // Drops self and the bare star, which have no annotation.
      if (colon == std::string_view::npos) continue;
      std::string_view name = text.substr(0, colon);
      if (!is_identifier(name)) continue;
      std::string_view annotation = trim_text(text.substr(colon + 1));
      std::size_t default_at = annotation.find(" = ");
      // "typing.Optional[str] = None" is stored as "typing.Optional[str]", because the documented
      // type shows no default.
      if (default_at != std::string_view::npos) annotation = annotation.substr(0, default_at);
      parameters.insert_or_assign(std::string(name), ParameterDoc{std::string(annotation), {}});
    }
  };
  for (const std::string& line : text_lines(file.text)) {
    if (auto name = def_method_name(line)) {
      method = std::string(*name);
      signature.clear();
      in_docstring = false;
      in_parameters = false;
      parameter.reset();
      signature_step(line);
      continue;
    }
    if (!method) continue;
    if (in_signature) {
      signature_step(line);
      continue;
    }
    if (trim_text(line) == "\"\"\"") {
      in_docstring = !in_docstring;
      in_parameters = false;
      continue;
    }
    if (!in_docstring) continue;
    if (line == "        Yields" || line == "        Returns") {
      in_parameters = false;
      continue;
    }
    if (line == "        Parameters") {
      in_parameters = true;
      continue;
    }
    // Lines under eight characters, empty ones included, are skipped and so never become part of a
    // description.
    if (!in_parameters || line.size() < 8) continue;
    if (line.starts_with("        ")) {
      std::string_view rest = std::string_view(line).substr(8);
      std::size_t split = rest.find(" : ");
      // A name at eight spaces followed by " : " opens a parameter. Description lines have twelve,
      // so their remainder starts with spaces and falls through to the next test.
      if (split != std::string_view::npos && is_identifier(rest.substr(0, split))) {
        parameter = std::string(rest.substr(0, split));
        continue;
      }
    }
    if (line.size() >= 12 && line.starts_with("            ") && parameter) {
      auto found_method = methods.find(*method);
      if (found_method == methods.end()) continue;
      auto found_parameter = found_method->second.find(*parameter);
      // Text for a name that is not in the signature is dropped.
      if (found_parameter == found_method->second.end()) continue;
      // Keeps indentation beyond the twelfth column and turns each doubled backslash of the Python
      // source into one, as the docstring reads at run time.
      found_parameter->second.description_lines.push_back(base::replace_all(line.substr(12), "\\\\", "\\"));
    }
  }
  for (auto& [name, parameters] : methods) {
    facts.method_parameters.insert_or_assign(MethodKey{file.path, name}, std::move(parameters));
  }
}

// Body lines of one raw client file.
void read_bodies(const TreeFile& file, RequestExampleFacts& facts, std::set<MethodKey>& bytes_request,
                 std::set<MethodKey>& json_request, std::set<MethodKey>& json_content_type) {
  std::optional<std::string> method;
  bool in_signature = false;
  for (const std::string& line : text_lines(file.text)) {
    bool is_def = false;
    if (auto name = def_method_name(line)) {
      method = std::string(*name);
      is_def = true;
    }
    if (!method) continue;
    const MethodKey key{file.path, *method};
    if (is_def || in_signature) {
      // Signature lines are checked one by one, and a piece must equal "request:bytes" in full, so
      // a parameter with a default does not count.
      std::string compact = compact_lines({line});
      std::size_t start = 0;
      while (true) {
        std::size_t comma = compact.find(',', start);
        if (compact.substr(start, comma == std::string::npos ? std::string::npos : comma - start) ==
            "request:bytes") {
          bytes_request.insert(key);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    std::string_view end_trimmed = trim_end(line);
    // The line ending in a colon is still scanned above as part of the signature; the state
    // changes only for the line after it.
    in_signature = (is_def || in_signature) && !(!end_trimmed.empty() && end_trimmed.ends_with(':'));
    std::string_view trimmed = trim_text(line);
    // These lines are noted independently, since their order in the body does not matter; the sets
    // are combined once all files are read.
    if (trimmed == "json={") facts.json_dict_methods.insert(key);
    if (trimmed == "json=request,") json_request.insert(key);
    if (trimmed == "\"content-type\": \"application/json\",") json_content_type.insert(key);
    if (!trimmed.starts_with('"')) continue;
    std::string_view after = trimmed.substr(1);
    std::size_t split = after.find("\": ");
    if (split == std::string_view::npos) continue;
    std::string_view wire_key = after.substr(0, split);
    std::string_view value = after.substr(split + 3);
    while (value.ends_with(',')) value.remove_suffix(1);
    std::string_view candidate = value;
    // A wrapped file such as wrap(file=image, kind=x) is credited to image. Without a comma after
    // it the candidate stays the whole expression, which the identifier test below rejects.
    std::size_t file_at = value.find("file=");
    if (file_at != std::string_view::npos) {
      std::string_view file_value = value.substr(file_at + 5);
      std::size_t comma = file_value.find(',');
      if (comma != std::string_view::npos) candidate = file_value.substr(0, comma);
    }
    // Maps from variable to wire key, not the reverse: the line "file": file_, stores file_ with
    // "file". Literals and other expressions are not identifiers and are left out.
    if (is_identifier(candidate)) facts.body_field_keys[key].insert_or_assign(std::string(candidate), wire_key);
  }
}

}  // namespace

RequestExampleFacts compute_request_example_facts(const std::vector<TreeFile>& files) {
  RequestExampleFacts facts;
  facts.alias_fields = alias_fields(module_assignments(files), class_fields(files));
  std::set<MethodKey> bytes_request;
  std::set<MethodKey> json_request;
  std::set<MethodKey> json_content_type;
  for (const TreeFile& file : files) {
    if (!is_raw_client_module(file.path)) continue;
    read_signatures(file, facts);
    read_bodies(file, facts, bytes_request, json_request, json_content_type);
  }
  for (const MethodKey& key : bytes_request) {
    // All three signs must meet in one method: a bytes parameter, that request passed as json, and
    // a JSON content type. A method that sends bytes as raw content fails the second.
    if (json_request.contains(key) && json_content_type.contains(key)) facts.binary_json_methods.insert(key);
  }
  return facts;
}

const RequestExampleFacts& request_example_facts(const DepartureFacts& facts) {
  // The tree is read inside the callback, so that work is done only if get invokes it.
  return *facts.request_example_facts.get([&] {
    return std::make_shared<const RequestExampleFacts>(compute_request_example_facts(read_tree(facts.tolvane_root)));
  });
}

}  // namespace tolvane::departures

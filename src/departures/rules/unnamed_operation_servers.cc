// Operations whose own servers no server-name extension names, whose calls reach those servers through fields of
// the environment.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/departure_options.h"
#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/environments_rules.h"

namespace tolvane::departures {

namespace {

// The environment fields of the document's unnamed operation servers; none without a document.
const std::vector<std::string>& unnamed_fields(const DepartureFacts& facts) {
  return facts.unnamed_operation_server_fields.get([&] {
    std::vector<std::string> fields;
    if (!facts.document) return fields;
    for (const ir::UnnamedOperationServer& unnamed : ir::unnamed_operation_servers(*facts.document, {})) {
      fields.push_back(unnamed.field.name);
    }
    return fields;
  });
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
}

// The identifier that starts at `at`, or "".
std::string identifier_at(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && (text[end] == '_' || (text[end] >= 'a' && text[end] <= 'z') ||
                               (text[end] >= 'A' && text[end] <= 'Z') || (text[end] >= '0' && text[end] <= '9'))) {
    ++end;
  }
  return std::string(text.substr(at, end - at));
}

// The length of the string literal that starts at `at` (its quotes included), or 0.
std::size_t literal_length(std::string_view text, std::size_t at) {
  if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return 0;
  const char quote = text[at];
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == quote) {
      return i - at + 1;
    }
  }
  return 0;
}

// environment.py: the reference's enum of one URL per environment, against the class whose every environment is
// an instance holding that URL as `base` and the unnamed servers' URLs. With named servers too, the reference's
// class lacks the unnamed fields.
std::string environment_as_reference(const std::string& ours, const std::vector<std::string>& fields,
                                     bool reference_is_enum) {
  if (!reference_is_enum) {
    std::string text = ours;
    for (const std::string& field : fields) {
      replace_all(text, "," + field + ":str", "");
      replace_all(text, "self." + field + "=" + field, "");
      for (std::size_t at = 0; (at = text.find("," + field + "=", at)) != std::string::npos;) {
        const std::size_t length = literal_length(text, at + field.size() + 2);
        if (length == 0) return {};
        text.erase(at, field.size() + 2 + length);
      }
    }
    return text;
  }
  const std::string kClass = "class";
  const std::size_t class_at = ours.find(kClass);
  if (class_at == std::string::npos) return {};
  const std::string name = identifier_at(ours, class_at + kClass.size());
  if (name.empty()) return {};
  std::string text = "importenumclass" + name + "(enum.Enum):";
  const std::string instance = name + "(base=";
  std::size_t members = 0;
  std::size_t last_end = 0;
  for (std::size_t at = 0; (at = ours.find(name + ".", at)) != std::string::npos;) {
    const std::string member = identifier_at(ours, at + name.size() + 1);
    const std::size_t value = at + name.size() + 1 + member.size();
    if (member.empty() || ours.compare(value, 1 + instance.size(), "=" + instance) != 0) {
      at += name.size();
      continue;
    }
    const std::size_t url = value + 1 + instance.size();
    const std::size_t length = literal_length(ours, url);
    if (length == 0) return {};
    text += member + "=" + ours.substr(url, length);
    ++members;
    // The other fields' URLs, up to the instance's closing parenthesis, which ends the window or the next instance.
    at = url + length;
    while (ours.compare(at, 1, ",") == 0 && at + 1 < ours.size() && ours[at + 1] != ')') {
      const std::size_t equals = ours.find('=', at);
      if (equals == std::string::npos) return {};
      const std::size_t field_length = literal_length(ours, equals + 1);
      if (field_length == 0) return {};
      at = equals + 1 + field_length;
    }
    if (ours.compare(at, 1, ",") == 0) ++at;
    if (ours.compare(at, 1, ")") != 0) return {};
    ++at;
    last_end = at;
  }
  if (members == 0 || last_end != ours.size()) return {};
  for (const std::string& field : fields) {
    if (ours.find("," + field + ":str") == std::string::npos) return {};
  }
  return text;
}

// client.py: the constructor's block that makes every URL of the environment a given base URL, and the wrapper
// given the environment, against the reference's wrapper given `_get_base_url(...)` and that module function.
std::string client_as_reference(std::string ours, const std::vector<std::string>& fields) {
  bool takes_base_url = false;
  for (std::size_t at = 0; (at = ours.find("ifbase_urlisnotNone:environment=", at)) != std::string::npos;) {
    const std::size_t open = ours.find("(base=base_url", at);
    if (open == std::string::npos) return {};
    std::size_t end = open + 14;
    for (const std::string& field : fields) {
      const std::string argument = "," + field + "=base_url";
      if (ours.compare(end, argument.size(), argument) != 0) return {};
      end += argument.size();
    }
    if (ours.compare(end, 1, ",") == 0) ++end;
    if (ours.compare(end, 1, ")") != 0) return {};
    ours.erase(at, end + 1 - at);
    takes_base_url = true;
  }
  // Beside named servers, the environment that server URL variables make carries the unnamed servers' URLs too.
  for (const std::string& field : fields) replace_all(ours, "," + field + "=environment." + field, "");
  // Beside named servers the reference's wrapper holds the environment too.
  if (takes_base_url) {
    replace_all(ours, "Wrapper(environment=environment,",
                "Wrapper(base_url=_get_base_url(base_url=base_url,environment=environment),");
  }
  return ours;
}

// The reference's module function that picks the base URL, at the end of its client.py window; "" without it.
std::string without_get_base_url(const std::string& theirs) {
  const std::size_t at = theirs.rfind("def_get_base_url(*,base_url:typing.Optional[str]=None,environment:");
  if (at == std::string::npos) return {};
  const std::string_view rest = std::string_view(theirs).substr(at);
  if (!rest.ends_with("raiseException(\"Please pass in either base_url or environment to construct the client\")")) {
    return {};
  }
  return theirs.substr(0, at);
}

// core/client_wrapper.py: the wrapper holding the reference's base URL, as tolvane's holding the environment.
std::string client_wrapper_as_ours(std::string theirs, const std::string& environment_class) {
  replace_all(theirs, "base_url=self.get_base_url,", "");
  replace_all(theirs, "base_url:str,", "environment:" + environment_class + ",");
  replace_all(theirs, "self._base_url=base_url", "self._environment=environment");
  replace_all(theirs, "defget_base_url(self)->str:returnself._base_url",
              "defget_environment(self)->" + environment_class + ":returnself._environment");
  replace_all(theirs, "base_url=base_url,", "environment=environment,");
  return theirs;
}

// A raw client: each call sent to its field of the environment, where the reference sends it to the client's base
// URL (no line) or, beside named servers, to the environment's `base`.
std::string raw_client_as_reference(std::string ours, const std::vector<std::string>& fields, bool keep_base) {
  const std::string call = "base_url=self._client_wrapper.get_environment().";
  const std::string base = call + "base,";
  for (const std::string& field : fields) replace_all(ours, call + field + ",", keep_base ? base : "");
  if (!keep_base) replace_all(ours, base, "");
  return ours;
}

std::vector<std::string> window_lines(const std::vector<std::string>& all, std::size_t start, std::size_t end) {
  return {all.begin() + static_cast<std::ptrdiff_t>(start), all.begin() + static_cast<std::ptrdiff_t>(end)};
}

}  // namespace

LocateResult locate_unnamed_operation_servers(const FileView& view) {
  const std::vector<std::string>& fields = unnamed_fields(view.facts);
  if (fields.empty()) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  const std::string ours = compact_lines(window_lines(view.tolvane_lines, window->tolvane_start, window->tolvane_end));
  const std::string theirs =
      compact_lines(window_lines(view.reference_lines, window->reference_start, window->reference_end));
  const std::string_view path = view.path;
  const auto named = [&](std::string_view file) { return path == file || path.ends_with("/" + std::string(file)); };
  // A call that the formatter wraps ends in a comma, which a shorter one left on one line does not.
  const auto same = [](std::string restored, std::string reference) {
    if (restored.empty()) return false;
    for (std::string* text : {&restored, &reference}) {
      replace_all(*text, ",)", ")");
      if (text->ends_with(",")) text->pop_back();
    }
    return restored == reference;
  };
  bool explained = false;
  if (named("environment.py")) {
    explained = same(environment_as_reference(ours, fields, theirs.find("(enum.Enum)") != std::string::npos), theirs);
  } else if (named("client.py")) {
    const std::string restored = client_as_reference(ours, fields);
    const std::string trimmed = without_get_base_url(theirs);
    explained = same(restored, theirs) || (!trimmed.empty() && same(restored, trimmed));
  } else if (named("core/client_wrapper.py")) {
    // Compact text runs the import into the next line: the class is read off the environment's getter.
    const std::string kGetter = "defget_environment(self)->";
    const std::size_t getter = ours.find(kGetter);
    const std::string environment_class = getter == std::string::npos ? "" : identifier_at(ours, getter + kGetter.size());
    const std::string import = "from..environmentimport" + environment_class;
    std::string without_import = ours;
    if (const std::size_t at = without_import.find(import); !environment_class.empty() && at != std::string::npos) {
      without_import.erase(at, import.size());
      explained = client_wrapper_as_ours(theirs, environment_class) == without_import;
    }
  } else if (named("raw_client.py")) {
    explained =
        raw_client_as_reference(ours, fields, false) == theirs || raw_client_as_reference(ours, fields, true) == theirs;
  }
  if (!explained) return std::monostate{};
  return *window;
}

const DepartureRule kUnnamedOperationServersReachedRule{.locate = locate_unnamed_operation_servers};

}  // namespace tolvane::departures

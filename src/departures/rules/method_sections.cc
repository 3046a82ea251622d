// Client modules, package initialisers, reference.md and README.md with the sections of given methods left out,
// so that two trees that differ only in those methods compare equal.
#include "departures/rules/method_sections.h"

#include <algorithm>

#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

std::size_t indent_of(std::string_view line) {
  const std::size_t at = line.find_first_not_of(' ');
  return at == std::string_view::npos ? line.size() : at;
}

// The name that "def name(" or "async def name(" defines, or empty.
std::string_view defined_name(std::string_view trimmed) {
  if (trimmed.starts_with("async ")) trimmed.remove_prefix(6);
  if (!trimmed.starts_with("def ")) return {};
  trimmed.remove_prefix(4);
  return trimmed.substr(0, trimmed.find('('));
}

}  // namespace

bool is_path(std::string_view path, std::string_view relative) {
  return path == relative || (path.size() > relative.size() && path.ends_with(relative) &&
                              path[path.size() - relative.size() - 1] == '/');
}

// The sub-client path of a client module: the directories under the package (under src/<package>/ in the
// packaged layout).
std::string group_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view directory = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
  if (directory.starts_with("src/")) {
    directory.remove_prefix(4);
    const std::size_t package_end = directory.find('/');
    directory = package_end == std::string_view::npos ? std::string_view() : directory.substr(package_end + 1);
  }
  return std::string(directory);
}

std::string dotted(std::string text) {
  std::replace(text.begin(), text.end(), '/', '.');
  return text;
}

// A client module without the recovered methods, the properties of the recovered sub-clients and their attributes;
// blank lines and imports left out of both sides, since what the methods use is imported with them.
std::vector<std::string> client_without(const std::vector<std::string>& lines, const std::set<std::string>& methods,
                                        const std::set<std::string>& children) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view trimmed = trim_text(lines[i]);
    std::string_view name = defined_name(trimmed);
    const bool property = trimmed == "@property" && i + 1 < lines.size() &&
                          children.contains(std::string(defined_name(trim_text(lines[i + 1]))));
    if (property || (!name.empty() && methods.contains(std::string(name)))) {
      const std::size_t indent = indent_of(lines[i]);
      std::size_t end = i + (property ? 2 : 1);
      while (end < lines.size()) {
        const std::string_view next = trim_text(lines[end]);
        // The signature's closing line stands at the def's own indent; anything else there ends the block.
        if (!next.empty() && indent_of(lines[end]) <= indent && !next.starts_with(")")) break;
        ++end;
      }
      i = end - 1;
      continue;
    }
    if (trimmed.empty() || trimmed.starts_with("from ") || trimmed.starts_with("import ") ||
        trimmed == "if typing.TYPE_CHECKING:" || trimmed == "OMIT = typing.cast(typing.Any, ...)") {
      continue;
    }
    bool attribute = false;
    for (const std::string& child : children) {
      attribute = attribute || trimmed.starts_with("self._" + child + ":") ||
                  trimmed.starts_with("self._" + child + " =");
    }
    if (!attribute) out.emplace_back(lines[i]);
  }
  return out;
}

// A package initialiser's lines without those that name only recovered names, and each "from . import" list
// without them.
std::vector<std::string> initialiser_without(const std::vector<std::string>& lines, const std::set<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    std::string_view trimmed = trim_text(line);
    if (trimmed.empty()) continue;
    // `Name,`, `"Name",` or `"Name": ".module",`
    std::string_view bare = trimmed;
    const std::size_t mapped = bare.find("\": ");
    if (bare.starts_with("\"") && mapped != std::string_view::npos) {
      bare = bare.substr(1, mapped - 1);
    } else {
      if (bare.ends_with(",")) bare.remove_suffix(1);
      if (bare.size() >= 2 && bare.front() == '"' && bare.back() == '"') bare = bare.substr(1, bare.size() - 2);
    }
    if (names.contains(std::string(bare))) continue;
    if (trimmed.starts_with("_dynamic_imports") && trimmed.ends_with("}") && trimmed.find('{') != std::string_view::npos) {
      const std::size_t open = trimmed.find('{');
      std::string kept;
      std::string_view rest = trimmed.substr(open + 1, trimmed.size() - open - 2);
      while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = trim_text(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t entry = item.find("\": ");
        if (item.starts_with("\"") && entry != std::string_view::npos &&
            names.contains(std::string(item.substr(1, entry - 1)))) {
          continue;
        }
        kept += (kept.empty() ? "" : ", ") + std::string(item);
      }
      out.push_back(std::string(trimmed.substr(0, open + 1)) + kept + "}");
      continue;
    }
    if (trimmed.starts_with("__all__ = [") && trimmed.ends_with("]")) {
      std::string kept;
      std::string_view rest = trimmed.substr(11, trimmed.size() - 12);
      while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view item = trim_text(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (item.size() >= 2 && item.front() == '"' && item.back() == '"' &&
            names.contains(std::string(item.substr(1, item.size() - 2)))) {
          continue;
        }
        kept += (kept.empty() ? "" : ", ") + std::string(item);
      }
      out.push_back("__all__ = [" + kept + "]");
      continue;
    }
    if (trimmed.starts_with("from ") && trimmed.find(" import ") != std::string_view::npos) {
      const std::size_t at = trimmed.find(" import ") + 8;
      std::string kept;
      std::string_view rest = trimmed.substr(at);
      bool any = false;
      while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = trim_text(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (item.empty() || names.contains(std::string(item))) continue;
        kept += (any ? ", " : "") + std::string(item);
        any = true;
      }
      if (!any) continue;
      out.push_back(std::string(line.substr(0, line.find(" import ") + 8)) + kept);
      continue;
    }
    out.emplace_back(line);
  }
  return out;
}

// reference.md without the sections of the recovered methods, and without the headings left with no section.
std::vector<std::string> reference_without(const std::vector<std::string>& lines, const MethodSet& methods) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool recovered = false;
    if (lines[i].starts_with("<details><summary><code>client.")) {
      for (const auto& [group, method] : methods) {
        const std::string prefix = "<details><summary><code>client." + (group.empty() ? "" : dotted(group) + ".") + "<a ";
        recovered = recovered || (lines[i].starts_with(prefix) &&
                                  lines[i].find("\">" + method + "</a>(") != std::string::npos);
      }
    }
    if (!recovered) {
      if (!lines[i].empty()) kept.push_back(lines[i]);
      continue;
    }
    while (i < lines.size() && lines[i] != "</details>") ++i;
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const bool heading = kept[i].starts_with("## ");
    if (heading && (i + 1 == kept.size() || kept[i + 1].starts_with("## "))) continue;
    out.push_back(kept[i]);
  }
  return out;
}

// README.md with its code blocks left out.
std::vector<std::string> readme_prose(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool in_code = false;
  for (const std::string& line : lines) {
    if (line.starts_with("```")) {
      in_code = !in_code;
      continue;
    }
    if (!in_code && !line.empty()) out.push_back(line);
  }
  return out;
}

// Whether the lines call one of the methods, directly or through with_raw_response.
bool calls_any_method(const std::vector<std::string>& lines, const MethodSet& methods) {
  for (const std::string& line : lines) {
    for (const auto& [group, method] : methods) {
      const std::string call = "client." + (group.empty() ? "" : dotted(group) + ".");
      if (line.find(call + method + "(") != std::string::npos ||
          line.find(call + "with_raw_response." + method + "(") != std::string::npos) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace tolvane::departures

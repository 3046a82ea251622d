// pyproject.toml, requirements.txt, .vorn/metadata.json, CONTRIBUTING.md, _default_clients.py and the tests/ files.
#include "emit/package/packaging_files.h"

#include <cstdio>
#include <string>

#include "base/text_pieces.h"
#include "emit/python/string_text.h"
#include "emit/runtime_texts.h"
#include "platform/invariant.h"

namespace tolvane::emit {
namespace {

constexpr std::size_t kMaxLine = 120;

// Text for the inside of a TOML basic string: backslash, double quote and control characters escaped.
std::string escape_toml_string(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

// Replaces every "{name}" and "{package}" in one pass, so a value that holds a marker is not filled again.
std::string fill_markers(std::string_view text, std::string_view name, std::string_view package) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.substr(at).starts_with("{name}")) {
      out += name;
      at += 6;
    } else if (text.substr(at).starts_with("{package}")) {
      out += package;
      at += 9;
    } else {
      out += text[at++];
    }
  }
  return out;
}

std::size_t count_characters(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

bool has_line_longer_than(std::string_view text, std::size_t limit) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end - start > limit) return true;
    start = end + 1;
  }
  return false;
}

std::string runtime_project_text(std::string_view path) {
  const std::optional<std::string_view> text = runtime_text(path);
  TOLVANE_INVARIANT(text.has_value(), "the project texts are compiled in");
  return std::string(*text);
}

std::string autodetect_tests_text(std::string_view package, std::string_view sdk_name, settings::Layout layout) {
  std::string text = fill_markers(runtime_project_text("tests/test_aiohttp_autodetect.py"),
                                  python::verbatim_string_text(sdk_name), package);
  if (layout == settings::Layout::Flat && package != "vorn") {
    const std::string spaced =
        "        import httpx_aiohttp  # type: ignore[import-not-found]\n\n        from " + std::string(package) + ".";
    const std::string tight =
        "        import httpx_aiohttp  # type: ignore[import-not-found]\n        from " + std::string(package) + ".";
    text = base::replace_all(text, spaced, tight);
  }
  return text;
}

}  // namespace

std::string_view metadata_text() {
  // The record is written without a final line feed; its file in the tree ends with one, as text files do.
  std::string_view text = template_text("metadata.json");
  if (text.ends_with('\n')) text.remove_suffix(1);
  return text;
}

std::string default_clients_text(std::string_view sdk_name, settings::Layout layout) {
  const std::string escaped = python::verbatim_string_text(sdk_name);
  const std::string message =
      "\"To use the aiohttp client, install the aiohttp extra: pip install " + escaped + "[aiohttp]\"";
  const std::string one_line = "            raise RuntimeError(" + message + ")";
  std::string text(template_text("default_clients.py"));
  const std::string three_lines = "            raise RuntimeError(\n                {message}\n            )";
  if (layout == settings::Layout::Flat && count_characters(one_line) <= kMaxLine) {
    return base::replace_all(text, three_lines, one_line);
  }
  text = base::replace_all(text, "{message}", message);
  if (has_line_longer_than(text, kMaxLine)) {
    const std::string split = "\"To use the aiohttp client, install the aiohttp extra: \"\n                \"pip install " +
                              escaped + "[aiohttp]\"";
    text = base::replace_all(text, message, split);
  }
  return text;
}

std::vector<base::GeneratedFile> write_packaging_files(std::string_view package, std::string_view project,
                                                       settings::Layout layout) {
  const bool packaged = layout == settings::Layout::Packaged;
  const std::string_view sdk_name = packaged ? project : package;
  std::vector<base::GeneratedFile> files;
  if (packaged) {
    files.push_back({"pyproject.toml", fill_markers(template_text("pyproject.toml"), escape_toml_string(project),
                                                    escape_toml_string(package))});
    files.push_back({"requirements.txt", std::string(template_text("requirements.txt"))});
  }
  files.push_back({".vorn/metadata.json", std::string(metadata_text())});
  files.push_back({"CONTRIBUTING.md", runtime_project_text("CONTRIBUTING.md")});
  files.push_back({"src/" + std::string(package) + "/_default_clients.py", default_clients_text(sdk_name, layout)});
  files.push_back({"tests/conftest.py", runtime_project_text("tests/conftest.py")});
  files.push_back({"tests/test_aiohttp_autodetect.py", autodetect_tests_text(package, sdk_name, layout)});
  return files;
}

}  // namespace tolvane::emit

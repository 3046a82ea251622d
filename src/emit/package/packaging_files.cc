// pyproject.toml, requirements.txt, .vorn/metadata.json, CONTRIBUTING.md, _default_clients.py and the tests/ files.
#include "emit/package/packaging_files.h"

#include <cstdio>
#include <string>

#include "base/departure.h"
#include "emit/package/package_paths.h"
#include "emit/python/string_text.h"
#include "emit/templating/runtime_texts.h"
#include "emit/templating/template_environment.h"
#include "platform/invariant.h"
#include "pyfmt/line_length.h"

namespace tolvane::emit::package {
namespace {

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

std::size_t count_characters(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string_view project_text(std::string_view path) {
  const std::optional<std::string_view> text = templating::runtime_text(path);
  TOLVANE_INVARIANT(text.has_value(), "the project texts are compiled in");
  return *text;
}

// In the flat layout the formatter does not know the package as first-party (unless it is the reference
// generator's own name), so the package's import joins the third-party block above it.
bool first_party_apart(std::string_view package, settings::Layout layout) {
  return layout != settings::Layout::Flat || package == "vorn";
}

}  // namespace

// The record is written without a final line feed, as stored.
std::string_view metadata_text() { return project_text(".vorn/metadata.json"); }

base::Result<std::string> default_clients_text(const templating::Environment& environment,
                                               std::string_view sdk_name, settings::Layout layout) {
  const std::string name = python::verbatim_string_text(sdk_name);
  const std::string message =
      "\"To use the aiohttp client, install the aiohttp extra: pip install " + name + "[aiohttp]\"";
  // The formatter joins the call onto one line when it fits, and splits a message too long for its own line.
  const bool one_line = layout == settings::Layout::Flat &&
                        count_characters("            raise RuntimeError(" + message + ")") <= pyfmt::kLineLength;
  const bool split = ("                " + message).size() > pyfmt::kLineLength;
  return templating::render_template(environment, "default_clients.py", "_default_clients.py",
                         {{"name", name},
                          {"raise_on_one_line", templating::Value::boolean(one_line)},
                          {"message_split", templating::Value::boolean(split)}});
}

base::Result<std::vector<base::GeneratedFile>> write_packaging_files(const templating::Environment& environment,
                                                                     std::string_view package,
                                                                     std::string_view project,
                                                                     settings::Layout layout,
                                                                     const base::DepartureOptions& departures) {
  const bool packaged = layout == settings::Layout::Packaged;
  const std::string_view sdk_name = packaged ? project : package;
  std::vector<base::GeneratedFile> files;
  if (packaged) {
    // The floors the SDK was found to install and import on.
    const bool raised = departs(departures, base::Departure::kDependencyFloorsRaised);
    TOLVANE_ASSIGN_OR_RETURN(std::string pyproject,
                             templating::render_template(environment, "pyproject.toml", "pyproject.toml",
                                             {{"name", escape_toml_string(project)},
                                              {"package", escape_toml_string(package)},
                                              {"line_length", std::to_string(pyfmt::kLineLength)},
                                              {"pydantic_floor", raised ? "1.10.0" : "1.9.2"},
                                              {"typing_extensions_floor", raised ? "4.6.1" : "4.0.0"}}));
    files.push_back({"pyproject.toml", std::move(pyproject)});
    files.push_back({"requirements.txt", std::string(project_text("requirements.txt"))});
  }
  files.push_back({".vorn/metadata.json", std::string(metadata_text())});
  files.push_back({"CONTRIBUTING.md", std::string(project_text("CONTRIBUTING.md"))});
  TOLVANE_ASSIGN_OR_RETURN(std::string default_clients, default_clients_text(environment, sdk_name, layout));
  files.push_back({source_path(package, "_default_clients.py"), std::move(default_clients)});
  files.push_back({"tests/conftest.py", std::string(project_text("tests/conftest.py"))});
  TOLVANE_ASSIGN_OR_RETURN(
      std::string autodetect_tests,
      templating::render_template(environment, "test_aiohttp_autodetect.py", "tests/test_aiohttp_autodetect.py",
                      {{"package", std::string(package)},
                       {"name", python::verbatim_string_text(sdk_name)},
                       {"first_party_apart", templating::Value::boolean(first_party_apart(package, layout))}}));
  files.push_back({"tests/test_aiohttp_autodetect.py", std::move(autodetect_tests)});
  return files;
}

}  // namespace tolvane::emit::package

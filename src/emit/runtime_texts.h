// The texts compiled into the program from src/emit/runtime/ (listed in its manifest.txt): the Python runtime of
// the SDK with the other fixed project texts, and the templates that writers fill in.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tolvane::emit {

struct RuntimeText {
  // "/"-separated, relative to the SDK's package ("core/api_error.py") for the core modules and to the SDK's
  // root for the project texts ("CONTRIBUTING.md", "tests/conftest.py", "tests/test_aiohttp_autodetect.py");
  // a template's file name ("object.py") for the templates.
  std::string_view path;
  std::string_view text;
};

// Every text in one fixed order: the 21 core modules in the order they are written (core/__init__.py first),
// core/pagination.py, then CONTRIBUTING.md and the two test files. The test file texts hold the markers
// "{package}" and "{name}" where the package name and the SDK name go.
[[nodiscard]] std::span<const RuntimeText> runtime_texts();

// The text stored under `path`, or nothing.
[[nodiscard]] std::optional<std::string_view> runtime_text(std::string_view path);

// The templates, kept apart from the runtime texts so that none is ever taken for a file of the SDK: the template
// environment's, the README's ("sdk_readme.md", with placeholders such as @@PKG@@), the packaging texts
// ("pyproject.toml", "requirements.txt", "default_clients.py"), the fixed .vorn/metadata.json record
// ("metadata.json") and the departure catalog ("departure_catalog.yaml").
[[nodiscard]] std::span<const RuntimeText> template_texts();

// The template stored under `name`; every name asked for is compiled in.
[[nodiscard]] std::string_view template_text(std::string_view name);

}  // namespace tolvane::emit

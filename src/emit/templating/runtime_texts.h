// The texts compiled into the program from src/emit/runtime/ (listed in its manifest.txt): the Python runtime of
// the SDK with the other fixed project texts, and the templates that writers fill in.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tolvane::emit::templating {

struct RuntimeText {
  // "/"-separated, relative to the SDK's package ("core/api_error.py") for the core modules and to the SDK's
  // root for the project texts ("CONTRIBUTING.md", "tests/conftest.py", "tests/test_aiohttp_autodetect.py");
  // a template's file name ("object.py") for the templates.
  std::string_view path;
  std::string_view text;
};

// Every runtime text in the manifest's order: the 21 fixed core modules in the order they are written after
// core/__init__.py (a template: core_init.py), core/pagination.py, then the project texts written whole
// (CONTRIBUTING.md, tests/conftest.py, requirements.txt, .vorn/metadata.json).
[[nodiscard]] std::span<const RuntimeText> runtime_texts();

// The text stored under `path`, or nothing.
[[nodiscard]] std::optional<std::string_view> runtime_text(std::string_view path);

// The templates, kept apart from the runtime texts so that none is ever taken for a file of the SDK: every file of
// the templates folder, by name, in name order.
[[nodiscard]] std::span<const RuntimeText> template_texts();

// The template stored under `name`; every name asked for is compiled in.
[[nodiscard]] std::string_view template_text(std::string_view name);

}  // namespace tolvane::emit::templating

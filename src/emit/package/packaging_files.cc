// pyproject.toml, requirements.txt, .vorn/metadata.json, CONTRIBUTING.md, _default_clients.py and the tests/ files.
#include "emit/package/packaging_files.h"

#include <cstdio>
#include <string>

#include "naming/python_literal.h"
#include "emit/runtime_texts.h"
#include "platform/invariant.h"

namespace tolvane::emit {
namespace {

constexpr std::string_view kPyproject =
    "[project]\n"
    "name = \"{name}\"\n"
    "dynamic = [\"version\"]\n"
    "\n"
    "[tool.poetry]\n"
    "name = \"{name}\"\n"
    "version = \"0.0.0\"\n"
    "description = \"\"\n"
    "readme = \"README.md\"\n"
    "authors = []\n"
    "keywords = []\n"
    "\n"
    "classifiers = [\n"
    "    \"Intended Audience :: Developers\",\n"
    "    \"Programming Language :: Python\",\n"
    "    \"Programming Language :: Python :: 3\",\n"
    "    \"Programming Language :: Python :: 3.10\",\n"
    "    \"Programming Language :: Python :: 3.11\",\n"
    "    \"Programming Language :: Python :: 3.12\",\n"
    "    \"Programming Language :: Python :: 3.13\",\n"
    "    \"Programming Language :: Python :: 3.14\",\n"
    "    \"Programming Language :: Python :: 3.15\",\n"
    "    \"Operating System :: OS Independent\",\n"
    "    \"Operating System :: POSIX\",\n"
    "    \"Operating System :: MacOS\",\n"
    "    \"Operating System :: POSIX :: Linux\",\n"
    "    \"Operating System :: Microsoft :: Windows\",\n"
    "    \"Topic :: Software Development :: Libraries :: Python Modules\",\n"
    "    \"Typing :: Typed\"\n"
    "]\n"
    "packages = [\n"
    "    { include = \"{package}\", from = \"src\"}\n"
    "]\n"
    "\n"
    "[tool.poetry.dependencies]\n"
    "python = \"^3.10\"\n"
    "aiohttp = { version = \">=3.14.1,<4\", optional = true, python = \">=3.10\"}\n"
    "httpx = \">=0.21.2\"\n"
    "httpx-aiohttp = { version = \"0.1.8\", optional = true, python = \">=3.10\"}\n"
    "pydantic = \">= 1.9.2\"\n"
    "pydantic-core = \">=2.18.2,<3.0.0\"\n"
    "typing_extensions = \">= 4.0.0\"\n"
    "\n"
    "[tool.poetry.group.dev.dependencies]\n"
    "mypy = \"==1.13.0\"\n"
    "pytest = \"^9.0.3\"\n"
    "pytest-asyncio = \"^1.0.0\"\n"
    "pytest-xdist = \"^3.6.1\"\n"
    "python-dateutil = \"^2.9.0\"\n"
    "types-python-dateutil = \"^2.9.0.20240316\"\n"
    "urllib3 = \">=2.6.3,<3.0.0\"\n"
    "ruff = \"==0.11.5\"\n"
    "\n"
    "[tool.pytest.ini_options]\n"
    "testpaths = [ \"tests\" ]\n"
    "asyncio_mode = \"auto\"\n"
    "norecursedirs = [ \"src\" ]\n"
    "markers = [\n"
    "    \"aiohttp: tests that require httpx_aiohttp to be installed\",\n"
    "]\n"
    "\n"
    "[tool.mypy]\n"
    "plugins = [\"pydantic.mypy\"]\n"
    "\n"
    "[tool.ruff]\n"
    "line-length = 120\n"
    "\n"
    "[tool.ruff.lint]\n"
    "select = [\n"
    "    \"E\",  # pycodestyle errors\n"
    "    \"F\",  # pyflakes\n"
    "    \"I\",  # isort\n"
    "]\n"
    "ignore = [\n"
    "    \"E402\",  # Module level import not at top of file\n"
    "    \"E501\",  # Line too long\n"
    "    \"E711\",  # Comparison to `None` should be `cond is not None`\n"
    "    \"E712\",  # Avoid equality comparisons to `True`; use `if ...:` checks\n"
    "    \"E721\",  # Use `is` and `is not` for type comparisons, or `isinstance()` for insinstance checks\n"
    "    \"E722\",  # Do not use bare `except`\n"
    "    \"E731\",  # Do not assign a `lambda` expression, use a `def`\n"
    "    \"F821\",  # Undefined name\n"
    "    \"F841\"   # Local variable ... is assigned to but never used\n"
    "]\n"
    "\n"
    "[tool.ruff.lint.isort]\n"
    "section-order = [\"future\", \"standard-library\", \"third-party\", \"first-party\"]\n"
    "\n"
    "[build-system]\n"
    "requires = [\"poetry-core\"]\n"
    "build-backend = \"poetry.core.masonry.api\"\n"
    "\n"
    "[tool.poetry.extras]\n"
    "aiohttp=[\"aiohttp\", \"httpx-aiohttp\"]\n";

constexpr std::string_view kRequirements =
    "httpx>=0.21.2\n"
    "pydantic>= 1.9.2\n"
    "pydantic-core>=2.18.2,<3.0.0\n"
    "typing_extensions>= 4.0.0\n";


constexpr std::string_view kDefaultClients =
    "\n"
    "\n"
    "import typing\n"
    "\n"
    "import httpx\n"
    "\n"
    "SDK_DEFAULT_TIMEOUT = 60\n"
    "\n"
    "try:\n"
    "    import httpx_aiohttp  # type: ignore[import-not-found]\n"
    "except ImportError:\n"
    "\n"
    "    class DefaultAioHttpClient(httpx.AsyncClient):  # type: ignore\n"
    "        def __init__(self, **kwargs: typing.Any) -> None:\n"
    "            raise RuntimeError(\n"
    "                {message}\n"
    "            )\n"
    "\n"
    "else:\n"
    "\n"
    "    class DefaultAioHttpClient(httpx_aiohttp.HttpxAiohttpClient):  # type: ignore\n"
    "        def __init__(self, **kwargs: typing.Any) -> None:\n"
    "            kwargs.setdefault(\"timeout\", SDK_DEFAULT_TIMEOUT)\n"
    "            kwargs.setdefault(\"follow_redirects\", True)\n"
    "            super().__init__(**kwargs)\n"
    "\n"
    "\n"
    "class DefaultAsyncHttpxClient(httpx.AsyncClient):\n"
    "    def __init__(self, **kwargs: typing.Any) -> None:\n"
    "        kwargs.setdefault(\"timeout\", SDK_DEFAULT_TIMEOUT)\n"
    "        kwargs.setdefault(\"follow_redirects\", True)\n"
    "        super().__init__(**kwargs)\n";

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

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string runtime_project_text(std::string_view path) {
  const std::optional<std::string_view> text = runtime_text(path);
  TOLVANE_INVARIANT(text.has_value(), "the project texts are compiled in");
  return std::string(*text);
}

std::string autodetect_tests_text(std::string_view package, std::string_view sdk_name, settings::Layout layout) {
  std::string text = fill_markers(runtime_project_text("tests/test_aiohttp_autodetect.py"),
                                  naming::escape_python_string(sdk_name), package);
  if (layout == settings::Layout::Flat && package != "vorn") {
    const std::string spaced =
        "        import httpx_aiohttp  # type: ignore[import-not-found]\n\n        from " + std::string(package) + ".";
    const std::string tight =
        "        import httpx_aiohttp  # type: ignore[import-not-found]\n        from " + std::string(package) + ".";
    text = replace_all(std::move(text), spaced, tight);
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
  const std::string escaped = naming::escape_python_string(sdk_name);
  const std::string message =
      "\"To use the aiohttp client, install the aiohttp extra: pip install " + escaped + "[aiohttp]\"";
  const std::string one_line = "            raise RuntimeError(" + message + ")";
  std::string text(kDefaultClients);
  const std::string three_lines = "            raise RuntimeError(\n                {message}\n            )";
  if (layout == settings::Layout::Flat && count_characters(one_line) <= kMaxLine) {
    return replace_all(std::move(text), three_lines, one_line);
  }
  text = replace_all(std::move(text), "{message}", message);
  if (has_line_longer_than(text, kMaxLine)) {
    const std::string split = "\"To use the aiohttp client, install the aiohttp extra: \"\n                \"pip install " +
                              escaped + "[aiohttp]\"";
    text = replace_all(std::move(text), message, split);
  }
  return text;
}

std::vector<base::GeneratedFile> write_packaging_files(std::string_view package, std::string_view project,
                                                       settings::Layout layout) {
  const bool packaged = layout == settings::Layout::Packaged;
  const std::string_view sdk_name = packaged ? project : package;
  std::vector<base::GeneratedFile> files;
  if (packaged) {
    files.push_back({"pyproject.toml", fill_markers(kPyproject, escape_toml_string(project),
                                                    escape_toml_string(package))});
    files.push_back({"requirements.txt", std::string(kRequirements)});
  }
  files.push_back({".vorn/metadata.json", std::string(metadata_text())});
  files.push_back({"CONTRIBUTING.md", runtime_project_text("CONTRIBUTING.md")});
  files.push_back({"src/" + std::string(package) + "/_default_clients.py", default_clients_text(sdk_name, layout)});
  files.push_back({"tests/conftest.py", runtime_project_text("tests/conftest.py")});
  files.push_back({"tests/test_aiohttp_autodetect.py", autodetect_tests_text(package, sdk_name, layout)});
  return files;
}

}  // namespace tolvane::emit

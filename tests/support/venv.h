// Test support: the programs of the project's Python virtual environment (.venv, made by scripts/setup.sh).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::testing {

inline std::filesystem::path venv_bin() { return std::filesystem::path(TOLVANE_SOURCE_DIR) / ".venv" / "bin"; }

inline std::filesystem::path venv_python() { return venv_bin() / "python"; }

// mypy's cache options for a check under the options named by `options` (mypy checks again what it cached under
// other options): the run's shared cache when scripts/test.sh names one in TOLVANE_MYPY_CACHE, where what mypy learns
// of the standard library, pydantic and httpx serves every check (a module it found errors in is never cached, so
// the cache hides nothing); none otherwise.
inline std::vector<std::string> mypy_cache_options(std::string_view options) {
  const char* shared = std::getenv("TOLVANE_MYPY_CACHE");
  if (shared == nullptr || *shared == '\0') return {"--no-incremental", "--cache-dir=/dev/null"};
  return {"--cache-dir=" + (std::filesystem::path(shared) / ".venv" / options).string()};
}

// Puts the environment's programs (ruff above all, which generation runs) first on PATH, once.
inline void put_venv_on_path() {
  const char* path = std::getenv("PATH");
  const std::string venv = venv_bin().string();
  if (path != nullptr && std::string_view(path).find(venv) != std::string_view::npos) return;
  ::setenv("PATH", (venv + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
}

}  // namespace tolvane::testing

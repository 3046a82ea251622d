// Test support: the programs of the project's Python virtual environment (.venv, made by scripts/setup.sh).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane::testing {

inline std::filesystem::path venv_bin() { return std::filesystem::path(TOLVANE_SOURCE_DIR) / ".venv" / "bin"; }

inline std::filesystem::path venv_python() { return venv_bin() / "python"; }

// Puts the environment's programs (ruff above all, which generation runs) first on PATH, once.
inline void put_venv_on_path() {
  const char* path = std::getenv("PATH");
  const std::string venv = venv_bin().string();
  if (path != nullptr && std::string_view(path).find(venv) != std::string_view::npos) return;
  ::setenv("PATH", (venv + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
}

}  // namespace tolvane::testing

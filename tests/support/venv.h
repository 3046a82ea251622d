// Test support: the programs of the project's Python virtual environment (.venv, made by scripts/setup.sh).
#pragma once

#include <filesystem>

namespace tolvane::testing {

inline std::filesystem::path venv_bin() { return std::filesystem::path(TOLVANE_SOURCE_DIR) / ".venv" / "bin"; }

inline std::filesystem::path venv_python() { return venv_bin() / "python"; }

}  // namespace tolvane::testing

// Test support: the public OpenAPI documents under tests/corpus/ (the larger one a link into .corpus/, which
// scripts/setup.sh installs).
#pragma once

#include <filesystem>

namespace tolvane::testing {

inline std::filesystem::path corpus_dir() { return std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests" / "corpus"; }

}  // namespace tolvane::testing

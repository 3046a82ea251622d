// Test support: the public OpenAPI documents copied under tests/corpus/.
#pragma once

#include <filesystem>

namespace tolvane::testing {

inline std::filesystem::path corpus_dir() { return std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests" / "corpus"; }

}  // namespace tolvane::testing

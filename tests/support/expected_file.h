// Test support: comparing a generated text with its expected file, or rewriting that file on request.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/golden.h"

namespace tolvane::testing {

// Expects `contents` to equal the source-tree file `relative`; with TOLVANE_UPDATE_EXPECTED set in the environment
// the file is written anew instead (review every changed line before committing it).
inline void expect_expected_file(const std::string& contents, const std::string& relative) {
  if (std::getenv("TOLVANE_UPDATE_EXPECTED") != nullptr) {
    const std::filesystem::path full = std::filesystem::path(TOLVANE_SOURCE_DIR) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << contents;
    return;
  }
  const std::string expected = source_file(relative);
  EXPECT_EQ(contents, expected) << relative << ": " << first_difference(contents, expected)
                                << " (TOLVANE_UPDATE_EXPECTED=1 rewrites the expected files; review every line)";
}

}  // namespace tolvane::testing

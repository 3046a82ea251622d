// Test support for emission: the core package's files as emission writes them, for tests that import generated
// modules or look at the core package.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "base/generated_file.h"
#include "emit/package/core_modules.h"
#include "emit/template_environment.h"
#include "settings/setting_words.h"

namespace tolvane::emit::core_package {

inline std::vector<base::GeneratedFile> files(std::string_view package,
                                              settings::EnumType enum_type = settings::EnumType::PythonEnums,
                                              bool uses_pagination = false) {
  auto written = package::core_module_files(build_template_environment(), package, enum_type, uses_pagination);
  EXPECT_TRUE(written.ok());
  return written.ok() ? std::move(written).value() : std::vector<base::GeneratedFile>{};
}

}  // namespace tolvane::emit::core_package

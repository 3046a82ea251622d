// Top-level module names that an SDK package would hide or replace when it is installed.
#pragma once

#include <string_view>

namespace tolvane::naming {

// A top-level module of Python's standard library ("json", "typing", "_thread").
bool is_standard_library_module(std::string_view name);

// A top-level package that the SDK depends on, directly or through its dependencies ("httpx", "certifi").
bool is_sdk_dependency_module(std::string_view name);

}  // namespace tolvane::naming

// src/<package>/errors/: one module per error class, a subclass of the core ApiError with a typed body and a
// fixed status code, and the package's lazy-import __init__.py.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/generated_file.h"
#include "base/result.h"
#include "emit/python/import_set.h"
#include "emit/templating/template_renderer.h"
#include "ir/api/error_class.h"

namespace tolvane::emit::package {

// The class modules in order, then __init__.py; no file without error classes. Error: Render labelled with the
// class name, or that of the package file.
[[nodiscard]] base::Result<std::vector<base::GeneratedFile>> write_errors(
    const templating::Environment& environment, std::string_view package, std::span<const ir::ErrorClass> errors,
    const python::TypeNamespaces& type_namespaces);

}  // namespace tolvane::emit::package

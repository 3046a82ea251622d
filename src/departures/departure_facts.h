// What every departure hook sees of one comparison: the two trees, the loaded document, and per-file views.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "openapi/model/open_api.h"

namespace tolvane::departures {

// A fact computed the first time a hook asks for it and kept for the rest of one tree comparison. Hooks
// see the facts read-only; filling a cell is the one change they make, hence the mutable value.
template <class T>
class LazyFact {
 public:
  const T& get(const std::function<T()>& compute) const {
    if (!value_) value_.emplace(compute());
    return *value_;
  }
  bool filled() const { return value_.has_value(); }

 private:
  mutable std::optional<T> value_;
};

// One per tree comparison, dropped when it ends; the rules add the fact cells they consult.
struct DepartureFacts {
  std::optional<openapi::OpenApi> document;
  std::filesystem::path reference_root;
  std::filesystem::path tolvane_root;
};

// One compared file pair: "/"-separated relative path, both files' lines (normalised for Python files).
struct FileView {
  const std::string& path;
  const std::vector<std::string>& reference_lines;
  const std::vector<std::string>& tolvane_lines;
  const DepartureFacts& facts;
};

}  // namespace tolvane::departures

// The choices of one generation that lowering and emission read: the SDK's names and its style settings.
#pragma once

#include <cstdint>
#include <string>

#include "base/departure.h"
#include "settings/default_max_retries.h"
#include "settings/setting_words.h"

namespace tolvane::ir {

struct LoweringOptions {
  std::string package_name;       // after its defaulting; one plain path component
  std::string project_name;       // the distribution name; the package name when not given
  std::string client_class_name;  // as configured, else made from the package name
  std::uint32_t default_max_retries = settings::kDefaultMaxRetries;
  settings::EnumType enum_type = settings::EnumType::PythonEnums;
  settings::Layout layout = settings::Layout::Packaged;
  settings::ExtraFields extra_fields = settings::ExtraFields::Allow;
  // A method whose name an earlier method of its client, or a sub-client of it, has already is named apart
  // (`name_2`, ...) rather than hidden or hiding; off under --vorn-strict, which refuses such documents.
  bool name_methods_apart = false;
  base::DepartureOptions departures;  // which departures from the reference's output this generation takes
  friend bool operator==(const LoweringOptions&, const LoweringOptions&) = default;
};

}  // namespace tolvane::ir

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
  // Which departures from the reference's output this generation takes, and whether it refuses what the
  // reference refuses (a method whose name an earlier method of its client, or a sub-client of it, has already
  // is named apart, `name_2`, only outside --vorn-strict, which refuses such documents).
  base::DepartureOptions departures;
  friend bool operator==(const LoweringOptions&, const LoweringOptions&) = default;
};

}  // namespace tolvane::ir

// The choices of one generation that lowering and emission read: the SDK's names and its style settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/departure_options.h"
#include "openapi/query/operation_groups.h"
#include "settings/default_max_retries.h"
#include "settings/setting_words.h"

namespace tolvane::ir {

// From how many component schemas, and how many operations, a lowering spreads them over several threads: for fewer,
// the threads cost more than they save. The lowered API is the same either way.
struct LoweringSpread {
  std::size_t least_components = 256;
  std::size_t least_operations = 64;
  friend bool operator==(const LoweringSpread&, const LoweringSpread&) = default;
};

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
  // Whether the operations' own naming extensions are read: a second lowering leaves them unread, to give the names
  // Vorn, which knows only its own spellings, would give.
  openapi::OwnNamingExtensions own_naming_extensions = openapi::OwnNamingExtensions::Read;
  LoweringSpread spread;
  friend bool operator==(const LoweringOptions&, const LoweringOptions&) = default;
};

}  // namespace tolvane::ir

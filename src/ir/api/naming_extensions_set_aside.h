// The operations' own naming extensions, taken out of a document for a while: Vorn knows only its own
// `x-vorn-` spellings, so the names it would give are those of the document without ours.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "openapi/model/open_api.h"
#include "openapi/model/sdk_group_name.h"

namespace tolvane::ir {

// Whether an operation of the document's paths carries `x-tolvane-sdk-group-name` or
// `x-tolvane-sdk-method-name`.
bool has_own_naming_extensions(const openapi::OpenApi& document);
// The operations of the document's paths that carry one.
std::unordered_set<const openapi::Operation*> operations_with_own_naming_extensions(const openapi::OpenApi& document);

// While it lives, the operations of the document's paths carry no `x-tolvane-sdk-group-name` nor
// `x-tolvane-sdk-method-name` (their `x-vorn-` spellings stay); at its end each gets its own back. Nothing else
// may change the document's paths meanwhile.
class NamingExtensionsSetAside {
 public:
  explicit NamingExtensionsSetAside(openapi::OpenApi& document);
  ~NamingExtensionsSetAside();
  NamingExtensionsSetAside(const NamingExtensionsSetAside&) = delete;
  NamingExtensionsSetAside& operator=(const NamingExtensionsSetAside&) = delete;

 private:
  openapi::OpenApi& document_;
  // Per operation of the paths, in walk order.
  std::vector<std::pair<std::optional<openapi::SdkGroupName>, std::optional<std::string>>> taken_;
};

}  // namespace tolvane::ir

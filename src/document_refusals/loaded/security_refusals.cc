// The refusals of security requirements that no usable scheme can satisfy.
#include "document_refusals/loaded/security_refusals.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/text_display.h"
#include "base/departure.h"
#include "document_refusals/raw/document_value.h"
#include "document_refusals/shared/refusal_helpers.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/json_pointer.h"
#include "naming/ascii.h"
#include "naming/words.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/read/security_value_readers.h"

namespace tolvane::document_refusals {

namespace fs = std::filesystem;

namespace {

using Requirements = std::vector<openapi::SecurityRequirement>;

// An operation's own `security` when it declares one (an empty list included), else the document's.
const std::optional<Requirements>& effective_security(const openapi::OpenApi& document,
                                                      const openapi::Operation& operation) {
  // Tests whether the operation has a list, not whether the list has entries, so `security: []`
  // hides the document's list. The result refers into one of the two arguments and must not
  // outlive them.
  return operation.security ? operation.security : document.security;
}

// A list holding only an empty requirement, `[{}]`, counts as secured here; accepts_no_credential
// is what tells it apart.
bool is_secured(const std::optional<Requirements>& security) { return security && !security->empty(); }

// The first scheme name of the first requirement that names one.
std::optional<std::string> first_scheme_name(const Requirements& requirements) {
  for (const openapi::SecurityRequirement& requirement : requirements) {
    // Empty requirements are skipped, so begin() has an entry to read: `[{}, {token: []}]` gives
    // "token".
    if (!requirement.empty()) return requirement.begin()->first;
  }
  return std::nullopt;
}

// How the document's own requirement can be met: by a scheme that the SDK can send, or, when no operation
// declares requirements of its own, by none at all.
std::string root_requirement_fix(const openapi::OpenApi& document, const std::optional<std::string>& scheme) {
  std::string fix = scheme ? "define " + base::quoted_form(*scheme) + " under components/securitySchemes as"
                           : std::string("define under components/securitySchemes");
  fix += " a scheme that the SDK can send (an apiKey in a header, http bearer or basic, oauth2 or openIdConnect)";
  for (const auto& [path_key, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      // An operation with a non-empty list of its own would still ask for a credential after the
      // root security is gone, so removing the root is not offered then.
      if (operation->security && !operation->security->empty()) return fix;
    }
  }
  return fix + ", or remove the root security";
}

// How an operation's requirement can be met: by a scheme that the SDK can send, or by none at all.
std::string endpoint_requirement_fix(const openapi::Operation& operation, const std::optional<std::string>& scheme) {
  // The caller passes only operations with a non-empty list, so no scheme name here means that
  // each requirement in it is empty, as in `[{}]`.
  if (!scheme) return "write `security: []` on the operation, which asks for no credential then";
  std::string fix = "define " + base::quoted_form(*scheme) +
                    " under components/securitySchemes as a scheme that the SDK can send (an apiKey in a header, "
                    "http bearer or basic, oauth2 or openIdConnect), or remove it from ";
  // Makes the same choice as effective_security, so the advice names the list that the requirement
  // came from.
  return fix + (operation.security ? "the operation's security" : "the root security");
}

// An empty requirement among them: the operation may be called without any credential.
bool accepts_no_credential(const Requirements& requirements) {
  for (const openapi::SecurityRequirement& requirement : requirements) {
    if (requirement.empty()) return true;
  }
  return false;
}

// The group segments win over the first tag, and snake case lets spellings that differ only in
// case style share a group. Operations with neither segments nor tags all fall under the empty
// key.
std::vector<std::string> group_key(const openapi::Operation& operation) {
  std::vector<std::string> key;
  if (std::optional<std::vector<std::string>> segments =
          openapi::sdk_group_segments(operation, openapi::OwnNamingExtensions::Read)) {
    for (const std::string& segment : *segments) key.push_back(naming::snake_case(segment));
  } else if (!operation.tags.empty()) {
    key.push_back(naming::snake_case(operation.tags.front()));
  }
  return key;
}

bool any_scheme_gives_credential(const openapi::OpenApi& document, const fs::path& spec) {
  for (const auto& [name, scheme] : document.components.security_schemes) {
    if (scheme_gives_credential(scheme)) return true;
    // A reference is followed, which reads files, only when the scheme's own fields give no
    // credential.
    if (scheme.reference && follow_scheme_reference(spec, scheme)) return true;
  }
  return false;
}

}  // namespace

bool scheme_gives_credential(const openapi::SecurityScheme& scheme) {
  using openapi::SecuritySchemeType;
  switch (scheme.ty) {
    case SecuritySchemeType::apiKey: return scheme.location == openapi::ParameterLocation::Header;
    case SecuritySchemeType::http:
      return scheme.scheme == openapi::HttpScheme::Bearer || scheme.scheme == openapi::HttpScheme::Basic;
    case SecuritySchemeType::oauth2:
    case SecuritySchemeType::openIdConnect: return true;
    default: return false;
  }
}

// Each round resolves one `$ref` against the file it was written in, reads that file again and
// either judges the scheme found or goes on with its reference.
bool follow_scheme_reference(const fs::path& spec, const openapi::SecurityScheme& scheme) {
  fs::path file = spec;
  std::string reference = scheme.reference.value_or("");
  std::set<std::pair<fs::path, std::string>> seen;
  // A pair of file and reference met twice is a cycle and ends the loop with false. The first pair
  // holds the spec path as given and later ones a canonical path, so a cycle may run one extra
  // round before it is caught.
  while (seen.emplace(file, reference).second) {
    const std::size_t hash = reference.find('#');
    // Without a "#" the whole reference is the file part and the pointer is empty; with "#/a" the
    // file part is empty and the target stays the current file.
    const std::string document = reference.substr(0, hash);
    const std::string pointer = hash == std::string::npos ? "" : reference.substr(hash + 1);
    if (document.starts_with("https://") || document.starts_with("http://")) return false;
    fs::path target = file;
    if (!document.empty()) {
      fs::path directory = file.parent_path();
      if (directory.empty()) directory = ".";
      target = directory / document;
    }
    std::error_code error;
    // Gives each file one spelling, which the cycle test relies on. It fails for a path that does
    // not exist, and the error code turns that into false instead of an exception.
    target = fs::canonical(target, error);
    if (error) return false;
    base::Result<json::Value> tree = read_document_value(target);
    if (!tree) return false;
    const json::Value* node = json::follow_json_pointer(*tree, pointer, json::PointerForm::Strict);
    if (node == nullptr) return false;
    openapi::SecurityScheme next;
    if (openapi::read_security_scheme_from_value(*node, next).failed()) return false;
    if (!next.reference) return scheme_gives_credential(next);
    // The next reference is relative to the file it stands in, so the file has to change together
    // with the reference.
    file = std::move(target);
    reference = *next.reference;
  }
  return false;
}

Refused check_security_refusals(const openapi::OpenApi& document, const fs::path& spec,
                                const base::DepartureOptions& departures) {
  // Outside the strict mode the SDK is written: its client takes no credential, which a caller passes per
  // request, and `uncredentialed_operation_warnings` says so.
  if (departs(departures, base::Departure::kVornOnlyRefusalsLifted) || any_scheme_gives_credential(document, spec)) return std::nullopt;
  std::map<std::vector<std::string>, bool> groups;
  for (const auto& [path_key, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      const bool secured = is_secured(effective_security(document, *operation));
      auto [group, added] = groups.try_emplace(group_key(*operation), secured);
      // A group stays secured only while every operation in it is: one operation with `security:
      // []` clears the flag for its whole group, whatever the order.
      if (!added) group->second = group->second && secured;
    }
  }
  // A document without operations is not refused, even when its root security names a scheme that
  // cannot be used.
  if (groups.empty()) return std::nullopt;

  bool some_group_secured = false;
  for (const auto& [key, secured] : groups) some_group_secured = some_group_secured || secured;
  // The root is blamed only when it asks for something and at least one group is secured
  // throughout. If each group has an open operation, the loop below reports the first secured
  // operation instead, even one that inherits the root security.
  if (is_secured(document.security) && some_group_secured) {
    const std::optional<std::string> scheme = first_scheme_name(*document.security);
    return RefusalFinding(DocumentRefusal::kServiceAuthUndefined, security_evidence_path(scheme),
                          root_requirement_fix(document, scheme));
  }

  for (const auto& [path_key, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      const std::optional<Requirements>& security = effective_security(document, *operation);
      if (!is_secured(security)) continue;
      const std::optional<std::string> scheme = first_scheme_name(*security);
      std::string evidence(method);
      evidence.append(" ").append(path_key).append(" ").append(security_evidence_path(scheme));
      return RefusalFinding(DocumentRefusal::kEndpointAuthUndefined, evidence,
                            endpoint_requirement_fix(*operation, scheme));
    }
  }
  return std::nullopt;
}

// Uses the same scheme test as check_security_refusals but not its groups: each operation is
// judged alone, and those that accept an empty requirement are left out.
base::Warnings uncredentialed_operation_warnings(const openapi::OpenApi& document, const fs::path& spec) {
  if (any_scheme_gives_credential(document, spec)) return {};
  std::optional<std::string> first;
  bool inherited = false;
  std::size_t others = 0;
  for (const auto& [path_key, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      const std::optional<Requirements>& security = effective_security(document, *operation);
      if (!is_secured(security) || accepts_no_credential(*security)) continue;
      // Only the first operation sets the place and the wording; later ones just raise the count.
      if (first) {
        ++others;
        continue;
      }
      // An operation without a `security` of its own asks through the document's, which is where to look.
      inherited = !operation->security;
      first = inherited ? std::string("security")
                        : "paths/" + path_key + "/" + naming::ascii_lower(method) + "/security";
    }
  }
  if (!first) return {};
  std::string what = inherited ? "the root security asks for a credential" : "the operation asks for a credential";
  what += ", and no security scheme of the document gives one that the SDK sends (an apiKey in a header, http "
          "bearer or basic, oauth2 or openIdConnect), so the client takes none and ";
  if (inherited) {
    // The count includes the first operation: with others at 0 this reads "1 operation is", with 2
    // it reads "3 operations are".
    what += std::to_string(others + 1) + " operation" + (others == 0 ? " is" : "s are");
  } else {
    // Here the first operation is "it" and stays out of the number: with others at 1 this reads
    // "it and 1 other operation are", with 2 "it and 2 other operations are".
    what += others == 0 ? std::string("the operation is")
                        : "it and " + std::to_string(others) + " other operation" + (others == 1 ? " are" : "s are");
  }
  what += " sent without it; pass it per request with `request_options` (`additional_headers` or "
          "`additional_query_parameters`), or declare under components/securitySchemes a scheme that the SDK sends";
  return {{*first, std::move(what), base::WarningKind::CredentialNotSent}};
}

}  // namespace tolvane::document_refusals

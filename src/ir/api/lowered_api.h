// The whole SDK in lowered form: everything emission needs, owning all its parts.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ir/api/api_key_names.h"
#include "ir/api/client_auth.h"
#include "ir/api/client_header.h"
#include "ir/api/client_variable.h"
#include "ir/api/endpoint_fwd.h"
#include "ir/api/environments.h"
#include "ir/api/error_class.h"
#include "ir/api/lowering_options.h"
#include "ir/types/type_definition.h"

namespace tolvane::ir {

// A definition generated in the types package of the sub-client that the group path names.
struct NamespacedType {
  TypeDefinition definition;
  std::string group_path;
  friend bool operator==(const NamespacedType&, const NamespacedType&) = default;
};

// Two operations that give one method of one client: the later took the place of the earlier, so the SDK
// would lack the earlier one. Each operation is "{METHOD} {path}" of its endpoint.
struct ReplacedEndpoint {
  std::string group_path;
  std::string method_name;
  std::string earlier_operation;
  std::string later_operation;
  friend bool operator==(const ReplacedEndpoint&, const ReplacedEndpoint&) = default;
};

// A method named apart from the name its operation gives, since that name was taken in its client by an earlier
// method (`earlier_operation`, "{METHOD} {path}"), by a sub-client (`earlier_operation` empty) or by the client
// class itself (`client_own`), which would otherwise have hidden one of them; or, with `hidden_read`, escaped with
// "_" since a later line of its class body reads the name it was given (`core`, `typing`).
struct RenamedMethod {
  std::string place;  // the endpoint's place, "paths/{path key}/{method}"
  std::string group_path;
  std::string given_name;
  std::string method_name;
  std::string earlier_operation;
  bool client_own = false;  // the client class binds the name itself (`with_raw_response`, `__init__`, ...)
  bool hidden_read = false;  // the class body reads the given name after the method
  bool types_named_after = false;  // its own types are named after the new name, apart from the other method's
  friend bool operator==(const RenamedMethod&, const RenamedMethod&) = default;
};

// A sub-client whose package takes the "_" suffix because the SDK writes a module of its name at its level.
struct SubclientNamedApart {
  std::string original;  // the group path as the document gives it
  std::string written;   // the group path as the SDK writes it
  std::string place;     // its first operation's, where warnings point; empty where it holds types only
  friend bool operator==(const SubclientNamedApart&, const SubclientNamedApart&) = default;
};

// Its special members are defined where Endpoint is complete, so that passing the API along asks for no more
// than the declaration of Endpoint.
struct LoweredApi {
  LoweredApi();
  LoweredApi(const LoweredApi&);
  LoweredApi(LoweredApi&&) noexcept;
  LoweredApi& operator=(const LoweredApi&);
  LoweredApi& operator=(LoweredApi&&) noexcept;
  ~LoweredApi();

  LoweringOptions options;  // the generation's names and style settings, as lowering was given them
  std::optional<std::set<std::string>> date_scalars;  // absent for a document read from JSON
  std::vector<TypeDefinition> type_definitions;  // the root types package
  std::vector<NamespacedType> namespaced_types;
  std::vector<std::string> subclient_paths;  // first-seen order
  std::vector<Endpoint> endpoints;
  std::vector<ReplacedEndpoint> replaced_endpoints;  // in lowering order
  std::vector<RenamedMethod> renamed_methods;        // in endpoint order; only outside --vorn-strict
  // Root type names of which a later, different definition took the place of an earlier one, in the order of
  // type_definitions as lowered.
  std::vector<std::string> replaced_type_names;
  // Operation type names of which a later, different definition was dropped for the first, first-seen order.
  std::vector<std::string> replaced_operation_type_names;
  // The keys of the document's component schemas, in document order: messages about a type name the schema
  // whose key gives it.
  std::vector<std::string> component_schema_keys;
  std::vector<ErrorClass> errors;  // one per class name, ascending byte order
  std::vector<ClientHeader> client_headers;
  std::vector<ClientVariable> client_variables;
  std::optional<Environments> environments;
  ClientAuth auth = NoAuth{};
  // Credentials the client takes, never required, for operations that ask for a token or basic credentials where
  // its own scheme is another: the token, or the username then the password.
  std::vector<AuthParam> operation_credentials;
  // The schemes that the endpoints' security alternatives name, first-seen order; empty when no endpoint checks
  // its credentials before sending.
  std::vector<SchemeCredential> scheme_credentials;
  // The parameters of the client's own credentials (its scheme's, its header API keys') that some operation's
  // alternatives can do without: its constructors take them as optional.
  std::set<std::string> optional_credentials;
  // The header and query names of the document's API keys, which the runtime hides and keeps from other origins.
  std::vector<ApiKeyName> api_key_names;
  std::map<std::string, std::string> subclient_titles;  // by group path, ascending byte order
  std::vector<SubclientNamedApart> subclients_named_apart;  // by original group path, ascending byte order
  // Root types written as modules but left out of the packages' exports: components whose method takes their
  // properties as arguments, kept because an inline error body imports them.
  std::set<std::string> unexported_type_names;
  friend bool operator==(const LoweredApi&, const LoweredApi&);
};

}  // namespace tolvane::ir

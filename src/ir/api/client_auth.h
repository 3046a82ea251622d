// The credential scheme the root client takes in its constructor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tolvane::ir {

// One credential parameter of the root client's constructor.
struct AuthParam {
  std::string parameter;           // the Python parameter name
  std::optional<std::string> env;  // the environment variable read when the credential is not given
  friend bool operator==(const AuthParam&, const AuthParam&) = default;
};

// An API key sent in a header.
struct HeaderKeyAuth {
  std::string header;  // empty when the scheme names none
  std::optional<std::string> prefix;
  AuthParam credential;
  bool required = false;
  friend bool operator==(const HeaderKeyAuth&, const HeaderKeyAuth&) = default;
};

struct BearerAuth {
  AuthParam token;
  bool required = false;
  friend bool operator==(const BearerAuth&, const BearerAuth&) = default;
};

struct BasicAuth {
  AuthParam username;
  AuthParam password;
  bool required = false;
  friend bool operator==(const BasicAuth&, const BasicAuth&) = default;
};

struct NoAuth {
  friend bool operator==(const NoAuth&, const NoAuth&) = default;
};

// HeaderKey, Bearer, Basic or None.
using ClientAuth = std::variant<HeaderKeyAuth, BearerAuth, BasicAuth, NoAuth>;

// Where the credentials of one security scheme are kept, and so how a request carries them.
enum class SchemeDelivery : std::uint8_t {
  ClientKey = 0,       // the client's own API key, sent with every request
  ClientToken = 1,     // the client's own token
  ClientBasic = 2,     // the client's own username and password
  ClientHeader = 3,    // an API key that a client header takes, sent with every request
  OperationToken = 4,  // a token that only the operations asking for it send, as `Authorization: Bearer`
  OperationBasic = 5,  // a username and password that only the operations asking for them send
};

// A security scheme that some operation's requirements name, with the client parameters holding its credentials.
struct SchemeCredential {
  std::string scheme;  // its name among the document's security schemes
  std::vector<std::string> parameters;
  SchemeDelivery delivery = SchemeDelivery::ClientKey;
  friend bool operator==(const SchemeCredential&, const SchemeCredential&) = default;
};

// The credential parameters in the order the scheme takes them: the key, the token, or the username and the
// password; none without a scheme.
std::vector<const AuthParam*> credential_params(const ClientAuth& auth);

// Whether the client cannot be made without the scheme's credentials.
bool credentials_required(const ClientAuth& auth);

}  // namespace tolvane::ir

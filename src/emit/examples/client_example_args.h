// The keyword arguments with which examples construct the root client: angle-bracket placeholders for the
// README and reference, upper-case "YOUR_" values for docstrings. Each argument is one name="value" text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ir/api/client_auth.h"
#include "ir/api/client_header.h"
#include "ir/api/client_variable.h"

namespace tolvane::emit::examples {

// The variable's default, else "YOUR_" and its upper-cased parameter name.
std::string variable_example_arg(const ir::ClientVariable& variable);

// A date header's example date, else "YOUR_" and its upper-cased parameter name.
std::string header_example_arg(const ir::ClientHeader& header);

// A keyword argument of the client construction: the keyword and the Python text it is given.
struct KeywordArg {
  std::string keyword;
  std::string value;
  std::string text() const;  // keyword=value
  friend bool operator==(const KeywordArg&, const KeywordArg&) = default;
};

// One "YOUR_" argument per credential parameter, in the scheme's order.
std::vector<KeywordArg> auth_example_args(const ir::ClientAuth& auth);

// The variables, the credentials and the required scalar headers, each name once.
std::vector<std::string> client_placeholder_args(const ir::ClientAuth& auth,
                                                 const std::vector<ir::ClientHeader>& headers,
                                                 const std::vector<ir::ClientVariable>& variables);

ir::ClientHeader clone_client_header(const ir::ClientHeader& header);

// The headers whose parameter name has not occurred earlier in the list, in list order.
std::vector<std::reference_wrapper<const ir::ClientHeader>> distinct_client_headers(
    const std::vector<ir::ClientHeader>& headers);

}  // namespace tolvane::emit::examples

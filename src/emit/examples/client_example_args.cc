// The keyword arguments with which examples construct the root client.
#include "emit/examples/client_example_args.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>
#include <variant>

#include "emit/python/string_text.h"
#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::emit::examples {
namespace {

// A keyword given a string: `value` is already escaped for one.
KeywordArg string_argument(const std::string& name, const std::string& value) {
  return {name, "\"" + value + "\""};
}

std::string argument(const std::string& name, const std::string& value) { return string_argument(name, value).text(); }

// Works on decoded code points, not bytes, so a letter outside ASCII reaches the case mapping
// whole. shown_credential_value upper-cases char by char instead.
std::string upper_full(std::string_view text) {
  return platform::encode_utf8(platform::to_upper_full(platform::decode_utf8(text)));
}

// A keyword escaped with a trailing "_" is shown without it: from_ gets YOUR_FROM.
std::string shown_credential_value(const std::string& parameter) {
  std::string shown = parameter;
  // The keyword test is on the name without its underscore, so token_ is no escaped keyword and
  // becomes YOUR_TOKEN_.
  if (shown.ends_with('_') && naming::is_python_keyword(std::string_view(shown).substr(0, shown.size() - 1))) {
    shown.pop_back();
  }
  for (char& c : shown) c = naming::to_upper(c);
  return "YOUR_" + shown;
}

// A default is escaped here because string_argument adds nothing but the quotes. Without a
// default, region gives region="YOUR_REGION".
KeywordArg variable_example_keyword(const ir::ClientVariable& variable) {
  if (variable.default_value) {
    return string_argument(variable.parameter, python::verbatim_string_text(*variable.default_value));
  }
  return string_argument(variable.parameter, "YOUR_" + upper_full(variable.parameter));
}

// Appends the argument unless one of the same keyword is already listed.
void push_distinct_arg(std::vector<KeywordArg>& args, KeywordArg arg) {
  // The first argument of a keyword wins, so the order in which a caller pushes is also its order
  // of precedence.
  const bool present = std::any_of(args.begin(), args.end(),
                                   [&](const KeywordArg& existing) { return existing.keyword == arg.keyword; });
  if (!present) args.push_back(std::move(arg));
}

}  // namespace

// Adds no quotes: `value` must already be a complete Python expression, with its own quotes if it
// is a string.
std::string KeywordArg::text() const { return keyword + "=" + value; }

std::string variable_example_arg(const ir::ClientVariable& variable) {
  return variable_example_keyword(variable).text();
}

std::string header_example_arg(const ir::ClientHeader& header) {
  // A date header takes an expression, not a string, so it is put together here without
  // string_argument, which would quote it. Code showing it needs datetime imported.
  if (ir::takes_date(header)) return header.parameter + "=datetime.date.fromisoformat(\"2023-01-15\")";
  return argument(header.parameter, "YOUR_" + upper_full(header.parameter));
}

// Keeps repeated keywords, unlike client_placeholder_args, and follows the order credential_params
// gives.
std::vector<KeywordArg> auth_example_args(const ir::ClientAuth& auth) {
  std::vector<KeywordArg> args;
  for (const ir::AuthParam* param : ir::credential_params(auth)) {
    args.push_back(string_argument(param->parameter, shown_credential_value(param->parameter)));
  }
  return args;
}

// Variables go in first, then credentials, then headers, so a header sharing its parameter name
// with a variable is dropped and the variable's argument stays. An auth alternative not tested
// below adds no credential.
std::vector<std::string> client_placeholder_args(const ir::ClientAuth& auth,
                                                 const std::vector<ir::ClientHeader>& headers,
                                                 const std::vector<ir::ClientVariable>& variables) {
  std::vector<KeywordArg> args;
  for (const ir::ClientVariable& variable : variables) push_distinct_arg(args, variable_example_keyword(variable));
  if (const auto* key = std::get_if<ir::HeaderKeyAuth>(&auth)) {
    push_distinct_arg(args, string_argument(key->credential.parameter, "<value>"));
  } else if (const auto* bearer = std::get_if<ir::BearerAuth>(&auth)) {
    push_distinct_arg(args, string_argument(bearer->token.parameter, "<token>"));
  } else if (const auto* basic = std::get_if<ir::BasicAuth>(&auth)) {
    push_distinct_arg(args, string_argument(basic->username.parameter, "<username>"));
    push_distinct_arg(args, string_argument(basic->password.parameter, "<password>"));
  }
  for (const ir::ClientHeader& header : headers) {
    // Compares positions in the enum: PlainStr and whatever is declared after it count as scalar.
    // Reordering HeaderScalar changes which headers are shown.
    const bool scalar = static_cast<int>(header.scalar) >= static_cast<int>(ir::HeaderScalar::PlainStr);
    if (header.presence == ir::HeaderPresence::Required && scalar) {
      // The placeholder shows the header's own name, not the parameter's: X-Tenant with parameter
      // x_tenant gives x_tenant="<X-Tenant>".
      push_distinct_arg(args,
                        string_argument(header.parameter, "<" + python::verbatim_string_text(header.header) + ">"));
    }
  }
  std::vector<std::string> texts;
  texts.reserve(args.size());
  for (const KeywordArg& arg : args) texts.push_back(arg.text());
  return texts;
}

ir::ClientHeader clone_client_header(const ir::ClientHeader& header) { return header; }

// The result refers into `headers`, which must outlive it and must not be resized meanwhile; a
// temporary vector would leave the references dangling.
std::vector<std::reference_wrapper<const ir::ClientHeader>> distinct_client_headers(
    const std::vector<ir::ClientHeader>& headers) {
  std::vector<std::reference_wrapper<const ir::ClientHeader>> out;
  std::set<std::string> seen;
  for (const ir::ClientHeader& header : headers) {
    if (seen.insert(header.parameter).second) out.emplace_back(header);
  }
  return out;
}

}  // namespace tolvane::emit::examples

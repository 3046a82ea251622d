// Stand-ins for pieces that parallel branches deliver; removed when those branches are merged.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ir/api/client_auth.h"
#include "ir/api/client_variable.h"
#include "naming/ascii.h"
#include "naming/python_literal.h"

namespace tolvane::emit {

inline std::string docstring_text(std::string_view text) {
  std::string out;
  int q = 0;
  for (char c : text) {
    if (c == '"' && ++q == 3) {
      out += "\\\"";
      q = 0;
      continue;
    }
    if (c != '"') q = 0;
    out += c;
  }
  return out;
}

namespace examples {

inline std::string variable_example_arg(const ir::ClientVariable& variable) {
  return variable.parameter + "=\"" +
         (variable.default_value ? naming::escape_python_string(*variable.default_value)
                                 : "YOUR_" + naming::ascii_upper(variable.parameter)) +
         "\"";
}

inline std::vector<std::string> auth_example_args(const ir::ClientAuth& auth) {
  std::vector<std::string> names;
  if (const auto* key = std::get_if<ir::HeaderKeyAuth>(&auth)) names = {key->credential.parameter};
  if (const auto* bearer = std::get_if<ir::BearerAuth>(&auth)) names = {bearer->token.parameter};
  if (const auto* basic = std::get_if<ir::BasicAuth>(&auth)) names = {basic->username.parameter, basic->password.parameter};
  std::vector<std::string> args;
  for (const std::string& name : names) args.push_back(name + "=\"YOUR_" + naming::ascii_upper(name) + "\"");
  return args;
}

}  // namespace examples
}  // namespace tolvane::emit

// Method signature and docstring pieces.
#include <optional>

#include "emit/examples/endpoint_signature.h"
#include "emit/python/annotation.h"
#include "ir/api/endpoint.h"

namespace tolvane::emit {

using DocstringLines = std::vector<std::string>;

inline constexpr std::string_view kDocstringQuotes = "        \"\"\"";
inline constexpr std::string_view kParametersHeading = "        Parameters";
inline constexpr std::string_view kParametersRule = "        ----------";
inline constexpr std::string_view kReturnsHeading = "        Returns";
inline constexpr std::string_view kReturnsRule = "        -------";
inline constexpr std::string_view kYieldsHeading = "        Yields";
inline constexpr std::string_view kYieldsRule = "        ------";
inline constexpr std::string_view kExamplesHeading = "        Examples";
inline constexpr std::string_view kExamplesRule = "        --------";
inline constexpr std::string_view kRequestOptionsEntry = "        request_options : typing.Optional[RequestOptions]";
inline constexpr std::string_view kRequestOptionsNote = "            Request-specific configuration.";
inline constexpr std::string_view kRequestOptionsNoteBytes =
    "            Request-specific configuration. You can pass in configuration such as `chunk_size`, and more to "
    "customize the request and response.";

inline std::vector<const examples::SignatureParameter*> partition_parameters(
    const examples::EndpointSignature& signature) {
  std::vector<const examples::SignatureParameter*> first, second;
  for (const auto* list : {&signature.query, &signature.headers, &signature.body}) {
    for (const auto& p : *list) (p.default_value ? second : first).push_back(&p);
  }
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

inline std::string render_method_signature(const ir::Endpoint& endpoint, const examples::EndpointSignature& signature,
                                           std::string_view return_annotation, bool is_async) {
  std::vector<python::TypeExpr> parts{python::TypeExpr::text("self")};
  for (const auto& p : signature.positional) parts.push_back(python::TypeExpr::text(p.name + ": " + p.annotation));
  parts.push_back(python::TypeExpr::text("*"));
  for (const auto* p : partition_parameters(signature)) {
    parts.push_back(python::TypeExpr::text(p->name + ": " + p->annotation +
                                           (p->default_value ? " = " + *p->default_value : "")));
  }
  parts.push_back(python::TypeExpr::text("request_options: typing.Optional[RequestOptions] = None"));
  return python::render_type_expr(python::TypeExpr::group(
             std::string("    ") + (is_async ? "async " : "") + "def " + endpoint.method_name + "(", parts, ")")) +
         " -> " + std::string(return_annotation) + ":";
}

inline std::string pending_clean(std::string_view piece) {
  std::string out;
  for (char c : piece) {
    if (c == '\t') out += "    ";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

inline void docstring_text_lines(DocstringLines& lines, std::string_view text) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.push_back("            " + pending_clean(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

inline void docstring_positional_entry(DocstringLines& lines, std::string_view name, std::string_view annotation,
                                       const std::optional<std::string>& description) {
  lines.push_back("        " + std::string(name) + " : " + std::string(annotation));
  if (description) {
    if (description->empty()) lines.emplace_back();
    else docstring_text_lines(lines, *description);
  }
  lines.emplace_back();
}

inline void docstring_keyword_entry(DocstringLines& lines, const examples::SignatureParameter& parameter) {
  lines.push_back("        " + parameter.name + " : " + parameter.annotation);
  if (parameter.description) docstring_text_lines(lines, *parameter.description);
  lines.emplace_back();
}

inline void docstring_summary_lines(DocstringLines& lines, const std::optional<std::string>& text) {
  if (!text) return;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text->find('\n', start);
    lines.push_back("        " + pending_clean(std::string_view(*text).substr(start, end == std::string::npos ? end : end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  lines.emplace_back();
}

inline void docstring_optional_text_lines(DocstringLines& lines, const std::optional<std::string>& text) {
  if (!text) return;
  if (text->empty()) {
    lines.emplace_back();
    return;
  }
  docstring_text_lines(lines, *text);
}

inline std::string join_docstring(const DocstringLines& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

namespace python {
inline std::string docstring_line(std::string_view line, bool) { return std::string(line); }
}  // namespace python

}  // namespace tolvane::emit

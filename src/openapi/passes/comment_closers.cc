// Description texts made safe inside generated docstrings and comments: "*/" becomes "* /".
#include "openapi/passes/comment_closers.h"

#include "openapi/query/path_item_operations.h"
#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

void escape_comment_closer_text(std::optional<std::string>& description) {
  static constexpr std::string_view kCloser = "*/";
  if (!description || description->find(kCloser) == std::string::npos) return;
  std::string escaped;
  // A view into the description itself, which is why the result is built apart and assigned only
  // at the end.
  std::string_view rest = *description;
  for (std::size_t found = rest.find(kCloser); found != std::string_view::npos; found = rest.find(kCloser)) {
    escaped.append(rest.substr(0, found)).append("* /");
    rest.remove_prefix(found + kCloser.size());
  }
  escaped.append(rest);
  *description = std::move(escaped);
}

void escape_schema_comment_closers(Schema& schema) {
  walk_schema_tree(schema, [](Schema& s, const SchemaEdge&) { escape_comment_closer_text(s.description); });
}

void escape_comment_closers(OpenApi& document) {
  for_each_schema_place(document, escape_schema_comment_closers);
  Components& components = document.components;
  for (auto& [name, parameter] : components.parameters) escape_comment_closer_text(parameter.description);
  for (auto& [name, response] : components.responses) escape_comment_closer_text(response.description);
  for (auto& [name, body] : components.request_bodies) escape_comment_closer_text(body.description);
  for (auto& [path, item] : document.paths) {
    for (Parameter& parameter : item.parameters) escape_comment_closer_text(parameter.description);
    for (auto& [method, operation] : ir::path_item_operations(item)) {
      escape_comment_closer_text(operation->description);
      for (Parameter& parameter : operation->parameters) escape_comment_closer_text(parameter.description);
      if (operation->request_body) escape_comment_closer_text(operation->request_body->description);
      for (auto& [status, response] : operation->responses) escape_comment_closer_text(response.description);
    }
  }
}

}  // namespace tolvane::openapi

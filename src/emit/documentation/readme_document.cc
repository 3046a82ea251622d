// README.md: the template's placeholders are replaced one after another in a fixed order, so that a placeholder
// inside a block inserted by an earlier step (the environments block, the raw-response block) is filled by its
// own later step.
#include "emit/documentation/readme_document.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emit/clients/client_tree.h"
#include "emit/documentation/call_path.h"
#include "emit/documentation/usage_examples.h"
#include "emit/runtime_texts.h"
#include "ir/api/endpoint.h"
#include "naming/words.h"

namespace tolvane::emit::documentation {
namespace {

// The base URL that examples pass to a client whose API names no servers.
constexpr std::string_view kPlaceholderBaseUrl = "https://api.example.com/path/to/api";

// A piece of the README under construction. Placeholders are looked for only in pieces of fixed text, so a
// placeholder spelled inside document text (an example value, a variable's default) stays as the document wrote
// it and never pulls another section into a code block.
struct Piece {
  std::string text;
  bool fixed = true;
};
using Pieces = std::vector<Piece>;

void append(Pieces& pieces, Piece piece) {
  if (piece.text.empty()) return;
  if (piece.fixed && !pieces.empty() && pieces.back().fixed) {
    pieces.back().text += piece.text;
  } else {
    pieces.push_back(std::move(piece));
  }
}

Pieces& operator<<(Pieces& pieces, std::string fixed_text) {
  append(pieces, {std::move(fixed_text), true});
  return pieces;
}

Pieces& operator<<(Pieces& pieces, const Pieces& more) {
  for (const Piece& piece : more) append(pieces, piece);
  return pieces;
}

Pieces verbatim(std::string text) { return {{std::move(text), false}}; }

// Replaces every occurrence of the placeholder in the fixed pieces; the inserted pieces are not searched again
// for this placeholder.
void replace(Pieces& text, std::string_view placeholder, const Pieces& replacement) {
  Pieces out;
  for (Piece& piece : text) {
    if (!piece.fixed) {
      append(out, std::move(piece));
      continue;
    }
    std::size_t from = 0;
    for (std::size_t at; (at = piece.text.find(placeholder, from)) != std::string::npos;) {
      append(out, {piece.text.substr(from, at - from), true});
      out << replacement;
      from = at + placeholder.size();
    }
    append(out, {piece.text.substr(from), true});
  }
  text = std::move(out);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\n") + lines[i];
  return text;
}

std::string dotted(std::string path) {
  std::replace(path.begin(), path.end(), '/', '.');
  return path;
}

// The endpoints in the order the README looks at them: the sub-clients depth first from the root, each before its
// children, then the root client's own.
std::vector<const ir::Endpoint*> candidate_endpoints(const ir::LoweredApi& api) {
  const ClientTree tree = build_client_tree(api.subclient_paths);
  const std::set<std::string, std::less<>> subclients(api.subclient_paths.begin(), api.subclient_paths.end());
  std::vector<std::string> groups;
  std::vector<std::string> stack(children_of(tree, "").rbegin(), children_of(tree, "").rend());
  while (!stack.empty()) {
    std::string path = std::move(stack.back());
    stack.pop_back();
    const std::vector<std::string>& children = children_of(tree, path);
    stack.insert(stack.end(), children.rbegin(), children.rend());
    if (subclients.contains(path)) groups.push_back(std::move(path));
  }
  groups.emplace_back();
  std::map<std::string_view, std::vector<const ir::Endpoint*>> by_group;
  for (const ir::Endpoint& endpoint : api.endpoints) by_group[endpoint.group_path].push_back(&endpoint);
  std::vector<const ir::Endpoint*> candidates;
  for (const std::string& group : groups) {
    if (const auto found = by_group.find(group); found != by_group.end()) {
      candidates.insert(candidates.end(), found->second.begin(), found->second.end());
    }
  }
  return candidates;
}

bool body_can_be_shown(const ir::Endpoint& endpoint) {
  if (!endpoint.body) return true;
  if (std::holds_alternative<ir::RawBytesBody>(*endpoint.body)) return false;
  const auto* form = std::get_if<ir::FormBody>(&*endpoint.body);
  if (form == nullptr) return true;
  const auto& properties = form->properties;
  return endpoint.example_facts.form_examples ||
         std::none_of(properties.begin(), properties.end(), [](const ir::BodyProperty& p) { return p.is_file; }) ||
         std::any_of(properties.begin(), properties.end(),
                     [](const ir::BodyProperty& p) { return p.content_type.has_value(); });
}

bool can_be_example(const ir::LoweredApi& api, const ir::Endpoint& endpoint) {
  return endpoint.supported && snippet_allowed(endpoint) &&
         !(endpoint.returns_file && endpoint.group_path.empty() && endpoint.binary_success_response &&
           !endpoint.openapi_31) &&
         path_models_exemplifiable(api, endpoint) && body_can_be_shown(endpoint);
}

// The first candidate that passes, looking at the root and top-level sub-clients before the nested ones.
const ir::Endpoint* first_passing(const std::vector<const ir::Endpoint*>& candidates, const auto& passes) {
  for (const ir::Endpoint* endpoint : candidates) {
    if (endpoint->group_path.find('/') == std::string::npos && passes(*endpoint)) return endpoint;
  }
  for (const ir::Endpoint* endpoint : candidates) {
    if (passes(*endpoint)) return endpoint;
  }
  return nullptr;
}

const ir::Endpoint* example_endpoint(const ir::LoweredApi& api, const std::vector<const ir::Endpoint*>& candidates) {
  const ir::Endpoint* post = first_passing(candidates, [&](const ir::Endpoint& endpoint) {
    return endpoint.request_method == "POST" && can_be_example(api, endpoint);
  });
  if (post != nullptr) return post;
  return first_passing(candidates, [&](const ir::Endpoint& endpoint) { return can_be_example(api, endpoint); });
}

bool has_arguments(const ir::Endpoint& endpoint) {
  return (!endpoint.path_parameters.empty() || !endpoint.query_parameters.empty() || endpoint.body.has_value()) &&
         endpoint.method_name != "_";
}

// The root client's construction with placeholder arguments, one per line.
Pieces client_construction(const ir::LoweredApi& api) {
  Pieces arguments;
  for (const std::string& argument : client_placeholder_args(api)) {
    arguments << "    " << verbatim(argument) << ",\n";
  }
  if (!api.environments) arguments << "    base_url=\"" + std::string(kPlaceholderBaseUrl) + "\",\n";
  Pieces construction;
  if (arguments.empty()) return construction << api.options.client_class_name + "()";
  return construction << api.options.client_class_name + "(\n" << arguments << ")";
}

Pieces environments_block(const ir::LoweredApi& api) {
  Pieces block;
  if (!api.environments) return block;
  block << "## Environments\n"
           "\n"
           "This SDK allows you to configure different environments for API requests.\n"
           "\n"
           "```python\n"
           "from @@PKG@@ import @@CLIENT@@\n"
           "from @@PKG@@.environment import @@CLIENT@@Environment\n"
           "\n"
           "client = @@CLIENT@@(\n";
  for (const ir::ClientVariable& variable : api.client_variables) {
    block << "    " << verbatim(variable_example_arg(variable)) << ",\n";
  }
  return block << "    environment=@@ENV_DEFAULT@@,\n"
                  ")\n"
                  "```\n"
                  "\n";
}

Pieces streaming_block(const ir::LoweredApi& api, const ir::Endpoint& endpoint, const Pieces& construction) {
  std::string imports = "from " + api.options.package_name + " import " + api.options.client_class_name;
  std::string call = example_call_path(endpoint) + "()";
  if (std::optional<std::vector<std::string>> snippet = readme_snippet(api, endpoint, false)) {
    const auto starts = [](std::string_view prefix) {
      return [prefix](const std::string& line) { return line.starts_with(prefix); };
    };
    const auto call_line = std::find_if(snippet->begin(), snippet->end(), starts("client."));
    const auto client_line = std::find_if(snippet->begin(), snippet->end(), starts("client = "));
    if (call_line != snippet->end() && client_line != snippet->end()) {
      imports = joined({snippet->begin(), client_line});
      while (!imports.empty() && std::string_view(" \t\n\r\f\v").find(imports.back()) != std::string_view::npos) {
        imports.pop_back();
      }
      call = joined({call_line, snippet->end()});
    }
  }
  Pieces block;
  return block << "## Streaming\n"
                  "\n"
                  "The SDK supports streaming responses, as well, the response will be a generator that you can loop "
                  "over.\n"
                  "\n"
                  "```python\n"
               << verbatim(imports) << "\n\nclient = " << construction << "\n\n"
               << verbatim(call) << "\n```\n\n";
}

Pieces pagination_block(const ir::LoweredApi& api, const ir::Endpoint& endpoint, const Pieces& construction) {
  const std::string call_path = example_call_path(endpoint);
  Pieces block;
  return block << "## Pagination\n"
                  "\n"
                  "Paginated requests will return a `SyncPager` or `AsyncPager`, which can be used as generators for "
                  "the underlying object.\n"
                  "\n"
                  "```python\n"
               << verbatim("from " + api.options.package_name + " import " + api.options.client_class_name)
               << "\n\nclient = "
               << construction << "\n\n"
               << verbatim(call_path + "()") << "\n```\n\n"
               << "```python\n"
                  "# You can also iterate through pages and access the typed response per page\n"
                  "pager = "
               << verbatim(call_path + "(...)")
               << "\n"
                  "for page in pager.iter_pages():\n"
                  "    print(page.response)  # access the typed response for each page\n"
                  "    for item in page:\n"
                  "        print(item)\n"
                  "```\n"
                  "\n";
}

std::string raw_block(const ir::Endpoint& endpoint, const std::string& call) {
  if (endpoint.pagination) {
    return "client = @@CLIENT@@(\n"
           "    ...,\n"
           ")\n"
           "pager = " +
           call +
           "\n"
           "print(pager.response)  # access the typed response for the first page\n"
           "for item in pager:\n"
           "    print(item)  # access the underlying object(s)\n"
           "for page in pager.iter_pages():\n"
           "    print(page.response)  # access the typed response for each page\n"
           "    for item in page:\n"
           "        print(item)  # access the underlying object(s)\n";
  }
  const std::string method = example_method_name(endpoint.method_name);
  const std::string raw_call =
      (endpoint.group_path.empty() ? "response = client.with_raw_response."
                                   : "response = client." + dotted(endpoint.group_path) + ".with_raw_response.") +
      method + (has_arguments(endpoint) ? "(...)" : "()");
  return "client = @@CLIENT@@(...)\n" + raw_call +
         "\n"
         "print(response.headers)  # access the response headers\n"
         "print(response.status_code)  # access the response status code\n"
         "print(response.data)  # access the underlying object\n";
}

}  // namespace

std::optional<base::GeneratedFile> write_readme(const ir::LoweredApi& api) {
  const std::vector<const ir::Endpoint*> candidates = candidate_endpoints(api);
  const ir::Endpoint* example = example_endpoint(api, candidates);
  if (example == nullptr) return std::nullopt;
  const std::optional<std::vector<std::string>> usage = readme_snippet(api, *example, false);
  if (!usage) return std::nullopt;
  const std::optional<std::vector<std::string>> async_usage = readme_snippet(api, *example, true);
  if (!async_usage) return std::nullopt;

  const std::string org = naming::pascal_words(api.options.package_name);
  const bool arguments = has_arguments(*example);
  const std::string call_path = example_call_path(*example);
  const std::string call = call_path + (arguments ? "(...)" : "()");
  const Pieces construction = client_construction(api);
  const auto first_candidate = [&](const auto& passes) -> const ir::Endpoint* {
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const ir::Endpoint* endpoint) { return passes(*endpoint); });
    return found == candidates.end() ? nullptr : *found;
  };
  const ir::Endpoint* streaming =
      first_candidate([](const ir::Endpoint& endpoint) { return endpoint.streaming && endpoint.supported; });
  const ir::Endpoint* paginated = first_candidate(
      [](const ir::Endpoint& endpoint) { return endpoint.supported && endpoint.pagination.has_value(); });

  Pieces text;
  text << std::string(template_text("sdk_readme.md"));
  replace(text, "@@STREAMING_TOC@@", streaming != nullptr ? Pieces{{"- [Streaming](#streaming)\n"}} : Pieces{});
  replace(text, "@@STREAMING@@", streaming != nullptr ? streaming_block(api, *streaming, construction) : Pieces{});
  replace(text, "@@PAGINATION_TOC@@\n",
          paginated != nullptr ? Pieces{{"- [Pagination](#pagination)\n"}} : Pieces{});
  replace(text, "@@PAGINATION@@\n", paginated != nullptr ? pagination_block(api, *paginated, construction) : Pieces{});
  replace(text, "@@ENVIRONMENTS_TOC@@\n",
          api.environments ? Pieces{{"- [Environments](#environments)\n"}} : Pieces{});
  replace(text, "@@ENVIRONMENTS@@\n\n", environments_block(api));
  replace(text, "@@SHIELD_ORG@@", Pieces{{api.options.layout == settings::Layout::Packaged ? "Vorn" : org}});
  replace(text, "@@ORG@@", verbatim(org));
  replace(text, "@@PROJECT@@", verbatim(api.options.project_name));
  replace(text, "@@PKG@@", verbatim(api.options.package_name));
  replace(text, "@@RAW_BLOCK@@", Pieces{{raw_block(*example, call)}});
  replace(text, "@@CLIENT@@", verbatim(api.options.client_class_name));
  replace(text, "@@ASYNC@@", verbatim("Async" + api.options.client_class_name));
  replace(text, "@@ENV_DEFAULT@@",
          verbatim(api.environments ? api.environments->class_name + "." + api.environments->default_environment.name
                                    : api.options.client_class_name + "Environment.DEFAULT"));
  replace(text, "@@ERR_CALL@@", verbatim("    " + call));
  replace(text, "@@RETRY_CALL@@",
          verbatim(call_path + "(" + (arguments ? "..., " : "") + "request_options={"));
  replace(text, "@@USAGE@@", verbatim(joined(*usage)));
  replace(text, "@@ASYNC_EXAMPLE@@", verbatim(joined(*async_usage)));

  std::string contents;
  for (const Piece& piece : text) contents += piece.text;
  return base::GeneratedFile{"README.md", std::move(contents)};
}

}  // namespace tolvane::emit::documentation

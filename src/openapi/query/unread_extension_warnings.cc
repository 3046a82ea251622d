// Extension keys named like tolvane's own at places where tolvane does not read them.
#include "openapi/query/unread_extension_warnings.h"

#include <algorithm>
#include <array>
#include <string>

#include "openapi/model/open_api.h"
#include "openapi/model/record_table.h"
#include "openapi/query/schema_word_warnings.h"

namespace tolvane::openapi {

namespace {

bool is_tolvane_extension(std::string_view key) {
  return key.starts_with("x-tolvane-") || key.starts_with("x-vorn-");
}

// The extension keys of one kind of object, as its record reads them, and what the object is called.
struct Place {
  std::string_view what;  // "an operation"
  std::vector<std::string_view> names;
};

template <class R>
Place place_of(std::string_view what, std::initializer_list<std::string_view> read_elsewhere = {}) {
  Place place{what, {}};
  for (std::string_view key : KeyIndex<R>::keys) {
    if (is_tolvane_extension(key)) place.names.push_back(key);
  }
  // Read off the raw document by the checks, not by the record.
  for (std::string_view key : read_elsewhere) place.names.push_back(key);
  return place;
}

struct Places {
  Place root = place_of<OpenApi>("the document root", {"x-tolvane-version", "x-vorn-version"});
  Place info = place_of<Info>("the info object");
  Place tag = place_of<ApiTag>("a tag");
  Place server = place_of<Server>("a server");
  Place variable = place_of<ServerVariable>("a server variable");
  Place path_item = place_of<PathItem>("a path item");
  Place operation = place_of<Operation>("an operation", {"x-vorn-examples"});
  Place parameter = place_of<Parameter>("a parameter");
  Place request_body = place_of<RequestBody>("a request body");
  Place response = place_of<Response>("a response");
  Place media_type = place_of<MediaTypeDecl>("a media type");
  Place security_scheme = place_of<SecurityScheme>("a security scheme");
  Place schema = place_of<Schema>("a schema");
  Place discriminator = place_of<Discriminator>("a discriminator");
  Place streaming = place_of<StreamingConfig>("a streaming mapping");
};

class Walk {
 public:
  base::Warnings warnings;

  void root(const json::Value& tree) {
    if (!tree.is_object()) return;
    std::string place;
    check(tree, place, places_.root);
    const json::Object& members = tree.as_object();
    at(members, "info", place, [&](const json::Value& info, std::string& p) { check(info, p, places_.info); });
    each_element(members, "tags", place, [&](const json::Value& tag, std::string& p) { check(tag, p, places_.tag); });
    servers(members, place);
    each_member(members, "paths", place, [&](const json::Value& item, std::string& p) { path_item(item, p); });
    each_member(members, "webhooks", place, [&](const json::Value& item, std::string& p) { path_item(item, p); });
    at(members, "components", place, [&](const json::Value& components, std::string& p) {
      if (!components.is_object()) return;
      const json::Object& sections = components.as_object();
      each_member(sections, "schemas", p, [&](const json::Value& s, std::string& q) { schema(s, q, 0); });
      each_member(sections, "parameters", p, [&](const json::Value& s, std::string& q) { parameter(s, q); });
      each_member(sections, "requestBodies", p, [&](const json::Value& s, std::string& q) { request_body(s, q); });
      each_member(sections, "responses", p, [&](const json::Value& s, std::string& q) { response(s, q); });
      each_member(sections, "securitySchemes", p,
                  [&](const json::Value& s, std::string& q) { check(s, q, places_.security_scheme); });
    });
  }

 private:
  // Deeper schemas than this are left unwalked: the readers bound nesting themselves.
  static constexpr int kMaxSchemaDepth = 64;

  Places places_;

  template <class F>
  static void at(const json::Object& members, std::string_view key, std::string& place, F&& visit) {
    const json::Value* value = members.get(key);
    if (value == nullptr) return;
    const std::size_t size = place.size();
    if (!place.empty()) place += '/';
    place += key;
    visit(*value, place);
    place.resize(size);
  }

  template <class F>
  static void each_member(const json::Object& members, std::string_view key, std::string& place, F&& visit) {
    at(members, key, place, [&](const json::Value& map, std::string& p) {
      if (!map.is_object()) return;
      for (const auto& [name, value] : map.as_object()) {
        const std::size_t size = p.size();
        p += '/';
        p += name;
        visit(value, p);
        p.resize(size);
      }
    });
  }

  template <class F>
  static void each_element(const json::Object& members, std::string_view key, std::string& place, F&& visit) {
    at(members, key, place, [&](const json::Value& list, std::string& p) {
      if (!list.is_array()) return;
      std::size_t n = 0;
      for (const json::Value& value : list.as_array()) {
        const std::size_t size = p.size();
        p += '/';
        p += std::to_string(n++);
        visit(value, p);
        p.resize(size);
      }
    });
  }

  void check(const json::Value& object, const std::string& place, const Place& kind) {
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.as_object()) {
      if (!is_tolvane_extension(key)) continue;
      if (std::ranges::find(kind.names, std::string_view(key)) != kind.names.end()) continue;
      std::string what = "`" + key + "` is not an extension that tolvane reads on " + std::string(kind.what) +
                         ", so it changes nothing";
      if (const std::string_view* nearest = nearest_name(key, kind.names)) {
        what += "; the nearest that it reads there is `" + std::string(*nearest) + "`";
      } else if (kind.names.empty()) {
        what += "; tolvane reads no extension there";
      }
      warnings.push_back({place.empty() ? std::string("the document root") : place, std::move(what),
                          base::WarningKind::ExtensionNotRead});
    }
  }

  void servers(const json::Object& members, std::string& place) {
    each_element(members, "servers", place, [&](const json::Value& server, std::string& p) {
      check(server, p, places_.server);
      if (!server.is_object()) return;
      each_member(server.as_object(), "variables", p,
                  [&](const json::Value& v, std::string& q) { check(v, q, places_.variable); });
    });
  }

  void path_item(const json::Value& item, std::string& place) {
    check(item, place, places_.path_item);
    if (!item.is_object()) return;
    const json::Object& members = item.as_object();
    each_element(members, "parameters", place, [&](const json::Value& p, std::string& q) { parameter(p, q); });
    for (std::string_view method : {"get", "put", "post", "delete", "patch", "head"}) {
      at(members, method, place, [&](const json::Value& op, std::string& p) { operation(op, p); });
    }
  }

  void operation(const json::Value& operation, std::string& place) {
    check(operation, place, places_.operation);
    if (!operation.is_object()) return;
    const json::Object& members = operation.as_object();
    each_element(members, "parameters", place, [&](const json::Value& p, std::string& q) { parameter(p, q); });
    at(members, "requestBody", place, [&](const json::Value& body, std::string& p) { request_body(body, p); });
    each_member(members, "responses", place, [&](const json::Value& r, std::string& p) { response(r, p); });
    servers(members, place);
    for (std::string_view key : {"x-tolvane-streaming", "x-vorn-streaming"}) {
      at(members, key, place, [&](const json::Value& streaming, std::string& p) {
        check(streaming, p, places_.streaming);
        if (!streaming.is_object()) return;
        at(streaming.as_object(), "response", p, [&](const json::Value& s, std::string& q) { schema(s, q, 0); });
        at(streaming.as_object(), "response-stream", p,
           [&](const json::Value& s, std::string& q) { schema(s, q, 0); });
      });
    }
  }

  void parameter(const json::Value& parameter, std::string& place) {
    check(parameter, place, places_.parameter);
    if (!parameter.is_object()) return;
    at(parameter.as_object(), "schema", place, [&](const json::Value& s, std::string& p) { schema(s, p, 0); });
    content(parameter.as_object(), place);
  }

  void request_body(const json::Value& body, std::string& place) {
    check(body, place, places_.request_body);
    if (body.is_object()) content(body.as_object(), place);
  }

  void response(const json::Value& response, std::string& place) {
    check(response, place, places_.response);
    if (response.is_object()) content(response.as_object(), place);
  }

  void content(const json::Object& members, std::string& place) {
    each_member(members, "content", place, [&](const json::Value& media, std::string& p) {
      check(media, p, places_.media_type);
      if (!media.is_object()) return;
      at(media.as_object(), "schema", p, [&](const json::Value& s, std::string& q) { schema(s, q, 0); });
      at(media.as_object(), "itemSchema", p, [&](const json::Value& s, std::string& q) { schema(s, q, 0); });
    });
  }

  void schema(const json::Value& schema, std::string& place, int depth) {
    if (!schema.is_object() || depth > kMaxSchemaDepth) return;
    check(schema, place, places_.schema);
    const json::Object& members = schema.as_object();
    // The same walk says which schema words read as nothing.
    append_schema_word_warnings(members, place, warnings);
    auto below = [&](const json::Value& s, std::string& p) { this->schema(s, p, depth + 1); };
    each_member(members, "properties", place, below);
    each_member(members, "$defs", place, below);
    each_member(members, "definitions", place, below);
    at(members, "items", place, below);
    at(members, "additionalProperties", place, below);
    for (std::string_view key : {"allOf", "oneOf", "anyOf"}) each_element(members, key, place, below);
    at(members, "discriminator", place,
       [&](const json::Value& d, std::string& p) { check(d, p, places_.discriminator); });
  }
};

}  // namespace

const std::string_view* nearest_name(std::string_view key, const std::vector<std::string_view>& names) {
  const std::string_view* nearest = nullptr;
  std::size_t best = 0;
  std::vector<std::size_t> row;
  for (const std::string_view& name : names) {
    // Levenshtein distance, one row at a time.
    row.resize(name.size() + 1);
    for (std::size_t j = 0; j <= name.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= key.size(); ++i) {
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= name.size(); ++j) {
        const std::size_t above = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (key[i - 1] == name[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    if (nearest == nullptr || row[name.size()] < best) {
      nearest = &name;
      best = row[name.size()];
    }
  }
  return nearest;
}

base::Warnings unread_extension_warnings(const json::Value& tree) {
  Walk walk;
  walk.root(tree);
  return std::move(walk.warnings);
}

}  // namespace tolvane::openapi

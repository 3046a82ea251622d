// Extensions whose value must have one shape to mean anything.
#include "document_refusals/raw/extension_shapes.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_display.h"
#include "document_refusals/raw/raw_walker.h"
#include "document_refusals/raw/value_position.h"
#include "json/json_writer.h"
#include "openapi/read/read_error.h"

namespace tolvane::document_refusals {

namespace {

// Refuses a document in which a known extension holds a value of the wrong shape. Each table row
// joins a key ending, a predicate and the wording of the expected shape, with one table for each
// kind of object. The walker hands the root, servers, operations and security schemes to
// ShapeCheck, whose methods pass the object and its table to check. That looks the keys up under
// both prefixes, and the first misfit becomes a refusal naming the place, the value and, where it
// can be found, its line and column.
bool is_text_mapping(const json::Value& value, std::initializer_list<std::string_view> names) {
  if (!value.is_object()) return false;
  for (const auto& [key, member] : value.as_object()) {
    if (std::ranges::find(names, std::string_view(key)) == names.end() || !member.is_text()) return false;
  }
  return true;
}

bool is_boolean(const json::Value& value) { return value.is_bool(); }
bool is_text(const json::Value& value) { return value.is_text(); }
// No name is required: {"env": "KEY"} and even an empty mapping fit. A name outside the list or a
// value that is no text does not, so `prefix` is refused for a bearer credential.
bool is_header_credential(const json::Value& value) { return is_text_mapping(value, {"name", "env", "prefix"}); }
bool is_bearer_credential(const json::Value& value) { return is_text_mapping(value, {"name", "env"}); }

// Either half may be missing, but one that is present must itself be a mapping; a plain text as
// `username` is refused.
bool is_basic_credentials(const json::Value& value) {
  if (!value.is_object()) return false;
  for (const auto& [key, member] : value.as_object()) {
    if ((key != "username" && key != "password") || !is_text_mapping(member, {"name", "env"})) return false;
  }
  return true;
}

// An empty mapping fits as well, while any key beside `disabled` is refused.
bool is_retries(const json::Value& value) {
  if (!value.is_object()) return false;
  for (const auto& [key, member] : value.as_object()) {
    if (key != "disabled" || !member.is_bool()) return false;
  }
  return true;
}

// A list of mappings, each with the text `header` and, where `name_required`, the text `name` (else optional).
bool is_header_list(const json::Value& value, bool name_required) {
  // An empty list fits. Keys of an entry other than `header` and `name` are ignored, unlike in the
  // credential mappings, where an unknown key is refused.
  if (!value.is_array()) return false;
  for (const json::Value& entry : value.as_array()) {
    if (!entry.is_object()) return false;
    const json::Value* header = entry.as_object().get(std::string_view("header"));
    const json::Value* name = entry.as_object().get(std::string_view("name"));
    if (header == nullptr || !header->is_text()) return false;
    // The flag decides just the case of an absent name; a name that is present must be a text
    // under either setting.
    if (name == nullptr ? name_required : !name->is_text()) return false;
  }
  return true;
}
bool is_idempotency_headers(const json::Value& value) { return is_header_list(value, false); }
bool is_global_headers(const json::Value& value) { return is_header_list(value, true); }

// How the value is written in a message: its kind, and a short value as it was written.
std::string shown(const json::Value& value) {
  if (value.is_bool()) return value.as_bool() ? "`true`" : "`false`";
  // A long value is cut: the message names the place, and a megabyte of it would bury that.
  if (value.is_text()) return "the text " + json::quote_json_string(base::excerpt(value.as_text()));
  if (value.is_number()) return "the number " + base::excerpt(json::write_compact(value));
  if (value.is_array()) return "a list";
  // A null would also end up here and be called a mapping, so the caller has to skip nulls first,
  // as check does.
  return "a mapping";
}

// `fits` is a plain function pointer, which lets the tables be constexpr. `expected` is placed in
// the message after "where tolvane reads", so it has to read on from there.
struct Shape {
  std::string_view rest;  // the key after the prefix
  bool (*fits)(const json::Value&);
  std::string_view expected;
};

// The order of rows matters when one object has several misfits: the earlier row is the one
// reported.
constexpr Shape kRoot[] = {
    {"idempotency-headers", is_idempotency_headers, "a list of mappings, each with the texts `header` and `name`"},
    {"global-headers", is_global_headers, "a list of mappings, each with the texts `header` and `name`"},
};
constexpr Shape kServer[] = {
    {"server-name", is_text, "a text"},
    {"default-url", is_text, "a text"},
};
constexpr Shape kOperation[] = {
    {"idempotent", is_boolean, "`true` or `false`"},
    {"retries", is_retries, "a mapping `{disabled: true}` or `{disabled: false}`"},
};
constexpr Shape kSecurityScheme[] = {
    {"header", is_header_credential, "a mapping of the texts `name`, `env` and `prefix`"},
    {"bearer", is_bearer_credential, "a mapping of the texts `name` and `env`"},
    {"basic", is_basic_credentials, "a mapping of `username` and `password`, each a mapping of the texts `name` and "
                                    "`env`"},
    {"token-variable-name", is_text, "a text"},
};

// Checks each object against the shapes of its kind: the root's, the servers' and operations' the generator reads,
// and the security schemes'.
class ShapeCheck : public RawVisitor {
 public:
  // The text is borrowed, not owned, and must outlive the walk.
  explicit ShapeCheck(SpecText* text) : text_(text) {}

  RawPart parts() const override { return RawPart::Server | RawPart::Operation | RawPart::SecurityScheme; }
  MethodOrder method_order() const override { return MethodOrder::Read; }

  Refused document(const json::Value& tree) override { return check(tree, RawPlace(""), kRoot); }
  Refused server(const json::Value& server, const RawPlace& at) override { return check(server, at, kServer); }
  Refused operation(const json::Value& operation, const RawOperationSite&, const RawPlace& at) override {
    return check(operation, at, kOperation);
  }
  Refused security_scheme(const json::Value& scheme, const RawPlace& at) override {
    return check(scheme, at, kSecurityScheme);
  }

 private:
  SpecText* text_;  // the document's text, to find a refused value again in; null when there is none

  // Taking the table by array reference keeps its length in the type, so each table can have its
  // own number of rows.
  template <std::size_t N>
  Refused check(const json::Value& object, const RawPlace& at, const Shape (&shapes)[N]) const {
    if (!object.is_object()) return std::nullopt;
    for (const Shape& shape : shapes) {
      // Both prefixes are tried for each row. A fitting value under the first does not hide a
      // misfit under the second.
      for (std::string_view prefix : {"x-tolvane-", "x-vorn-"}) {
        const std::string key = std::string(prefix) + std::string(shape.rest);
        const json::Value* value = object.as_object().get(std::string_view(key));
        // A null has to be skipped before `fits` is called, since the predicates would refuse it
        // although it counts as absent.
        if (value == nullptr || value->is_null() || shape.fits(*value)) continue;
        const std::string place = at.is_root() ? std::string("the document root") : at.text();
        openapi::ReadError error{.message = "the extension `" + key + "` at " + place + " is " + shown(*value) +
                                            ", where tolvane reads " + std::string(shape.expected) +
                                            "; write it in that shape"};
        if (text_ != nullptr) {
          // The key is added to the object's place so that the position found is that of the
          // extension rather than of the object around it. The text is searched just for a misfit,
          // and when nothing is found the refusal still goes out without line and column.
          const std::vector<std::string> steps = RawPlace(at, key).steps();
          if (std::optional<openapi::ReadError> found = value_position(*text_, steps)) {
            error.line = found->line;
            error.column = found->column;
          }
        }
        return RefusalFinding(error.text());
      }
    }
    return std::nullopt;
  }
};

}  // namespace

// The visitor lives for this one call, so the borrowed text needs to last no longer than that. A
// null text is allowed and costs just the position.
Refused check_extension_shapes(const json::Value& tree, SpecText* text) {
  ShapeCheck check(text);
  return walk_raw_document(tree, check);
}

}  // namespace tolvane::document_refusals

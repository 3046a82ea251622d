// The operation name refusals and the schema member refusals they run.
#include "name_refusals/operation_name_refusals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "ir/support/documents.h"
#include "name_refusals/type_name_refusals.h"
#include "support/temp_dir.h"

namespace tolvane::name_refusals {
namespace {

// The smallest valid start of a document. The bodies below are appended to it and must begin at
// top-level indentation.
constexpr std::string_view kHead = "openapi: 3.0.0\ninfo: {title: t, version: '1'}\n";

// Returns the refusal's text, or an empty string when nothing is refused. The check takes both the
// parsed document and the path of its source, so the same YAML is parsed and written to a file.
// The directory object has to live until the check has returned.
std::string check_operations(const std::string& body, const ir::LoweredApi& api = {}) {
  const std::string yaml = std::string(kHead) + body;
  testing::TempDir dir;
  const std::filesystem::path spec = dir.write("api.yaml", yaml);
  const base::Result<document_refusals::Refused> found =
      check_operation_name_refusals(ir::testing::document(yaml), api, spec, {.vorn_strict = true});
  // A check that could not run also returns text, so it cannot pass for an accepted document in
  // the cases that expect "".
  if (!found.ok()) return base::error_message(found.error());
  // Two layers are opened here: the result holds an optional refusal, and only a present refusal
  // has a text.
  return *found ? (*found)->text() : "";
}

TEST(OperationNameRefusals, Messages) {
  const std::string ok = "responses: {'200': {description: ok}}";
  // Each case pairs a body with its whole message, or with "" when it is accepted. An unclosed
  // brace as in {id/b forms no path parameter, so the later {id} rule has nothing to repeat.
  // Method names count under either extension prefix, which is why users.list is declared twice. A
  // body property renamed to id collides with the path parameter id, but the same property marked
  // readOnly does not. X-Request-Id and requestId collide although their spellings differ, because
  // both give the argument requestId.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"paths:\n  /a/{id}/b/{id}:\n    get: {" + ok + "}\n",
       "duplicate-path-parameter: route /a/{id}/b/{id} repeats path parameter \"id\"; give each path position a "
       "distinct name"},
      {"paths:\n  /a/{id/b:\n    get: {" + ok + "}\n", ""},
      {"paths:\n  /a:\n    get: {x-tolvane-sdk-group-name: users, x-tolvane-sdk-method-name: list, " + ok + "}\n"
       "  /b:\n    get: {x-tolvane-sdk-group-name: users, x-vorn-sdk-method-name: list, " + ok + "}\n",
       "sdk-method-collision: GET /b declares duplicate SDK method users.list; give the methods distinct declared "
       "names"},
      {"paths:\n  /a:\n    get:\n      parameters: [{name: id, in: query}, {name: id, in: header}]\n      " + ok + "\n",
       "request-property-camelcase-collision: GET /a parameters \"id\" and \"id\" in different locations declare the "
       "same request name \"id\"; give \"id\" another argument name with "
       "`x-tolvane-parameter-name` on the parameter (also beside its `$ref`; the name "
       "sent stays)"},
      {"paths:\n  /a:\n    get:\n      parameters: [{name: requestId, in: query}, {name: X-Request-Id, in: header}]\n"
       "      " + ok + "\n",
       "request-property-name-collision: GET /a parameters \"X-Request-Id\" and \"requestId\" in different locations "
       "declare the same request name \"requestId\"; give \"X-Request-Id\" another argument name with "
       "`x-tolvane-parameter-name` on the parameter (also beside its `$ref`; the name "
       "sent stays)"},
      {"paths:\n  /a:\n    get:\n      parameters: [{name: userId, in: query}, {name: user_id, in: query}]\n"
       "      " + ok + "\n",
       "request-property-camelcase-collision: GET /a parameters \"userId\" and \"user_id\" normalize to the same "
       "identifier; give \"user_id\" another argument name with "
       "`x-tolvane-parameter-name` on the parameter (also beside its `$ref`; the name "
       "sent stays)"},
      {"paths:\n  /a:\n    post:\n      parameters: [{name: userId, in: query}]\n"
       "      requestBody: {content: {application/json: {schema: {properties: {user_id: {type: string}}}}}}\n"
       "      " + ok + "\n",
       "request-property-camelcase-collision: POST /a parameters \"userId\" and \"user_id\" normalize to the same "
       "identifier; give the body property \"user_id\" another argument name with `x-tolvane-property-name` on its "
       "schema (the name sent stays)"},
      {"paths:\n  /a/{id}:\n    post:\n      parameters: [{name: id, in: path, required: true}]\n"
       "      requestBody: {content: {application/json: {schema: {properties: {ident: {type: string, "
       "x-tolvane-property-name: id}}}}}}\n      " + ok + "\n",
       "request-property-name-collision: POST /a/{id} body property \"id\" collides with another request property"
       ", the path parameter of that name; rename the method's argument of one of the two: "
       "`x-tolvane-parameter-name` on the parameter, or `x-tolvane-property-name` on the body property's schema "
       "(the names sent stay)"},
      {"paths:\n  /a/{id}:\n    post:\n      parameters: [{name: id, in: path, required: true}]\n"
       "      requestBody: {content: {application/json: {schema: {properties: {ident: {type: string, readOnly: true, "
       "x-tolvane-property-name: id}}}}}}\n      " + ok + "\n",
       ""},
      {"paths:\n  /a:\n    get:\n      parameters: [{name: kind, in: query, schema: {type: string, enum: ['-1']}}]\n"
       "      " + ok + "\n",
       "enum-name-unsuitable: GET /a parameter kind enum value \"-1\"; declare a usable name with x-tolvane-enum"},
      {"paths: {}\ncomponents:\n  schemas:\n    Pet: {type: object, discriminator: {propertyName: pet-type}}\n",
       "discriminant-value-unsuitable: #/components/schemas/Pet discriminant \"pet-type\"; use a letter-led "
       "identifier containing letters, numbers and underscores"},
      {"paths: {}\ncomponents:\n  schemas:\n    Base: {nullable: true, properties: {name: {type: string}}}\n"
       "    Pet: {allOf: [{$ref: '#/components/schemas/Base'}], properties: {name: {type: string}}}\n",
       "object-property-name-collision: #/components/schemas/Pet property \"name\" redeclares a nullable inherited "
       "property; give the declarations distinct names"},
  };
  for (const auto& [body, message] : cases) EXPECT_EQ(check_operations(body), message) << body;
}

// An enum value whose first letter or number, after marks, is an ASCII digit: read byte by byte while the value
// is ASCII, decoded once it is not.
TEST(OperationNameRefusals, EnumValuesLedByADigitAfterMarks) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"-1\u00e9", true},        // ASCII mark, then a digit
      {"\u20139a", true},        // a dash outside ASCII, then a digit
      {"-\u0663x", false},       // an Arabic-Indic digit is no ASCII digit
      {"-\u00e91", false},       // a letter outside ASCII comes first
      {"a-1", false},
  };
  for (const auto& [value, refused] : cases) {
    // The value stands in double quotes so that YAML reads it as a string. The second value, ok,
    // is a usable name, so a refusal can only come from the first.
    const std::string body = "paths:\n  /a:\n    get:\n      parameters: [{name: kind, in: query, schema: {type: "
                             "string, enum: [\"" + value + "\", ok]}}]\n      responses: {'200': {description: ok}}\n";
    const std::string message = check_operations(body);
    // Only the start of the message is compared, because its rest quotes the value and differs
    // from case to case.
    EXPECT_EQ(message.starts_with("enum-name-unsuitable: GET /a parameter kind enum value"), refused) << value;
    // An accepted value must give no message at all. Without this line, a refusal of some other
    // kind would pass as acceptance.
    EXPECT_TRUE(refused || message.empty()) << value << ": " << message;
  }
}

// Unlike the operation check, this one takes no file path and returns the refusal directly, with
// no error to unwrap. The strict option is off unless a test asks for it, whereas check_operations
// always turns it on.
std::string check_types(const std::string& body, const ir::LoweredApi& api = {}, bool vorn_strict = false) {
  const std::string yaml = std::string(kHead) + body;
  const document_refusals::Refused found = check_type_name_refusals(ir::testing::document(yaml), api,
                                                                    {.vorn_strict = vorn_strict});
  return found ? found->text() : "";
}

TEST(TypeNameRefusals, Messages) {
  // Keys whose types are both written are named apart after lowering; only Vorn refuses the two keys themselves.
  EXPECT_EQ(check_types("paths: {}\ncomponents: {schemas: {pet: {type: object}, Pet: {type: object}}}\n"), "");
  // The same document as above, now with the strict option: the key pet forms the type name Pet
  // and meets the key that is already spelled so.
  EXPECT_EQ(check_types("paths: {}\ncomponents: {schemas: {pet: {type: object}, Pet: {type: object}}}\n", {}, true),
            "type-name-collision: component schemas \"pet\" and \"Pet\" both declare type Pet; give them distinct "
            "names: an `x-tolvane-type-name` on one of them");
  EXPECT_EQ(check_types("paths: {}\ncomponents: {schemas: {pet_status: {type: object}, PetStatus: {type: object}}}\n"),
            "");
  EXPECT_EQ(check_types("paths: {}\ncomponents: {schemas: {pet: {type: string}, Pet: {type: object}}}\n"), "");

  ir::LoweredApi api;
  ir::Model model;
  model.type_name = "Long";
  // The file name is the module name plus ".py". 252 letters make 255 characters, the longest name
  // accepted here.
  model.module_name = std::string(252, 'm');
  api.namespaced_types.push_back({model, "a"});
  EXPECT_EQ(check_types("paths: {}\n", api), "");
  // The list holds its own copy of the model, so the edit has to go through the stored definition;
  // changing the local model would do nothing. One more letter makes 253 + 3 = 256 characters, one
  // too many.
  std::get<ir::Model>(api.namespaced_types[0].definition).module_name += "m";
  EXPECT_EQ(check_types("paths: {}\n", api),
            "generated-file-name-too-long: type Long would write " + std::string(253, 'm') +
                ".py, exceeding the filename limit; shorten its declared name (`x-tolvane-type-name` on the schema "
                "that gives it) or nested property names");

  ir::Model x;
  x.type_name = "X";
  // Assigning the list also drops the overlong type, which would otherwise still be refused. What
  // remains is one type name in two namespaces, and "a/b" counts as a namespace apart from "a"
  // although it is nested in it.
  api.namespaced_types = {{x, "a"}, {x, "a/b"}};
  EXPECT_EQ(check_types("paths: {}\n", api),
            "type-name-collision: type X is declared in namespaces \"a\" and \"a/b\"; give the types distinct declared "
            "names");
  api.type_definitions = {x};
  // One X outside any namespace and one inside "a" are accepted together. The refusal above needs
  // the name in two namespaces.
  api.namespaced_types = {{x, "a"}};
  EXPECT_EQ(check_types("paths: {}\n", api), "");
}

}  // namespace
}  // namespace tolvane::name_refusals

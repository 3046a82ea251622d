// The request-property-name-collision check on the raw document, and the finishing of name refusals.
#include "name_refusals/request_property_collision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "document_refusals/raw/document_value.h"
#include "document_refusals/raw/raw_tree.h"

namespace tolvane::name_refusals {
namespace {

// Parses YAML into the raw tree. A gtest ASSERT can only be used in a function returning void, so
// a parse error is recorded with EXPECT and a null value is returned, which lets the test run on
// and report.
json::Value tree_of(std::string_view yaml) {
  base::Result<json::Value, openapi::ReadError> value = document_refusals::parse_document_value(yaml);
  EXPECT_TRUE(value.ok()) << (value ? "" : value.error().text());
  return value ? std::move(value).value() : json::Value();
}

// Runs the check for one operation, given by path and upper-case method, and returns the message
// or "" when nothing collides.
std::string check(std::string_view yaml, std::string_view path, std::string_view method) {
  const json::Value tree = tree_of(yaml);
  const document_refusals::Refused found = check_request_property_collision(tree, path, method);
  return found ? found->text() : "";
}

// Appended to the documents below, some of which add more text after it. It ends inside
// components.schemas, so text that follows with four spaces of indentation adds another schema,
// and text with two spaces adds a sibling of schemas. Keep that ending when adding to it.
constexpr std::string_view kComponents = R"(
components:
  schemas:
    Base:
      properties:
        name: {type: string}
        id: {type: string, readOnly: true}
    Renamed:
      properties:
        title: {type: string, x-vorn-property-name: name}
)";

TEST(RequestPropertyCollision, DirectPropertyAgainstAReferencedPart) {
  // Both operations give the argument `name` twice, once directly and once through Base. In /pets
  // both declarations use the key name. In /labels the direct key is label, and only its declared
  // name is name. That difference decides which advice the message gives.
  const std::string doc = std::string(R"(
paths:
  /pets:
    post:
      requestBody:
        content:
          application/json:
            schema:
              allOf: [{$ref: '#/components/schemas/Base'}]
              properties:
                name: {type: string}
  /labels:
    post:
      requestBody:
        content:
          application/json:
            schema:
              allOf: [{$ref: '#/components/schemas/Base'}]
              properties:
                label: {type: string, x-tolvane-property-name: name}
)") + std::string(kComponents);
  // Under one key a declared name would rename both declarations: only declaring it once parts them.
  EXPECT_EQ(check(doc, "/pets", "POST"),
            "request-property-name-collision: POST /pets body property \"name\" "
            "collides with another request property, the one of that key in the body's allOf parts, which would give "
            "the method that argument twice (a declared name renames both); declare it once: remove it from the "
            "`properties` of the request body's schema");
  // Under two keys renaming either one parts them.
  EXPECT_EQ(check(doc, "/labels", "POST"),
            "request-property-name-collision: POST /labels body property \"name\" "
            "collides with another request property"
            ", of the same name in the body's allOf parts; give one of the two an `x-tolvane-property-name` on its "
            "schema (it renames the method's argument and the model's field; the name sent stays)");
  // Another operation of the same path, or a path without the body, finds nothing.
  EXPECT_EQ(check(doc, "/pets", "PUT"), "");
  EXPECT_EQ(check(doc, "/other", "POST"), "");
}

TEST(RequestPropertyCollision, DeclaredNamesRepeatedAcrossParts) {
  // The body of /pets is itself a reference, so the check has to follow it into requestBodies
  // before it sees the allOf. There Base brings the key name, and Renamed brings the key title
  // with the declared name `name`.
  const std::string doc = std::string(R"(
paths:
  /pets:
    put:
      requestBody: {$ref: '#/components/requestBodies/Pet'}
  /plain:
    put:
      requestBody:
        content:
          application/json:
            schema:
              properties:
                title: {type: string, x-vorn-property-name: name}
                name: {type: string}
)") + std::string(kComponents) + R"(
  requestBodies:
    Pet:
      content:
        application/json:
          schema:
            allOf: [{$ref: '#/components/schemas/Base'}, {$ref: '#/components/schemas/Renamed'}]
)";
  // The two keys differ, title and name, so the message offers a rename instead of asking for one
  // declaration to be removed.
  EXPECT_EQ(check(doc, "/pets", "PUT"),
            "request-property-name-collision: PUT /pets body property \"name\" "
            "collides with another request property"
            ", of the same name in the body's allOf parts; give one of the two an `x-tolvane-property-name` on its "
            "schema (it renames the method's argument and the model's field; the name sent stays)");
  // Without an allOf reference the direct properties are not compared with one another.
  EXPECT_EQ(check(doc, "/plain", "PUT"), "");
}

TEST(RequestPropertyCollision, ReadOnlyAndIgnoredPropertiesDoNotCount) {
  // Hidden is indented to continue the schemas map that the shared components leave open.
  const std::string doc = std::string(R"(
paths:
  /a:
    post:
      requestBody:
        content:
          application/json:
            schema:
              allOf: [{$ref: '#/components/schemas/Base'}, {$ref: '#/components/schemas/Hidden'}]
              properties:
                id: {type: string}
)") + std::string(kComponents) + R"(
    Hidden:
      x-tolvane-ignore: true
      properties:
        name: {type: string}
)";
  // `id` is readOnly in Base but still gathered from the referenced parts, so the direct `id` collides;
  // the ignored schema adds nothing, so `name` is not repeated.
  EXPECT_EQ(check(doc, "/a", "POST"),
            "request-property-name-collision: POST /a body property \"id\" "
            "collides with another request property, the one of that key in the body's allOf parts, which would give "
            "the method that argument twice (a declared name renames both); declare it once: remove it from the "
            "`properties` of the request body's schema");
}

TEST(RawTree, LocalReferencesAndDeclaredNames) {
  // In a reference ~1 stands for a slash and ~0 for a tilde, so #/a/b~1c/~0d leads through the
  // keys "b/c" and "~d" to the two-element list.
  const json::Value tree = tree_of(R"(
a: {"b/c": {"~d": [x, {$ref: '#/a/b~1c/~0d/+1'}]}}
loop: {$ref: '#/loop'}
n: null
)");
  // These references live in a tree of their own but are resolved against the first one, which is
  // the tree passed to follow_json_ref.
  const json::Value references = tree_of(
      "{found: {$ref: '#/a/b~1c/~0d/0'}, past_end: {$ref: '#/a/b~1c/~0d/2'}, to_null: {$ref: '#/n'},"
      " missing: {$ref: '#/a/missing'}}");
  EXPECT_EQ(document_refusals::follow_json_ref(tree, *references.as_object().get(std::string("found"))),
            json::Value::text("x"));
  // A reference that names nothing, or a null, ends the chain where it stands.
  for (const char* name : {"past_end", "to_null", "missing"}) {
    const json::Value* reference = references.as_object().get(std::string(name));
    // Addresses are compared, not values: the function must hand back the very node it was given,
    // not an equal one.
    EXPECT_EQ(&document_refusals::follow_json_ref(tree, *reference), reference) << name;
  }
  const json::Value* loop = tree.as_object().get(std::string("loop"));
  // A reference to itself must end too, again at the node it started from. Simply following it
  // would never finish.
  EXPECT_EQ(&document_refusals::follow_json_ref(tree, *loop), loop);

  // The blank name is not used, and the parameter name is taken ahead of the property name
  // although it is written last. It keeps its surrounding spaces, while the property name in the
  // next check is trimmed.
  const json::Value named =
      tree_of("{x-tolvane-property-name: '  ', x-vorn-property-name: v, x-vorn-parameter-name: ' p '}");
  EXPECT_EQ(document_refusals::declared_property_name(named), " p ");
  EXPECT_EQ(document_refusals::declared_property_name(tree_of("{x-vorn-property-name: ' v '}")), "v");
  EXPECT_EQ(document_refusals::declared_property_name(tree_of("[1]")), std::nullopt);

  // When x-tolvane-ignore holds a value, it decides alone: false and the text 'yes' both mean not
  // ignored, whatever x-vorn-ignore says. Null counts as absent, so the second key is asked.
  EXPECT_FALSE(document_refusals::is_marked_ignored(tree_of("{x-tolvane-ignore: false, x-vorn-ignore: true}")));
  EXPECT_TRUE(document_refusals::is_marked_ignored(tree_of("{x-tolvane-ignore: null, x-vorn-ignore: true}")));
  EXPECT_FALSE(document_refusals::is_marked_ignored(tree_of("{x-tolvane-ignore: 'yes', x-vorn-ignore: true}")));
}

}  // namespace
}  // namespace tolvane::name_refusals

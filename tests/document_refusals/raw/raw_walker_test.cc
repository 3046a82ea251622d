// The walk over the raw document's parts: what each hook is given, in which order, at which place; and the
// checks that run on it keeping their first finding.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "document_refusals/raw/component_references.h"
#include "document_refusals/raw/document_value.h"
#include "document_refusals/raw/extension_shapes.h"
#include "document_refusals/raw/raw_place.h"
#include "document_refusals/raw/raw_walker.h"

namespace tolvane::document_refusals {
namespace {

// A visitor that writes down its calls is sent over a small document, and the list is compared
// with the full expected sequence, so a change in order, place or selection shows up. The visitor
// states which parts it wants and how methods are ordered, and its hooks can end the walk by
// returning a refusal. The place type is then tested alone, and two real checks are run to see
// which of several faults they report.
json::Value walked_tree(std::string_view yaml) {
  base::Result<json::Value, openapi::ReadError> value = parse_document_value(yaml);
  EXPECT_TRUE(value.ok()) << yaml;
  // EXPECT_TRUE does not leave the function, so a failed read still has to return something: a
  // default value, with the failure already recorded.
  return value ? std::move(value).value() : json::Value();
}

// Writes down each call as "kind place", and refuses at the place `stop_at` when one is given.
class PartRecorder : public RawVisitor {
 public:
  PartRecorder(RawPart parts, MethodOrder order) : parts_(parts), order_(order) {}
  std::vector<std::string> calls;
  std::string stop_at;

  RawPart parts() const override { return parts_; }
  MethodOrder method_order() const override { return order_; }
  // This call arrives whatever parts() asks for, as the visitor that wants operations and servers
  // alone shows.
  Refused document(const json::Value&) override { return note("document", RawPlace("")); }
  Refused server(const json::Value&, const RawPlace& at) override { return note("server", at); }
  Refused path_item(const json::Value&, const RawOperationSite& site, const RawPlace& at) override {
    // A path item stands for all its methods, so its site names none.
    EXPECT_TRUE(site.method.empty());
    return note("path-item", at);
  }
  Refused operation(const json::Value&, const RawOperationSite& site, const RawPlace& at) override {
    // The site and the place must agree. For section "paths" and key "/p" the text is "paths//p",
    // and the method makes it "paths//p/get"; for the empty key it is "paths/" and then
    // "paths//get".
    EXPECT_EQ(RawPlace(RawPlace(RawPlace(""), site.section), site.path_key).text() + "/" + std::string(site.method),
              at.text());
    return note("operation", at);
  }
  Refused parameter(const json::Value&, const RawPlace& at) override { return note("parameter", at); }
  Refused media_type(const json::Value&, std::string_view name, const RawPlace& at) override {
    // The name is one step even when it holds a slash, as "text/plain" does, so it can be compared
    // with the last step but not cut out of the place's text.
    EXPECT_EQ(at.steps().back(), name);
    return note("media-type", at);
  }
  Refused schema(const json::Value&, const RawPlace& at) override { return note("schema", at); }
  Refused security_scheme(const json::Value&, const RawPlace& at) override { return note("security-scheme", at); }
  Refused component_section(const json::Value&, std::string_view kind, const RawPlace& at) override {
    EXPECT_EQ(at.steps().back(), kind);
    return note("section", at);
  }

 private:
  RawPart parts_;
  MethodOrder order_;

  Refused note(std::string_view kind, const RawPlace& at) {
    calls.push_back(std::string(kind) + " " + at.text());
    // The call is written down before this test, so the refused place is the last one in the list.
    // An empty stop_at has to be ruled out first: the document's own place is the empty text and
    // would match it at once.
    if (!stop_at.empty() && at.text() == stop_at) return RefusalFinding("stopped at " + stop_at);
    return std::nullopt;
  }
};

constexpr RawPart kEveryPart = RawPart::Server | RawPart::PathItem | RawPart::Operation | RawPart::Parameter |
                               RawPart::MediaType | RawPart::Schema | RawPart::SecurityScheme |
                               RawPart::ComponentSection;

// Several parts are here to be passed over: the servers of a path item, the path whose value is 3,
// the schema of a header and the examples section. Methods and component sections are written in
// another order than the walk takes. A get that is an empty list still counts as an operation.
constexpr std::string_view kEveryPartDocument = R"(
servers: [{url: a}]
paths:
  /p:
    parameters: [{name: q, in: query, schema: {type: string}}]
    trace: {}
    patch: {}
    head: {}
    get:
      parameters: [{$ref: '#/components/parameters/P'}, {name: c, in: header, content: {text/plain: {schema: {}}}}]
      requestBody: {content: {application/json: {schema: {$ref: '#/components/schemas/S'}}}}
      responses: {'200': {content: {application/json: {}}}}
      servers: [{url: b}]
    servers: [{url: unread}]
  '': {get: []}
  /no-item: 3
webhooks:
  hook: {post: {}}
components:
  headers: {H: {schema: {}}}
  schemas: {S: {type: object}}
  parameters: {P: {name: p, in: query, schema: {type: integer}}}
  securitySchemes: {k: {type: http}}
  requestBodies: {B: {content: {a/b: {}}}}
  responses: {R: {}}
  examples: {E: {}}
)";

TEST(RawWalker, VisitsEveryPartInOrderAtItsPlace) {
  const json::Value tree = walked_tree(kEveryPartDocument);
  PartRecorder every(kEveryPart, MethodOrder::Fields);
  EXPECT_FALSE(walk_raw_document(tree, every));
  // Operations come before the parameters of their path item, and the path item itself comes last.
  // Within an operation the order is parameters, request body, responses, servers. References are
  // not followed: the first parameter of get is reported with nothing below it, and P's schema
  // appears under components.
  const std::vector<std::string> expected = {
      "document ",
      "server servers/0",
      "operation paths//p/get",
      "parameter paths//p/get/parameters/0",
      "parameter paths//p/get/parameters/1",
      "media-type paths//p/get/parameters/1/content/text/plain",
      "schema paths//p/get/parameters/1/content/text/plain/schema",
      "media-type paths//p/get/requestBody/content/application/json",
      "schema paths//p/get/requestBody/content/application/json/schema",
      "media-type paths//p/get/responses/200/content/application/json",
      "server paths//p/get/servers/0",
      "operation paths//p/head",
      "operation paths//p/patch",
      "operation paths//p/trace",
      "parameter paths//p/parameters/0",
      "schema paths//p/parameters/0/schema",
      "path-item paths//p",
      "operation paths//get",
      "path-item paths/",
      "operation webhooks/hook/post",
      "path-item webhooks/hook",
      "section components/securitySchemes",
      "security-scheme components/securitySchemes/k",
      "section components/requestBodies",
      "media-type components/requestBodies/B/content/a/b",
      "section components/headers",
      "section components/schemas",
      "schema components/schemas/S",
      "section components/parameters",
      "parameter components/parameters/P",
      "schema components/parameters/P/schema",
      "section components/responses",
  };
  EXPECT_EQ(every.calls, expected);

  // Only the parts asked for; the read methods by rank, so `patch` before `head` and never `trace`.
  PartRecorder few(RawPart::Operation | RawPart::Server, MethodOrder::Read);
  EXPECT_FALSE(walk_raw_document(tree, few));
  EXPECT_EQ(few.calls, (std::vector<std::string>{"document ", "server servers/0", "operation paths//p/get",
                                                 "server paths//p/get/servers/0", "operation paths//p/patch",
                                                 "operation paths//p/head", "operation paths//get",
                                                 "operation webhooks/hook/post"}));

  // The first refusal ends the walk.
  PartRecorder stopped(kEveryPart, MethodOrder::Fields);
  stopped.stop_at = "paths//p/get/parameters/1";
  Refused found = walk_raw_document(tree, stopped);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->text(), "stopped at paths//p/get/parameters/1");
  EXPECT_EQ(stopped.calls.back(), "parameter paths//p/get/parameters/1");

  // A document that is no mapping has no parts.
  PartRecorder none(kEveryPart, MethodOrder::Fields);
  EXPECT_FALSE(walk_raw_document(walked_tree("[1]"), none));
  // Even the document call is left out in this case.
  EXPECT_TRUE(none.calls.empty());
}

// A slash is put in front of a step unless the text so far is empty, so the empty key and then "b"
// give "b", while the same steps after "paths/a" give "paths/a//c". The steps keep the empty key,
// which the text loses at the start. A starting text counts as no step.
TEST(RawWalker, PlacesJoinStepsWithNoSlashAfterAnEmptyStart) {
  const RawPlace root("");
  const RawPlace empty_key(root, "");
  const RawPlace key(empty_key, "b");
  const RawPlace index(key, std::size_t{2});
  EXPECT_EQ(empty_key.text(), "");
  EXPECT_EQ(index.text(), "b/2");
  EXPECT_EQ(index.steps(), (std::vector<std::string>{"", "b", "2"}));
  const RawPlace started("paths/a");
  EXPECT_EQ(RawPlace(RawPlace(started, ""), "c").text(), "paths/a//c");
  EXPECT_TRUE(started.steps().empty());
  EXPECT_TRUE(root.is_root());
  EXPECT_FALSE(started.is_root());
}

// Where two operations of one path item are both wrong, the checks name the one they have always named first.
TEST(RawWalker, ChecksKeepTheirFirstFinding) {
  // head is written first, yet patch is reported, as the read methods put it earlier. patch holds
  // two faults, and the one on the operation itself is named before the one on its server.
  const json::Value shapes = walked_tree(R"(
paths:
  /a:
    head: {x-vorn-idempotent: 'no'}
    patch: {x-vorn-idempotent: 'yes', servers: [{x-vorn-server-name: 1}]}
)");
  Refused shape = check_extension_shapes(shapes, nullptr);
  ASSERT_TRUE(shape);
  EXPECT_NE(shape->text().find("at paths//a/patch is the text \"yes\""), std::string::npos) << shape->text();

  // Both references lead nowhere. The one inside the operation is named, although the path item's
  // own parameters are written above it.
  const json::Value references = walked_tree(R"(
paths:
  /a:
    parameters: [{$ref: '#/components/parameters/Gone'}]
    options: {responses: {'200': {$ref: '#/nowhere'}}}
)");
  Refused reference = check_path_item_references(references, "spec.yaml", {});
  ASSERT_TRUE(reference);
  EXPECT_NE(reference->text().find("paths//a/options/responses/200: #/nowhere"), std::string::npos)
      << reference->text();
}

}  // namespace
}  // namespace tolvane::document_refusals

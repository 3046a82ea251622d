// Response keys: error responses and classes, the success response, and the success-response helpers.
#include "ir/api/responses.h"

#include <gtest/gtest.h>

#include "ir/api/success_responses.h"
#include "ir/support/documents.h"

namespace tolvane::ir {
namespace {

// The text is appended below "responses:", which is indented by six spaces, so status keys must
// come with eight and end their own lines.
openapi::OpenApi document_with(std::string_view responses_yaml) {
  return testing::document(std::string("openapi: 3.0.0\npaths:\n  /x:\n    get:\n      responses:\n") +
                           std::string(responses_yaml));
}

// The result refers into the document, which must outlive it. The document needs a first path with
// a GET operation, since neither is checked.
const openapi::Operation& operation_of(const openapi::OpenApi& document) { return *document.paths.entry(0).second.get; }

// "status:description" per error response.
std::vector<std::string> errors_of(std::string_view responses_yaml) {
  // The document is kept in a local because the entries read in the loop point to its responses.
  const openapi::OpenApi document = document_with(responses_yaml);
  std::vector<std::string> out;
  for (const auto& [status, response] : error_responses(operation_of(document).responses)) {
    out.push_back(std::to_string(status) + ":" + response->description.value_or(""));
  }
  return out;
}

TEST(ErrorResponses, OneEntryPerStatusInDocumentOrder) {
  // The keys 200 and default are no errors. The range 4XX counts by its leading digit, which gives
  // the status 4.
  EXPECT_EQ(errors_of("        '200': {description: ok}\n        '404': {description: nf}\n"
                      "        4XX: {description: range}\n        default: {description: d}\n"),
            (std::vector<std::string>{"404:nf", "4:range"}));
  // An inexact key beats an exact one of the same status wherever it stands; otherwise the later wins.
  EXPECT_EQ(errors_of("        '0404': {description: padded}\n        '404': {description: exact}\n"),
            (std::vector<std::string>{"404:padded"}));
  EXPECT_EQ(errors_of("        '404': {description: first}\n        '404 Not Found': {description: phrase}\n"),
            (std::vector<std::string>{"404:phrase"}));
  EXPECT_EQ(errors_of("        '404': {description: first}\n        '+404': {description: plus}\n"),
            (std::vector<std::string>{"404:plus"}));
  // A key with white space before its 2 is not a success key; "-404" and the empty key are nothing.
  EXPECT_EQ(errors_of("        ' 200': {description: spaced}\n        '-404': {description: minus}\n"
                      "        '': {description: empty}\n"),
            (std::vector<std::string>{"200:spaced"}));
}

TEST(ErrorClasses, AscendingStatusWithTheTableNames) {
  const openapi::OpenApi document =
      document_with("        '500': {description: a}\n        '400': {description: b}\n"
                    "        '419': {description: c}\n        '499': {description: d}\n"
                    "        '498': {description: e}\n        '428': {description: f}\n");
  std::vector<std::string> names;
  for (const ErrorClass& error : error_classes(operation_of(document).responses)) {
    names.push_back(std::to_string(error.status_code) + " " + error.class_name);
  }
  // The document lists the statuses out of order and they come back ascending. 419 is missing from
  // the result because it has no class name, so a status without one is left out.
  EXPECT_EQ(names, (std::vector<std::string>{"400 BadRequestError", "428 PreconditionError",
                                             "498 InvalidTokenError", "499 ClientClosedRequestError",
                                             "500 InternalServerError"}));
}

std::string success_of(std::string_view responses_yaml) {
  const openapi::OpenApi document = document_with(responses_yaml);
  const auto* entry = success_response_by_key(operation_of(document));
  // The key is returned as the document spells it, so "0201" keeps its zero. It is copied into the
  // result before the document goes away.
  return entry == nullptr ? "none" : entry->first;
}

TEST(SuccessResponse, ContentFirstThen200ThenPlain2xxThenDefault) {
  // Usable content outweighs the status: 201 wins over a 200 that has none. Without content on
  // either side, as in the next case, 200 wins.
  EXPECT_EQ(success_of("        '201': {description: a, content: {application/json: {}}}\n"
                       "        '200': {description: b}\n"),
            "201");
  EXPECT_EQ(success_of("        '201': {description: a}\n        '200': {description: b}\n"), "200");
  // A 2XX range without content is passed over in favour of default.
  EXPECT_EQ(success_of("        2XX: {description: a}\n        default: {description: b}\n"), "default");
  // Neither key is 200 and both read as plain success codes, so the first in the document is
  // taken.
  EXPECT_EQ(success_of("        '0201': {description: a}\n        '+204': {description: b}\n"), "0201");
  // A bare "json" key is not usable content.
  EXPECT_EQ(success_of("        '200': {description: a, content: {json: {}}}\n"), "none");
  // The bare "json" key does no harm beside a usable entry.
  EXPECT_EQ(success_of("        '200': {description: a, content: {application/json: {}, json: {}}}\n"), "200");
  EXPECT_EQ(success_of("        '404': {description: a}\n"), "none");
}

TEST(WithEventStreamAsJson, OneJsonEntryHoldingTheChosenEntry) {
  const auto converted = [](std::string_view content) {
    const openapi::OpenApi document = document_with(std::string("        '200':\n          description: ok\n") +
                                                    std::string(content));
    const openapi::Operation copy = with_event_stream_as_json(operation_of(document));
    // This refers into the converted copy, which therefore has to stay a named local while the
    // entry is read.
    const auto& result = copy.responses.get("200")->content;
    EXPECT_EQ(result.size(), 1u);
    const openapi::MediaTypeDecl* entry = result.get("application/json");
    // The schema's description serves as a label for the entry that was chosen. "?" would mean a
    // schema without a description, and "empty" no JSON entry or one without a schema.
    return entry != nullptr && entry->schema ? entry->schema->description.value_or("?") : std::string("empty");
  };
  // The event stream is chosen even though a JSON entry stands before it.
  EXPECT_EQ(converted("          content:\n            application/json: {schema: {description: json}}\n"
                      "            text/event-stream: {schema: {description: events}}\n"),
            "events");
  EXPECT_EQ(converted("          content:\n            text/plain: {schema: {description: text}}\n"), "text");
  // A response without content must still come back with exactly one entry, as the size check in
  // the lambda demands.
  EXPECT_EQ(converted(""), "empty");
}

TEST(SuccessResponseHelpers, SchemaTypeAndEmptySuccess) {
  const auto type_of = [](std::string_view responses) {
    // The temporary document lives until the end of this statement, which is long enough for the
    // operation to be read.
    const std::optional<TypeRef> type = response_type(operation_of(document_with(responses)));
    return type ? debug_text(*type) : std::string("none");
  };
  // The JSON entry decides even without a schema: the result is Any, not the string type of the
  // wildcard entry.
  EXPECT_EQ(type_of("        '200': {description: a, content: {application/json: {}, "
                    "'*/*': {schema: {type: string}}}}\n"),
            "Any");
  // Plain text without a schema is still known to be a string, whereas an event stream gives no
  // type.
  EXPECT_EQ(type_of("        '200': {description: a, content: {text/plain: {}}}\n"), "Str");
  EXPECT_EQ(type_of("        '200': {description: a, content: {text/event-stream: {}}}\n"), "none");
  EXPECT_EQ(type_of("        '200': {description: a, content: {application/json: {schema: {nullable: true}}}}\n"),
            "Optional[Any]");
  EXPECT_EQ(type_of("        '200': {description: a, content: {application/json: {schema: "
                    "{type: string, nullable: true}}}}\n"),
            "Optional[Str]");

  const auto nothing = [](std::string_view responses) {
    return returns_nothing(operation_of(document_with(responses)));
  };
  // A 204 settles it, even beside a 200 that has content.
  EXPECT_TRUE(nothing("        '200': {description: a, content: {application/json: {schema: {}}}}\n"
                      "        '204': {description: b}\n"));
  EXPECT_TRUE(nothing("        '201': {description: b}\n"));
  // Here the bare 201 is not enough, because the 200 beside it has content.
  EXPECT_FALSE(nothing("        '200': {description: a, content: {application/json: {schema: {}}}}\n"
                       "        '201': {description: b}\n"));
  // A range key does not count as an empty success, even without content.
  EXPECT_FALSE(nothing("        2XX: {description: b}\n"));

  // Case and parameters such as the charset are ignored. An event stream is not text here,
  // although its type starts with "text/".
  EXPECT_TRUE(is_text_media_type("Text/Plain;charset=utf-8"));
  EXPECT_FALSE(is_text_media_type("TEXT/EVENT-STREAM"));
  EXPECT_TRUE(is_file_media_type(" image/png"));
  EXPECT_FALSE(is_file_media_type("application/json"));
}

TEST(SuccessResponseHelpers, ReturnsFile) {
  const auto file = [](std::string_view content) {
    // Blob is there to be reached through a reference, which is why the document is passed along
    // with the responses. Media types are appended below "content:" and need twelve spaces.
    const openapi::OpenApi document = testing::document(
        std::string("openapi: 3.0.0\ncomponents:\n  schemas:\n    Blob: {type: string, format: binary}\n"
                    "paths:\n  /x:\n    get:\n      responses:\n        '200':\n          description: ok\n"
                    "          content:\n") +
        std::string(content));
    return returns_file(document, operation_of(document).responses);
  };
  EXPECT_TRUE(file("            application/pdf: {}\n"));
  // A text entry without a binary schema keeps the response from being a file, even with a PDF
  // beside it.
  EXPECT_FALSE(file("            text/html: {}\n            application/pdf: {}\n"));
  // Beside JSON, the PDF counts only because its referenced schema is binary. Without that schema,
  // as in the next case, the response is no file.
  EXPECT_TRUE(file("            application/json: {}\n            application/pdf: {schema: "
                   "{$ref: '#/components/schemas/Blob'}}\n"));
  EXPECT_FALSE(file("            application/json: {}\n            application/pdf: {}\n"));
  // The byte format makes even plain text a file, but not once a JSON entry stands beside it.
  EXPECT_TRUE(file("            text/plain: {schema: {type: string, format: byte}}\n"));
  EXPECT_FALSE(file("            text/plain: {schema: {type: string, format: byte}}\n"
                    "            application/json: {}\n"));
}

}  // namespace
}  // namespace tolvane::ir

// The key matchers that the readers of other input forms share: field numbers in table order, and the
// number past the last field for a key the record does not name.
#include <gtest/gtest.h>

#include "openapi/model/open_api.h"
#include "openapi/read/word_kind_readings.h"

namespace tolvane::openapi {
namespace {

// These numbers are positions in the tables, so a field inserted in the middle moves all later
// ones and the expectations with them. Rows are chosen to pin early, middle and last positions,
// together with keys that miss.
TEST(KeyTables, NumbersOfTheSharedMatchers) {
  EXPECT_EQ(server_field_from_key("url"), 0u);
  EXPECT_EQ(server_field_from_key("x-vorn-default-url"), 6u);
  // The server table ends at 6 with x-vorn-default-url, so 7 means no match. Keys are compared
  // with their case, and `URL` is not `url`.
  EXPECT_EQ(server_field_from_key("URL"), 7u);
  EXPECT_EQ(path_item_field_from_key("$ref"), 0u);
  EXPECT_EQ(path_item_field_from_key("delete"), 4u);
  EXPECT_EQ(path_item_field_from_key("parameters"), 7u);
  // `options` is an HTTP method, but not one this table names: it gets 8, one past `parameters`.
  EXPECT_EQ(path_item_field_from_key("options"), 8u);
  EXPECT_EQ(operation_field_from_key("operationId"), 0u);
  EXPECT_EQ(operation_field_from_key("x-tolvane-sdk-group-name"), 6u);
  EXPECT_EQ(operation_field_from_key("servers"), 10u);
  EXPECT_EQ(operation_field_from_key("x-vorn-pagination"), 20u);
  EXPECT_EQ(operation_field_from_key("x-codegen-request-body-name"), 25u);
  EXPECT_EQ(operation_field_from_key("security"), 27u);
  // `security` is the last operation field, at 27, so `deprecated` falls through to 28.
  EXPECT_EQ(operation_field_from_key("deprecated"), 28u);
  EXPECT_EQ(parameter_field_from_key("$ref"), 0u);
  EXPECT_EQ(parameter_field_from_key("in"), 2u);
  EXPECT_EQ(parameter_field_from_key("x-vorn-sdk-variable"), 18u);
  EXPECT_EQ(parameter_field_from_key("Name"), 19u);
  EXPECT_EQ(media_type_field_from_key("x-tolvane-sdk-method-name"), 0u);
  EXPECT_EQ(media_type_field_from_key("itemSchema"), 3u);
  EXPECT_EQ(media_type_field_from_key("encoding"), 6u);
  // The document key is `itemSchema`; the underscore spelling is not accepted in its place.
  EXPECT_EQ(media_type_field_from_key("item_schema"), 7u);
  EXPECT_EQ(encoding_field_from_key("contentType"), 0u);
  EXPECT_EQ(encoding_field_from_key("style"), 1u);
  EXPECT_EQ(encoding_field_from_key("explode"), 2u);
  EXPECT_EQ(encoding_field_from_key("headers"), 3u);
  EXPECT_EQ(response_field_from_key("content"), 2u);
  EXPECT_EQ(response_field_from_key("headers"), 3u);
  EXPECT_EQ(request_body_field_from_key("required"), 1u);
  EXPECT_EQ(request_body_field_from_key("from_component"), 4u);
  EXPECT_EQ(pagination_field_from_key("next_cursor"), 1u);
  // Pagination keys go the other way and use underscores, so `nextCursor` misses.
  EXPECT_EQ(pagination_field_from_key("nextCursor"), 4u);
  EXPECT_EQ(streaming_field_from_key("response-stream"), 2u);
  // Streaming keys are hyphenated, as `response-stream` is, and `stream_condition` misses.
  EXPECT_EQ(streaming_field_from_key("stream_condition"), 5u);
  EXPECT_EQ(field_from_key<SecurityScheme>("$ref"), 0u);
  EXPECT_EQ(field_from_key<SecurityScheme>("in"), 4u);
  EXPECT_EQ(field_from_key<SecurityScheme>("x-vorn-token-variable-name"), 13u);
  EXPECT_EQ(field_from_key<SecurityScheme>("description"), 14u);
  // The rejected word is quoted with its case kept, and the accepted ones are in lower case.
  EXPECT_EQ(stream_format_unknown_variant("SSE"), "unknown variant `SSE`, expected `sse` or `json`");
}

}  // namespace
}  // namespace tolvane::openapi

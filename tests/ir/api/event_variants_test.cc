// The event table of a server-sent-events endpoint.
#include "ir/api/event_variants.h"

#include <gtest/gtest.h>

#include "ir/support/documents.h"

namespace tolvane::ir {
namespace {

// The members cover a const, an enum with two values and a const that is not a string. Three has a
// property beyond `event` and `data`. The mapping's targets, Ping and pong, are not defined as
// components.
const char* const kDocument = R"(
openapi: 3.0.0
components:
  schemas:
    Events:
      oneOf:
        - {$ref: '#/components/schemas/start_event'}
        - {$ref: '#/components/schemas/Delta'}
        - {$ref: '#/components/schemas/Numbered'}
      discriminator:
        propertyName: event
        mapping: {ping: '#/components/schemas/Ping', pong: '#/components/schemas/pong'}
    start_event:
      properties: {event: {const: start}, data: {type: object}}
    Delta:
      properties: {event: {enum: [delta, other]}, data: {type: string}}
    Numbered:
      properties: {event: {const: 5}, data: {}}
    Three:
      properties: {event: {const: x}, data: {}, extra: {}}
)";

std::vector<std::string> rows(const std::vector<EventVariant>& variants) {
  std::vector<std::string> out;
  for (const EventVariant& variant : variants) out.push_back(variant.event_name + " " + variant.type_name);
  return out;
}

TEST(EventVariants, FromMembersAndFromTheMapping) {
  const openapi::OpenApi document = testing::document(kDocument);
  const openapi::Schema& events = *document.components.schemas.get("Events");
  // Numbered passes as an envelope even with a number for its event, so this check and the rows
  // below can disagree about a member.
  EXPECT_TRUE(all_event_envelopes(*events.one_of, document));
  // A member whose event value is not a string leaves no row.
  EXPECT_EQ(rows(event_variants_from_members(*events.one_of, document)),
            (std::vector<std::string>{"start StartEvent", "delta Delta"}));
  // The rows come from the mapping alone: undefined targets still give type names, with `pong`
  // turned into "Pong".
  EXPECT_EQ(rows(event_variants_from_mapping(events.discriminator->mapping)),
            (std::vector<std::string>{"ping Ping", "pong Pong"}));

  // The additional property `extra` is what disqualifies this member.
  const openapi::Schema three = testing::schema("{oneOf: [{$ref: '#/components/schemas/Three'}]}");
  EXPECT_FALSE(all_event_envelopes(*three.one_of, document));
  // A reference to an undefined component and an inline object are both tolerated: neither is an
  // envelope, and neither leaves a row.
  const openapi::Schema missing = testing::schema("{oneOf: [{$ref: '#/components/schemas/Gone'}, {type: object}]}");
  EXPECT_FALSE(all_event_envelopes(*missing.one_of, document));
  EXPECT_TRUE(event_variants_from_members(*missing.one_of, document).empty());
  // With no members the check holds trivially, so true does not imply that there are any events.
  EXPECT_TRUE(all_event_envelopes({}, document));
}

}  // namespace
}  // namespace tolvane::ir

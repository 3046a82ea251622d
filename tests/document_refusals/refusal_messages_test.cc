// The refusal ids and the messages built from them.
#include "document_refusals/refusal_messages.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace tolvane::document_refusals {
namespace {

// Compares whole strings, so any change to an id's spelling or to a message's punctuation fails
// here. Two ways of building a message are covered. document_refusal adds its strict suffix at
// once, while name_refusal leaves the suffix out and finish_name_refusal adds it later to the
// finished error.
TEST(RefusalIds, TextsInTheirFixedOrder) {
  EXPECT_EQ(refusal_id(DocumentRefusal::kUnsupportedOpenapiVersion), "unsupported-openapi-version");
  EXPECT_EQ(refusal_id(DocumentRefusal::kExampleMissingRequiredQueryParameter),
            "example-missing-required-query-parameter");
  EXPECT_EQ(refusal_id(DocumentRefusal::kVersionHeaderRedeclaredAsParameter), "version-header-redeclared-as-parameter");
  EXPECT_EQ(refusal_id(NameRefusal::kDiscriminantValueUnsuitable), "discriminant-value-unsuitable");
  EXPECT_EQ(refusal_id(NameRefusal::kRequestPropertyNameCollision), "request-property-name-collision");
  EXPECT_EQ(refusal_id(NameRefusal::kTypeNameNotLetterLed), "type-name-not-letter-led");
}

TEST(DocumentRefusal, IdEvidenceAndTheStrictSuffix) {
  // The evidence holds a real line break, which document_refusal keeps as it is in both modes;
  // strict only appends the suffix.
  const auto message = [](bool strict) {
    return base::error_message(
        document_refusal("api.yaml", strict, DocumentRefusal::kPathWithoutLeadingSlash, "paths/pets\nx"));
  };
  EXPECT_EQ(message(false), "invalid OpenAPI document api.yaml: path-without-leading-slash: paths/pets\nx");
  EXPECT_EQ(message(true),
            "invalid OpenAPI document api.yaml: path-without-leading-slash: paths/pets\nx (vorn-strict refusal)");
  // A name refusal gets its suffix only when it is finished.
  EXPECT_EQ(base::error_message(name_refusal("api.yaml", NameRefusal::kTypeNameCollision, "a")),
            "invalid OpenAPI document api.yaml: type-name-collision: a");
}

TEST(FinishNameRefusal, EscapesLineBreaksAndAddsTheStrictSuffix) {
  // Built by hand with both kinds of line break, so that each must come out as a backslash and a
  // letter. Both calls below start from this same value.
  const base::Status refusal = base::errors::InvalidSpec{"api.yaml", "type-name-collision: a\nb\rc"};
  base::Status plain = finish_name_refusal(refusal, false);
  EXPECT_EQ(base::error_message(plain.error()), "invalid OpenAPI document api.yaml: type-name-collision: a\\nb\\rc");
  base::Status strict = finish_name_refusal(refusal, true);
  EXPECT_EQ(base::error_message(strict.error()),
            "invalid OpenAPI document api.yaml: type-name-collision: a\\nb\\rc (vorn-strict: Vorn refuses this "
            "document)");
  // An error of another kind comes back equal even in strict mode, without a suffix.
  const base::Status other = base::errors::UnknownSpecFormat{"api.txt"};
  EXPECT_EQ(finish_name_refusal(other, true).error(), other.error());
  // A success stays a success: strict mode alone creates no error.
  EXPECT_TRUE(finish_name_refusal(base::Status(), true).ok());
}

}  // namespace
}  // namespace tolvane::document_refusals

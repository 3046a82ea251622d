// The refusal ids and the messages built from them.
#include "document_refusals/shared/refusal_messages.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "base/error.h"

namespace tolvane::document_refusals {
namespace {

TEST(RefusalIds, TextsInTheirFixedOrder) {
  EXPECT_EQ(refusal_id(DocumentRefusal::kUnsupportedOpenapiVersion), "unsupported-openapi-version");
  EXPECT_EQ(refusal_id(DocumentRefusal::kExampleMissingRequiredQueryParameter),
            "example-missing-required-query-parameter");
  EXPECT_EQ(refusal_id(DocumentRefusal::kVersionHeaderRedeclaredAsParameter), "version-header-redeclared-as-parameter");
  EXPECT_EQ(refusal_id(NameRefusal::kDiscriminantValueUnsuitable), "discriminant-value-unsuitable");
  EXPECT_EQ(refusal_id(NameRefusal::kRequestPropertyNameCollision), "request-property-name-collision");
  EXPECT_EQ(refusal_id(NameRefusal::kTypeNameNotLetterLed), "type-name-not-letter-led");
}

// Each family of refusal finishes the same finding in its own words; only the runner of the checks adds them.
TEST(RefusalError, EachFamilyFinishesTheFindingInItsOwnWords) {
  const auto message = [](bool strict, RefusalFamily family, const RefusalFinding& finding) {
    return base::error_message(refusal_error("api.yaml", {.vorn_strict = strict}, family, finding));
  };
  const RefusalFinding document(DocumentRefusal::kPathWithoutLeadingSlash, "paths/pets\nx");
  EXPECT_EQ(message(false, RefusalFamily::Document, document),
            "invalid OpenAPI document api.yaml: path-without-leading-slash: paths/pets\nx");
  EXPECT_EQ(message(true, RefusalFamily::Document, document),
            "invalid OpenAPI document api.yaml: path-without-leading-slash: paths/pets\nx (vorn-strict refusal)");

  const RefusalFinding name(NameRefusal::kTypeNameCollision, "a\nb\rc");
  EXPECT_EQ(message(false, RefusalFamily::Name, name),
            "invalid OpenAPI document api.yaml: type-name-collision: a\\nb\\rc");
  EXPECT_EQ(message(true, RefusalFamily::Name, name),
            "invalid OpenAPI document api.yaml: type-name-collision: a\\nb\\rc (vorn-strict: Vorn refuses this "
            "document)");
  // A document refusal that a name check finds is finished as a name refusal.
  EXPECT_EQ(message(true, RefusalFamily::Name, RefusalFinding(DocumentRefusal::kHeapExhausted, "c")),
            "invalid OpenAPI document api.yaml: heap-exhausted: c (vorn-strict: Vorn refuses this document)");

  const RefusalFinding own("the root client's parameter `x`\n");
  EXPECT_EQ(own.text(), "the root client's parameter `x`\n");
  EXPECT_EQ(message(true, RefusalFamily::Plain, own),
            "invalid OpenAPI document api.yaml: the root client's parameter `x`\n");
}

// One rule's findings over a document become one message: the first in full, each later place once before the
// first one's fix (twenty of them, then their count), a finding of another rule left out.
TEST(EveryPlace, NamesTheFirstTwentyLaterPlacesThenTheirCount) {
  EXPECT_FALSE(EveryPlace().finding());

  EveryPlace apart;
  for (int i = 0; i < 25; ++i) {
    apart.add(RefusalFinding(NameRefusal::kSdkMethodCollision, "p" + std::to_string(i) + "; a; b", "fix"));
  }
  apart.add(RefusalFinding(NameRefusal::kSdkMethodCollision, "p1; a; b", "fix"));
  apart.add(RefusalFinding(NameRefusal::kTypeNameCollision, "other", "its fix"));
  std::string later;
  for (int i = 1; i <= 20; ++i) later += "p" + std::to_string(i) + "; a; b" + (i < 19 ? ", " : i == 19 ? " and " : "");
  EXPECT_EQ(std::move(apart).finding()->text(), "sdk-method-collision: p0; a; b; so do: " + later + " and 4 more; fix");

  // Without a fix apart, a place ends at its first "; ".
  EveryPlace within;
  within.add(RefusalFinding(DocumentRefusal::kPathWithoutLeadingSlash, "a; fix a"));
  within.add(RefusalFinding(DocumentRefusal::kPathWithoutLeadingSlash, "b; fix b"));
  EXPECT_EQ(std::move(within).finding()->text(), "path-without-leading-slash: a; so do: b; fix a");

  EveryPlace alone;
  RefusalFinding own("the place");
  own.fix = "its fix";
  alone.add(own);
  EXPECT_EQ(std::move(alone).finding()->text(), "the place; its fix");
}

}  // namespace
}  // namespace tolvane::document_refusals

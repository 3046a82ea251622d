// An endpoint's fact records in the lowered dump, which writes them flat among the endpoint's fields: each fact
// under its own name, and under no other.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "ir/api/endpoint.h"
#include "ir/api/lowered_dump.h"

namespace tolvane::ir {
namespace {

// The members of the endpoint's dump that are true, or that name a shape or an inheritance other than the default.
std::set<std::string> facts_shown(const Endpoint& endpoint) {
  // The dump is held in a variable so that it outlives the loop over its members.
  const json::Value dumped = dump_endpoint(endpoint);
  std::set<std::string> shown;
  for (const auto& [key, value] : dumped.as_object()) {
    // A false flag is skipped, which leaves only the facts that were set. Numbers, lists and
    // nested values never enter the set.
    if (value.is_bool() && value.as_bool()) shown.insert(key);
    if (value.is_text() && (key == "body_schema_shape" || key == "body_inheritance")) {
      // Other and None are the defaults and stay out. Any other value is joined to its key, so a
      // shape of Reference is shown as body_schema_shape=Reference and a wrong value fails as
      // surely as a wrong key.
      if (value.as_text() != "Other" && value.as_text() != "None") shown.insert(key + "=" + value.as_text());
    }
  }
  return shown;
}

// Sets one fact at a time on a default endpoint and compares the whole set of facts shown. A fact
// that is not written, is written under a neighbour's name or is written under two names fails its
// row.
TEST(EndpointDump, EachGroupedFactIsWrittenUnderItsOwnName) {
  struct Case {
    const char* shown;
    // Changes the one field the row is about. The std::function type lets lambdas of different
    // types share an array.
    std::function<void(Endpoint&)> set;
  };
  // Several dump names differ from their fields: additional_properties_undeclared is written as
  // body_ref_closed, same_as_response as body_shares_response_ref, and named_without_2xx as
  // body_name_without_2xx. The strings here fix the dump's side, so renaming a field changes only
  // the lambda, while renaming a dump key changes the output.
  const Case cases[] = {
      {"body_declared_required", [](Endpoint& e) { e.body_declaration.required = true; }},
      {"body_undescribed", [](Endpoint& e) { e.body_declaration.undescribed = true; }},
      {"body_inlined_from_component", [](Endpoint& e) { e.body_declaration.inlined_from_component = true; }},
      {"body_media_types_several", [](Endpoint& e) { e.body_declaration.several_media_types = true; }},
      {"body_name_without_2xx", [](Endpoint& e) { e.body_declaration.named_without_2xx = true; }},
      {"body_schema_shape=Reference", [](Endpoint& e) { e.body_schema.shape = BodySchemaShape::Reference; }},
      {"body_schema_shape=UntitledUnion", [](Endpoint& e) { e.body_schema.shape = BodySchemaShape::UntitledUnion; }},
      {"body_inheritance=ExtendsBase", [](Endpoint& e) { e.body_schema.inheritance = BodyInheritance::ExtendsBase; }},
      {"body_inheritance=ExtendsBaseAndIsExtended",
       [](Endpoint& e) { e.body_schema.inheritance = BodyInheritance::ExtendsBaseAndIsExtended; }},
      {"json_body_untitled", [](Endpoint& e) { e.body_schema.untitled = true; }},
      {"body_flattened", [](Endpoint& e) { e.body_schema.flattened = true; }},
      {"body_ref_shared", [](Endpoint& e) { e.body_ref.shared = true; }},
      {"body_ref_undocumented", [](Endpoint& e) { e.body_ref.undocumented = true; }},
      {"body_ref_described", [](Endpoint& e) { e.body_ref.described = true; }},
      {"body_ref_titled", [](Endpoint& e) { e.body_ref.titled = true; }},
      {"body_ref_has_example", [](Endpoint& e) { e.body_ref.has_example = true; }},
      {"body_ref_example_has_request_body", [](Endpoint& e) { e.body_ref.example_has_request_body = true; }},
      {"body_ref_example_covers_properties", [](Endpoint& e) { e.body_ref.example_covers_properties = true; }},
      {"body_ref_mostly_read_only", [](Endpoint& e) { e.body_ref.mostly_read_only = true; }},
      {"body_ref_closed", [](Endpoint& e) { e.body_ref.additional_properties_undeclared = true; }},
      {"body_shares_response_ref", [](Endpoint& e) { e.body_ref.same_as_response = true; }},
      {"shared_ref_without_key_auth", [](Endpoint& e) { e.body_ref.same_as_response_without_key_auth = true; }},
      {"streaming", [](Endpoint& e) { e.response_kind.streaming = true; }},
      {"returns_file", [](Endpoint& e) { e.response_kind.file = true; }},
      {"response_text", [](Endpoint& e) { e.response_kind.text = true; }},
      {"response_discarded", [](Endpoint& e) { e.response_kind.discarded = true; }},
      {"response_ref_unconstrained", [](Endpoint& e) { e.response_kind.ref_unconstrained = true; }},
      {"binary_success_response", [](Endpoint& e) { e.response_kind.binary_success = true; }},
  };
  // The baseline for the rows: if a default endpoint showed some fact, that fact would turn up in
  // the set of each case as well.
  EXPECT_EQ(facts_shown(Endpoint{}), std::set<std::string>{});
  for (const Case& c : cases) {
    // A new endpoint for each row keeps facts from piling up from one case to the next.
    Endpoint endpoint;
    c.set(endpoint);
    // Equality with a set of one, not a search for the name, is what rules out a second name for
    // the same fact.
    EXPECT_EQ(facts_shown(endpoint), std::set<std::string>{c.shown}) << c.shown;
  }
}

}  // namespace
}  // namespace tolvane::ir

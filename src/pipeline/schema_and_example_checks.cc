// The schema, discriminator and example refusals of the raw document as rows of the refusal table.
#include "pipeline/schema_and_example_checks.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text_display.h"
#include "base/departure.h"
#include "document_refusals/raw/discriminant_refusal.h"
#include "document_refusals/raw/example_names.h"
#include "document_refusals/raw/example_refusals.h"
#include "document_refusals/raw/schema_refusals.h"
#include "document_refusals/raw/untyped_schema.h"
#include "document_refusals/shared/refusal_messages.h"

namespace tolvane::pipeline {

namespace dr = document_refusals;

// Adapts checks of the raw document tree to one shape: each function unpacks the `RefusalInputs`
// fields its check needs and returns a `RefusalCheckOutcome`, empty when nothing is refused. The
// functions share no state of their own and do not call one another. The discriminator and example
// checks can also add warnings to `in.warnings`, which may be null, but only when they refuse
// nothing.
RefusalCheckOutcome raw_schema_refusals(const RefusalInputs& in) {
  return dr::check_schema_refusals(*in.tree, in.departures, in.reported);
}

// The search returns only the evidence text, so the refusal's id is attached here.
RefusalCheckOutcome raw_type_not_defined(const RefusalInputs& in) {
  if (std::optional<std::string> evidence = dr::find_untyped_schema(*in.tree, in.departures)) {
    return dr::Refused(dr::RefusalFinding(dr::DocumentRefusal::kTypeNotDefined, std::move(*evidence)));
  }
  return dr::Refused();
}

RefusalCheckOutcome raw_missing_discriminant_property(const RefusalInputs& in) {
  std::vector<dr::UnreadDiscriminator> unread;
  // Without the departure the check gets a null list, so `unread` stays empty and the loop below
  // adds no warnings.
  dr::Refused found = dr::check_missing_discriminant_property(
      *in.tree, departs(in.departures, base::Departure::kVornOnlyRefusalsLifted) ? &unread : nullptr);
  // A refusal takes precedence: discriminators collected before it are dropped without a warning.
  if (found || in.warnings == nullptr) return found;
  for (dr::UnreadDiscriminator& discriminator : unread) {
    in.warnings->push_back({std::move(discriminator.place),
                            "the discriminator " + base::quoted_form(discriminator.property) +
                                " of this allOf member maps its values to schemas that do not exist (" +
                                base::quoted_form(discriminator.reference) +
                                " names nothing), so it is not read and the member's properties are merged as "
                                "they are (missing-discriminant-property, refused under --vorn-strict); map "
                                "every value to a schema that exists",
                            base::WarningKind::DiscriminatorNotRead});
  }
  return found;
}

RefusalCheckOutcome raw_duplicate_example_names(const RefusalInputs& in) {
  return dr::check_duplicate_example_names(*in.tree, in.departures);
}

// Only the tree is handed over, so the departures in `in` cannot change this outcome.
RefusalCheckOutcome raw_example_query_parameters(const RefusalInputs& in) {
  return dr::check_example_query_parameters(*in.tree);
}

RefusalCheckOutcome raw_example_refusals(const RefusalInputs& in) {
  std::vector<dr::ExampleFinding> disagreeing;
  // The departure also selects how types are named: `Declared` when it holds, `FromKeys`
  // otherwise. A returned finding refuses the document, while entries in `disagreeing` only become
  // warnings.
  if (std::optional<dr::ExampleFinding> finding = dr::check_example_refusals(
          *in.tree, departs(in.departures, base::Departure::kVornOnlyRefusalsLifted) ? dr::TypeNaming::Declared : dr::TypeNaming::FromKeys,
          in.departures,
          &disagreeing, in.reported)) {
    // The id comes from the finding, unlike in `raw_type_not_defined`, where it is fixed.
    return dr::Refused(dr::RefusalFinding(finding->id, std::move(finding->evidence), std::move(finding->fix)));
  }
  // Reached only without a finding, so a refused document gets no warnings from here.
  if (in.warnings != nullptr) {
    for (dr::ExampleFinding& example : disagreeing) {
      in.warnings->push_back({std::move(example.place),
                              example.evidence + " disagrees with its schema (" +
                                  std::string(dr::refusal_id(example.id)) +
                                  ", refused under --vorn-strict): the SDK follows the schema, and its usage "
                                  "examples show the example as written",
                              base::WarningKind::ExampleDisagrees});
    }
  }
  return dr::Refused();
}

}  // namespace tolvane::pipeline

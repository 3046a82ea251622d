// Judging an example value against its raw schema, for the example refusals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// A refusal id of the example checks, its evidence and, where the check knows one, its fix.
struct ExampleFinding {
  DocumentRefusal id;
  std::string evidence;
  std::string fix = {};
  // For an example of the document let pass although it disagrees with the document's own schema, the
  // operation where it is ("paths/{path key}/{method}"); its evidence then names what in the operation,
  // without the operation's label.
  std::string place = {};
};

// The value against the schema: a wrong kind, a text outside a string enum, a missing required or (on a closed
// object) an unexpected property. Unions, allOf and not are never judged; depth above 40 ends the walk.
std::optional<ExampleFinding> check_example_shape(const json::Value& document, const json::Value& schema,
                                                const json::Value& value, int depth = 0);

// The first scalar inside the value (through items, properties and allOf members' properties) that
// violates_type_format rejects, as "example {compact JSON}".
std::optional<std::string> find_example_type_mismatch(const json::Value& document, const json::Value& schema,
                                                      const json::Value& value, int depth = 0);

// A fractional number for an integer schema, or a text not shaped as a date for a string schema of format date.
bool violates_type_format(const json::Value& schema, const json::Value& value);

// Ten bytes: four digits, "-", two digits, "-", two digits.
bool is_date_shaped(std::string_view text);

}  // namespace tolvane::document_refusals

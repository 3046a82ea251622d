/*
 * Picks a field's Python identifier from its override or key, with one set of reserved member
 * names applied to both the usual spelling and the fallback.
 */
#include "ir/types/field_python_name.h"

#include "base/departure.h"
#include "naming/spelled_enum_names.h"

namespace tolvane::ir {

naming::MemberNames field_member_names(const base::DepartureOptions& departures) {
  return departs(departures, base::Departure::kModelMemberFieldsNamedApart) ? naming::MemberNames::kEvery
                                                                            : naming::MemberNames::kReference;
}

void name_field(ModelField& field, std::string_view key, const base::DepartureOptions& departures) {
  const naming::MemberNames members = field_member_names(departures);
  field.python_name = naming::field_identifier(field.name_override ? *field.name_override : key, members);
  // An override that yields no identifier leaves the name empty; the spelled-out second try is for
  // keys, and the flag records whether it worked.
  if (field.python_name.empty() && !field.name_override) {
    field.python_name = naming::field_identifier_of_snake(naming::spelled_field_name(key), members);
    field.named_from_marks = !field.python_name.empty();
  }
}

}  // namespace tolvane::ir

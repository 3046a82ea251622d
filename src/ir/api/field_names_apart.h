// Fields of one class whose wire names give one Python name.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Two properties of one class whose different wire names give one Python field name ("jobID" and "jobId", "_id"
// and "id"): the field whose wire name is that Python name keeps it, the others take a trailing underscore in class
// order, repeated while the name is taken or is another field's wire name, and their aliases keep their wire names,
// so that both values are parsed and dumped, and a payload with one of them fills that field alone. One wire name
// declared twice (two parts of an allOf) is one field where both declarations have one type, else left to its
// refusal. Then a model's own field named like a field it inherits under another wire name is named apart the same
// way, the inherited name standing, except that a base's field named like the wire name of a field of a model below
// it is named apart in the base; a union's variant fields and the union's own fields, which they extend, likewise.
// Last the fields a model of two bases holds from both lines: one named like the other line's wire name, or hidden
// by an earlier one of its Python name, is named apart in the base that declares it.
void name_fields_apart(LoweredApi& api);

}  // namespace tolvane::ir

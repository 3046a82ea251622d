// A property that two inline parts of an allOf declare, each with inline types of its own under the one model's
// name: the later declaration serves.
#pragma once

#include <cstddef>
#include <vector>

#include "ir/types/model.h"
#include "ir/types/type_definition.h"

namespace tolvane::ir {

// `fields` were lowered in declaration order, field i adding definitions[starts[i]] up to the next field's start
// (the last one's up to `end`). Where a wire name is declared more than once and two of its declarations gave
// one type name to different definitions, only one could be written and the other's payloads would not parse: a
// value must satisfy every declaration, so the last one, the deriving part's own, serves alone, in the place of
// the first; the others' fields and definitions go. Declarations that give no such clash are left as they are.
void keep_later_redeclared_fields(std::vector<TypeDefinition>& definitions, std::vector<ModelField>& fields,
                                  const std::vector<std::size_t>& starts, std::size_t end);

}  // namespace tolvane::ir

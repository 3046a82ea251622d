// Extensions whose value must have one shape to mean anything (a credential's mapping, a boolean, a text): a
// value of another shape would change nothing and say nothing, so the document is refused where it stands.
#pragma once

#include "document_refusals/raw/spec_text.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// The first such extension of the raw document: at the root (`idempotency-headers`, `global-headers`), on the
// servers of the root and of operations (`server-name`, `default-url`), on operations (`idempotent`, `retries`)
// and on security schemes (`header`, `bearer`, `basic`, `token-variable-name`), under either prefix. A null value
// is an absent one. The message ends with the value's line and column in `text`, the document's text that
// the tree was read from, when there is one.
Refused check_extension_shapes(const json::Value& tree, SpecText* text);

}  // namespace tolvane::document_refusals

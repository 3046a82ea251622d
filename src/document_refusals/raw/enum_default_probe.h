// Whether lowering turns a schema whose string default is one of its enum's strings into an enum that really
// has a member with that value: the schema alone is lowered as a small probe document.
#pragma once

#include <string_view>

#include "json/value.h"

namespace tolvane::document_refusals {

// Which of the schema's own x-tolvane- members the probe keeps. Vorn's check drops them all, so it refuses an
// enum whose members x-tolvane-enum names apart; the SDK applies that naming, so only Vorn's view drops it.
enum class ProbeExtensions { DroppedAsVornDoes, MemberNamesKept };

// The probe document: "openapi" 3.0.3 and the one component schema EnumDefaultProbe, a copy of the schema
// without its top-level x-tolvane- members (but x-tolvane-enum, when kept) and with "type" set to "string".
json::Value enum_default_probe_document(const json::Value& schema,
                                        ProbeExtensions extensions = ProbeExtensions::DroppedAsVornDoes);

// True when some enum of the probe's lowered API has a member whose wire value is the default; true too when
// the probe document does not read.
bool probe_enum_default(const json::Value& schema, std::string_view default_text, ProbeExtensions extensions);

}  // namespace tolvane::document_refusals

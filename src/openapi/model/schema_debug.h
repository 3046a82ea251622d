// The diagnostic rendering of a schema and its parts, for internal-failure reports and test output:
// records as `Name { field: value, ... }`, optional values as `Some(..)` / `None`, variants by name with
// the held value in parentheses (`Single("x")`, `Listed(["a"])`, `Unlisted`, `Bool(true)`, `Schema(..)`).
#pragma once

#include <iosfwd>
#include <string>

#include "json/value.h"
#include "openapi/model/schema.h"

namespace tolvane::openapi {

std::string debug_text(const Schema& schema);
std::string debug_text(const SchemaProperties& properties);
std::string debug_text(const TypeField& type);
std::string debug_text(const RequiredList& required);
std::string debug_text(const AdditionalProperties& additional);
std::string debug_text(TypeExtension extension);
std::string debug_text(const Discriminator& discriminator);
std::string debug_text(const EnumValueName& name);
// A JSON value: Null, Bool(true), Number(1), String("x"), Array [..], Object {"k": ..}.
std::string debug_text(const json::Value& value);

// Test frameworks print values through these.
void PrintTo(const Schema& schema, std::ostream* os);
void PrintTo(const Discriminator& discriminator, std::ostream* os);
void PrintTo(const EnumValueName& name, std::ostream* os);

}  // namespace tolvane::openapi

// The records of lowering as JSON values whose member names are the records' field names, in field order:
// the form in which tests and dump-lowered show what lowering built. Type expressions are written in their
// readable text form ("Optional[List[Str]]", "Named(Pet)"). An endpoint's fact records are written flat among its
// fields, each fact under a name that stands on its own ("body_ref_titled", "returns_file").
#pragma once

#include "ir/api/lowered_api.h"
#include "ir/types/body_property.h"
#include "json/value.h"

namespace tolvane::ir {

json::Value dump_type_definition(const TypeDefinition& definition);
json::Value dump_model_field(const ModelField& field);
json::Value dump_body_property(const BodyProperty& property);
json::Value dump_error_class(const ErrorClass& error);
json::Value dump_client_auth(const ClientAuth& auth);
json::Value dump_client_header(const ClientHeader& header);
json::Value dump_client_variable(const ClientVariable& variable);
json::Value dump_environments(const std::optional<Environments>& environments);
json::Value dump_endpoint(const Endpoint& endpoint);
json::Value dump_lowered_api(const LoweredApi& api);

}  // namespace tolvane::ir

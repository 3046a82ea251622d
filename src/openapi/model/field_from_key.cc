// The key matchers of the records, instantiated once here rather than in every file that includes the model.
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// Wraps the field_from_key template in plain functions, one for each record named here. A call
// passes the key's text on with the record type fixed, so the number returned belongs to that
// record's own field table and has no meaning for another record.
std::size_t discriminator_field_from_key(std::string_view key) { return field_from_key<Discriminator>(key); }
std::size_t enum_value_name_field_from_key(std::string_view key) { return field_from_key<EnumValueName>(key); }
// A key the record does not name still gives a number, one past the last field: 7 here, but 2 for
// an encoding. Callers must therefore compare with the right record's count.
std::size_t media_type_field_from_key(std::string_view key) { return field_from_key<MediaTypeDecl>(key); }
std::size_t encoding_field_from_key(std::string_view key) { return field_from_key<Encoding>(key); }
std::size_t document_field_from_key(std::string_view key) { return field_from_key<OpenApi>(key); }
std::size_t operation_field_from_key(std::string_view key) { return field_from_key<Operation>(key); }
std::size_t pagination_field_from_key(std::string_view key) { return field_from_key<Pagination>(key); }
std::size_t parameter_field_from_key(std::string_view key) { return field_from_key<Parameter>(key); }
std::size_t path_item_field_from_key(std::string_view key) { return field_from_key<PathItem>(key); }
std::size_t request_body_field_from_key(std::string_view key) { return field_from_key<RequestBody>(key); }
std::size_t response_field_from_key(std::string_view key) { return field_from_key<Response>(key); }
std::size_t schema_field_from_key(std::string_view key) { return field_from_key<Schema>(key); }
std::size_t server_field_from_key(std::string_view key) { return field_from_key<Server>(key); }
std::size_t streaming_field_from_key(std::string_view key) { return field_from_key<StreamingConfig>(key); }

}  // namespace tolvane::openapi

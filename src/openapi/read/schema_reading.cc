// The one instantiation of the schema readers.
#include "openapi/model/schema.h"
#include "openapi/read/buffered_source.h"
#include "openapi/read/yaml_source.h"

namespace tolvane::openapi {

template ReadStatus read_record<Schema, YamlSource>(YamlSource&, yaml::Node, Schema&);
template ReadStatus read_record<Schema, BufferedSource>(BufferedSource&, const BufferedNode*, Schema&);

}  // namespace tolvane::openapi

// The record engine's rules on the schema records.
#include "record_conformance.h"

namespace tolvane::openapi::conformance {
namespace {

using SchemaRecords = ::testing::Types<Schema, Discriminator, EnumValueName, BasePathObject, BasePathParameterSchema>;
INSTANTIATE_TYPED_TEST_SUITE_P(Schema, RecordConformance, SchemaRecords, RecordName);

}  // namespace
}  // namespace tolvane::openapi::conformance

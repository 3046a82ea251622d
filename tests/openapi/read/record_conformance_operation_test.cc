// The record engine's rules on path items, operations and what they hold.
#include "record_conformance.h"

namespace tolvane::openapi::conformance {
namespace {

using OperationRecords = ::testing::Types<PathItem, Server, ServerVariable, Operation, Parameter, ParameterExample,
                                         MediaTypeDecl, Encoding, Response, RequestBody, StreamingConfig>;
INSTANTIATE_TYPED_TEST_SUITE_P(Operation, RecordConformance, OperationRecords, RecordName);

}  // namespace
}  // namespace tolvane::openapi::conformance

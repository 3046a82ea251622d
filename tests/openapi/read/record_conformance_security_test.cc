// The record engine's rules on the security records.
#include "record_conformance.h"

namespace tolvane::openapi::conformance {
namespace {

using SecurityRecords = ::testing::Types<SecurityScheme, OAuthFlows, OAuthFlow>;
INSTANTIATE_TYPED_TEST_SUITE_P(Security, RecordConformance, SecurityRecords, RecordName);

}  // namespace
}  // namespace tolvane::openapi::conformance

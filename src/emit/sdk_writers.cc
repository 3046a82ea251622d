// The writers built so far; the others stay empty until their modules exist.
#include "emit/sdk_writers.h"

namespace tolvane::emit {

SdkWriters built_sdk_writers() { return SdkWriters{}; }

}  // namespace tolvane::emit

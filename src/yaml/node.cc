// Names of node kinds, for messages.
#include "yaml/node.h"

namespace tolvane::yaml {

const char* kind_name(NodeKind kind) {
  switch (kind) {
    case NodeKind::Scalar: return "scalar";
    case NodeKind::Sequence: return "sequence";
    case NodeKind::Mapping: return "mapping";
  }
  return "node";
}

}  // namespace tolvane::yaml

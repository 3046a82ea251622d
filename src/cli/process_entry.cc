// Placeholder entry until the command line lands.
#include "cli/process_entry.h"

#include <cstdio>

namespace tolvane::cli {

int process_entry(int, char**) {
  std::fputs("tolvane: the command line is not built yet\n", stderr);
  return 1;
}

}  // namespace tolvane::cli

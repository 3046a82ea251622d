// The process entry: prepares descriptors and signals, runs the command line on the worker thread.
#pragma once

namespace tolvane::cli {

int process_entry(int argc, char** argv);

}  // namespace tolvane::cli

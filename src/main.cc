// Process entry: hands control to the command line on the worker thread.
#include "cli/process_entry.h"

int main(int argc, char** argv) { return tolvane::cli::process_entry(argc, argv); }

// Ending what a child leaves running: while adopting, this process is the child subreaper, so every
// descendant orphaned on the way (a daemon, a `setsid` job, a double fork) becomes its child and can be ended.
#pragma once

namespace tolvane::platform {

// Makes this process the subreaper of its descendants' orphans; false when the system refuses.
bool begin_adopting_descendants();

// Kills every child of this process and reaps it, round after round (a killed child's own children are
// adopted in turn), until none is left, then stops adopting. Only async-signal-safe system calls: the handler
// of the ending signals calls it too. Call it only when no child of this process is meant to go on running.
void end_adopted_descendants();

}  // namespace tolvane::platform

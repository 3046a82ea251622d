// How soon the memory a program frees goes back to the system.
#pragma once

namespace tolvane::platform {

// From now on, pages that the allocator frees go back to the system at once rather than after a short delay. A
// generation asks for it where it starts letting go of whole stages (the raw tree, the document, the lowered API,
// the emitted texts) while the next stage fills its own, on several threads: kept meanwhile, those pages would add
// to the peak. Before that point the delay saves page faults and costs little memory. A no-op with an allocator
// that has no such setting.
void return_freed_pages_at_once();

// Hands back to the system, now, the pages freed so far that no thread takes up again: chiefly those of values that
// a finished helper thread made and the caller has let go since (the raw value tree, read beside the load). Left to
// the allocator, they stay with that thread's abandoned memory, and the next stage grows beside them. A no-op with
// an allocator that keeps no such memory.
void return_abandoned_memory();

}  // namespace tolvane::platform

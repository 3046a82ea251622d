// How soon the memory a program frees goes back to the system.
#pragma once

namespace tolvane::platform {

// From now on, pages that the allocator frees go back to the system at once rather than after a short delay. A
// generation asks for it where it starts letting go of whole stages (the raw tree, the document, the lowered API,
// the emitted texts) while the next stage fills its own, on several threads: kept meanwhile, those pages would add
// to the peak. Before that point the delay saves page faults and costs little memory. A no-op with an allocator
// that has no such setting.
void return_freed_pages_at_once();

}  // namespace tolvane::platform

// The plain operator new, linked into the programs only when they link mimalloc. mimalloc's own operator new ends
// the process with abort() when memory runs out (the distribution builds it as C, which cannot throw); this one
// throws std::bad_alloc, which the worker thread turns into one clean error line. malloc is mimalloc's here, and
// mimalloc's operator delete frees what it returns.
#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
  for (;;) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* operator new[](std::size_t size) { return ::operator new(size); }

// mimalloc's settings for a generation, linked into the programs only when they link mimalloc. By default it keeps
// freed pages for a while before giving them back; a generation lets go of one stage's data (the emitted texts, the
// lowered API) while the next stage fills its own, often on other threads, so giving pages back at once keeps the
// peak near what is live, at no measurable cost in time.
#include <mimalloc.h>

namespace {

const bool kFreedPagesGoBackAtOnce = [] {
  mi_option_set(mi_option_decommit_delay, 0);
  return true;
}();

}  // namespace

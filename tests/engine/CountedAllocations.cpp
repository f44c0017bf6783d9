// Every allocation through operator new in this test program is counted, so a test can check that a steady
// frame allocates nothing. Kept in a file of its own so the compiler never sees these bodies inlined next
// to the allocations they serve.
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

long AllocationsSoFar() {
  return g_allocations.load();
}

// The address sanitizer brings its own operator new and delete, and pairs every allocation with its
// release; replacing them here would mismatch. Under it nothing is counted (the plain build checks).
#if !defined(__SANITIZE_ADDRESS__)

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#endif

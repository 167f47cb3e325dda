#include <sys/mman.h>

#include "pirolan/bigbuffer.h"

namespace pirolan {

void* AllocateBig(std::size_t bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // A hint only: without huge pages the buffer still works, just slower to fill.
  ::madvise(p, bytes, MADV_HUGEPAGE);
  return p;
}

void FreeBig(void* p, std::size_t bytes) noexcept { ::munmap(p, bytes); }

}  // namespace pirolan

#include "pirolan/bigbuffer.h"

namespace pirolan {

// Large pages need a privilege users do not have; the heap serves.
void* AllocateBig(std::size_t bytes) { return ::operator new(bytes); }
void FreeBig(void* p, std::size_t /*bytes*/) noexcept { ::operator delete(p); }

}  // namespace pirolan

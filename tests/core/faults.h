#pragma once

// Makes one system call of a save fail, through the file layer's call table.

#include <array>
#include <cstddef>

namespace pirolan::test {

// kReserve makes room for a file rewritten in place, kCut cuts it to size.
enum class Step { kCreate, kWrite, kFlush, kClose, kRename, kReserve, kCut };

// From now on the occurrence-th call (1-based) of step fails with the system
// error code error, besides the faults injected before. A short write first
// takes half of its bytes, and the write after it fails.
void InjectFault(Step step, int occurrence, unsigned long error, bool short_write = false);

// Every call goes to the system again.
void ClearFaults();

// The bookkeeping both platforms' call tables share.
struct Injected {
  Step step;
  int occurrence;
  unsigned long error;
  bool short_write;
  int seen;
};

// Up to three at a time: one that sends the save another way, and what stops
// it there (a full disk refuses the room and the bytes alike).
class Injections {
 public:
  void Add(const Injected& fault) {
    if (count_ < faults_.size()) faults_[count_++] = fault;
  }
  void Clear() { count_ = 0; }
  // The fault this call of step meets, if any; each fault counts the calls
  // of its step on its own.
  Injected* Hit(Step step) {
    Injected* hit = nullptr;
    for (std::size_t i = 0; i < count_; ++i) {
      Injected& f = faults_[i];
      if (f.step == step && ++f.seen == f.occurrence && hit == nullptr) hit = &f;
    }
    return hit;
  }

 private:
  std::array<Injected, 3> faults_{};
  std::size_t count_ = 0;
};

}  // namespace pirolan::test

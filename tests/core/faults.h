#pragma once

// Makes one system call of a save fail, through the file layer's call table.

namespace pirolan::test {

enum class Step { kCreate, kWrite, kFlush, kClose, kRename };

// From now on the occurrence-th call (1-based) of step fails with the system
// error code error, besides the faults injected before. A short write first
// takes half of its bytes, and the write after it fails.
void InjectFault(Step step, int occurrence, unsigned long error, bool short_write = false);

// Every call goes to the system again.
void ClearFaults();

}  // namespace pirolan::test

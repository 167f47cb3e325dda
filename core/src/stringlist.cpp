#include "pirolan/stringlist.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>

#include "linebreaks.h"
#include "pirolan/error.h"

namespace pirolan {

namespace {

constexpr std::size_t kMaxBytes = UINT32_MAX;

[[noreturn]] void CannotInsert() { throw Error(std::string(msg::kInsertLine)); }

// An entry holding a break would be saved as several, or cut at a NUL, on the next load.
void CheckOneLine(std::string_view entry) {
  if (entry.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    throw Error(std::string(msg::kLineBreakInEntry));
  }
}

}  // namespace

void StringList::Add(std::string_view entry) {
  CheckOneLine(entry);
  try {
    // Grow the index before the buffer, so a failure leaves no trace.
    if (spans_.size() == spans_.capacity()) spans_.reserve(spans_.empty() ? 16 : spans_.size() * 2);
  } catch (const std::bad_alloc&) {
    CannotInsert();
  } catch (const std::length_error&) {
    CannotInsert();
  }
  const std::uint32_t offset = Append(entry);
  spans_.push_back({offset, static_cast<std::uint32_t>(entry.size())});
}

std::uint32_t StringList::Append(std::string_view entry) {
  // The new entry's offset and end must fit the 32-bit spans.
  if (data_.size() > kMaxBytes || entry.size() > kMaxBytes - data_.size()) CannotInsert();
  // Growing the buffer frees the bytes a view into it points at.
  const char* const base = data_.data();
  const bool inside =
      std::less_equal<>()(base, entry.data()) && std::less<>()(entry.data(), base + data_.size());
  const std::size_t inside_at = inside ? static_cast<std::size_t>(entry.data() - base) : 0;
  try {
    if (data_.capacity() - data_.size() < entry.size()) {
      data_.reserve(std::max(data_.size() * 2, data_.size() + entry.size()));
    }
  } catch (const std::bad_alloc&) {
    CannotInsert();
  } catch (const std::length_error&) {
    CannotInsert();
  }
  if (inside) entry = {data_.data() + inside_at, entry.size()};
  const auto offset = static_cast<std::uint32_t>(data_.size());
  data_.append(entry);
  live_bytes_ += entry.size();
  return offset;
}

void StringList::Delete(std::size_t index) {
  live_bytes_ -= spans_[index].length;
  spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(index));
  CompactIfSparse();
}

void StringList::Move(std::size_t from, std::size_t to) {
  const auto at = [this](std::size_t i) { return spans_.begin() + static_cast<std::ptrdiff_t>(i); };
  if (from < to) {
    std::rotate(at(from), at(from + 1), at(to + 1));
  } else if (to < from) {
    std::rotate(at(to), at(from), at(from + 1));
  }
}

void StringList::Replace(std::size_t index, std::string_view entry) {
  CheckOneLine(entry);
  Span& span = spans_[index];
  if (entry.size() <= span.length) {
    // Written over the old text; the entry may overlap it.
    if (!entry.empty()) std::memmove(data_.data() + span.offset, entry.data(), entry.size());
    live_bytes_ -= span.length - entry.size();
    span.length = static_cast<std::uint32_t>(entry.size());
  } else {
    const std::uint32_t offset = Append(entry);
    live_bytes_ -= span.length;
    span = {offset, static_cast<std::uint32_t>(entry.size())};
  }
  CompactIfSparse();
}

// Dropped bytes stay in the buffer until they outweigh the live ones.
void StringList::CompactIfSparse() noexcept {
  if (data_.size() > 4096 && live_bytes_ < data_.size() / 2) Compact();
}

void StringList::Compact() noexcept {
  Bytes packed;
  try {
    packed.reserve(live_bytes_);
  } catch (...) {
    return;  // the list stays whole, only larger than it needs to be
  }
  for (Span& s : spans_) {
    const auto offset = static_cast<std::uint32_t>(packed.size());
    packed.append(data_, s.offset, s.length);
    s.offset = offset;
  }
  data_ = std::move(packed);
}

bool StringList::AdoptText(Bytes text) {
  std::vector<Span, BigAllocator<Span>> spans;
  std::size_t live = 0;
  std::size_t end = text.size();
  try {
    const char* const base = text.data();
    // Offsets are 32 bits; only a text that long needs its end found first.
    if (end > kMaxBytes) {
      end = std::min(text.find('\0'), end);
      if (end > kMaxBytes) CannotInsert();
    }
    // Lines average well over 16 bytes; a rough guess saves most regrowth.
    spans.reserve(end / 32 + 1);
    std::size_t pos = 0;          // where the current entry starts
    std::uint64_t cr_before = 0;  // 1 when the previous block ended with a CR
    std::array<char, 64> tail{};  // the last partial block, padded
    for (std::size_t i = 0; i < end; i += 64) {
      const char* block = base + i;
      std::uint64_t valid = ~std::uint64_t{0};
      if (end - i < 64) {
        std::memcpy(tail.data(), block, end - i);
        block = tail.data();
        valid = (std::uint64_t{1} << (end - i)) - 1;
      }
      BreakMasks m = FindBreaks64(block);
      // A NUL ends the text: nothing from it on counts.
      if (const std::uint64_t nul = m.nul & valid; nul != 0) {
        const auto at = static_cast<unsigned>(std::countr_zero(nul));
        end = i + at;
        valid = (std::uint64_t{1} << at) - 1;
      }
      m.cr &= valid;
      m.lf &= valid;
      // The LF of a CR LF pair ends no entry of its own; the next entry starts after it.
      const std::uint64_t paired_lf = m.lf & ((m.cr << 1) | cr_before);
      cr_before = m.cr >> 63;
      if (pos == i && (paired_lf & 1) != 0) pos = i + 1;  // a pair split across blocks
      for (std::uint64_t ends = m.cr | (m.lf & ~paired_lf); ends != 0; ends &= ends - 1) {
        const auto bit = static_cast<unsigned>(std::countr_zero(ends));
        const std::size_t at = i + bit;
        spans.push_back({static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(at - pos)});
        live += at - pos;
        pos = at + 1 + ((paired_lf >> bit) >> 1 & 1);
      }
    }
    if (pos < end) {
      spans.push_back({static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(end - pos)});
      live += end - pos;
    }
  } catch (const std::bad_alloc&) {
    CannotInsert();
  } catch (const std::length_error&) {
    CannotInsert();
  }
  const bool whole = end == text.size();
  if (!whole) {
    // Only what the list holds stays, so that new entries go right after it;
    // a text cut early gives most of its memory back.
    text.resize(end);
    if (end < text.capacity() / 2) text.shrink_to_fit();
  }
  data_ = std::move(text);
  spans_ = std::move(spans);
  live_bytes_ = live;
  return whole;
}

std::size_t StringList::TextSize() const noexcept { return live_bytes_ + 2 * spans_.size(); }

std::string StringList::Text() const {
  std::string out;
  out.reserve(TextSize());
  WriteText([&out](std::string_view piece) { out += piece; });
  return out;
}

bool operator==(const StringList& a, const StringList& b) {
  if (a.Count() != b.Count()) return false;
  for (std::size_t i = 0; i < a.Count(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace pirolan

#include "pirolan/stringlist.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "pirolan/error.h"

namespace pirolan {

void StringList::Add(std::string_view entry) {
  try {
    // Grow both parts before changing either, so a failure leaves no trace.
    if (spans_.size() == spans_.capacity()) spans_.reserve(spans_.empty() ? 16 : spans_.size() * 2);
    if (data_.capacity() - data_.size() < entry.size()) {
      data_.reserve(std::max(data_.size() * 2, data_.size() + entry.size()));
    }
  } catch (const std::bad_alloc&) {
    throw Error(std::string(msg::kInsertLine));
  } catch (const std::length_error&) {
    throw Error(std::string(msg::kInsertLine));
  }
  spans_.push_back({data_.size(), entry.size()});
  data_.append(entry);
  live_bytes_ += entry.size();
}

void StringList::Delete(std::size_t index) {
  live_bytes_ -= spans_[index].length;
  spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(index));
  // Deleted bytes stay in the buffer until they outweigh the live ones.
  if (data_.size() > 4096 && live_bytes_ < data_.size() / 2) Compact();
}

void StringList::Clear() noexcept {
  data_.clear();
  spans_.clear();
  live_bytes_ = 0;
}

void StringList::Reserve(std::size_t entries, std::size_t bytes) {
  spans_.reserve(entries);
  data_.reserve(bytes);
}

void StringList::Compact() {
  std::string packed;
  packed.reserve(live_bytes_);
  for (Span& s : spans_) {
    const std::size_t offset = packed.size();
    packed.append(data_, s.offset, s.length);
    s.offset = offset;
  }
  data_ = std::move(packed);
}

void StringList::SetText(std::string text) {
  std::vector<Span> spans;
  try {
    const char* const base = text.data();
    std::size_t end = text.size();
    if (const void* nul = std::memchr(base, '\0', end)) {
      end = static_cast<std::size_t>(static_cast<const char*>(nul) - base);
    }
    // Lines average well over 16 bytes; a rough guess saves most regrowth.
    spans.reserve(end / 32 + 1);
    std::size_t pos = 0;
    std::size_t lf_at = 0;  // next LF at or after pos, or end; found once per LF
    bool lf_known = false;
    while (pos < end) {
      if (!lf_known || lf_at < pos) {
        const void* lf = std::memchr(base + pos, '\n', end - pos);
        lf_at = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : end;
        lf_known = true;
      }
      // A CR before the LF may be a CR LF pair or end an earlier line alone.
      const void* cr = std::memchr(base + pos, '\r', lf_at - pos);
      if (cr) {
        const std::size_t cr_at = static_cast<std::size_t>(static_cast<const char*>(cr) - base);
        spans.push_back({pos, cr_at - pos});
        pos = cr_at + 1;
        if (pos == lf_at) pos = lf_at + 1;
      } else {
        spans.push_back({pos, lf_at - pos});
        pos = lf_at + 1;
      }
    }
  } catch (const std::bad_alloc&) {
    throw Error(std::string(msg::kInsertLine));
  } catch (const std::length_error&) {
    throw Error(std::string(msg::kInsertLine));
  }
  std::size_t live = 0;
  for (const Span& s : spans) live += s.length;
  data_ = std::move(text);
  spans_ = std::move(spans);
  live_bytes_ = live;
}

std::size_t StringList::TextSize() const noexcept { return live_bytes_ + 2 * spans_.size(); }

std::string StringList::Text() const {
  std::string out;
  out.resize(TextSize());
  char* p = out.data();
  const char* const base = data_.data();
  for (const Span& s : spans_) {
    std::memcpy(p, base + s.offset, s.length);
    p += s.length;
    *p++ = '\r';
    *p++ = '\n';
  }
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

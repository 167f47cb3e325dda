#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pirolan/bigbuffer.h"

namespace pirolan {

// An ordered list of 8-bit strings kept in one buffer, so that a list of a
// million lines loads, saves and serialises without a million allocations.
// Every entry is one line: none holds CR, LF or NUL, so Text() always reads
// back as the same list.
class StringList {
 public:
  [[nodiscard]] std::size_t Count() const noexcept { return spans_.size(); }
  [[nodiscard]] bool Empty() const noexcept { return spans_.empty(); }
  [[nodiscard]] std::string_view operator[](std::size_t index) const {
    const Span& s = spans_[index];
    return {data_.data() + s.offset, s.length};
  }

  // Appends one entry, leaving the list as it was when it throws: Error with
  // msg::kLineBreakInEntry when the entry holds CR, LF or NUL, with
  // msg::kInsertLine when memory or the 4 GiB buffer runs out.
  void Add(std::string_view entry);
  void Delete(std::size_t index);
  // Takes the entry at from out and puts it back so that it sits at to; the
  // entries between close up. Costs one shift of the index between the two.
  void Move(std::size_t from, std::size_t to);
  // Replaces the entry's text; the same failure as Add, leaving the list as it was.
  void Replace(std::size_t index, std::string_view entry);

  // Replaces every entry by the lines of text: CR LF, a lone CR and a lone LF
  // each end one entry, a NUL ends the scan, text after the last break is the
  // last entry, a break at the very end adds none. Returns false when a NUL
  // ended the scan, so that the list holds less than the text.
  bool SetText(std::string_view text) { return AdoptText(Bytes(text)); }
  // The same, taking over the buffer instead of copying it.
  bool AdoptText(Bytes text);

  // The list file's text, the one place that says what it is: every entry
  // followed by CR LF, nothing for an empty list. Hands it to out in pieces.
  template <class Out>
  void WriteText(Out&& out) const {
    for (std::size_t i = 0; i < Count(); ++i) {
      out((*this)[i]);
      out(std::string_view("\r\n"));
    }
  }
  // The same text as one string.
  [[nodiscard]] std::string Text() const;
  [[nodiscard]] std::size_t TextSize() const noexcept;

  friend bool operator==(const StringList& a, const StringList& b);

 private:
  // 32-bit offsets halve the index of a large list; the buffer is limited to 4 GiB.
  struct Span {
    std::uint32_t offset;
    std::uint32_t length;
  };
  // Copies entry to the end of the buffer and returns its offset; entry may
  // point into the buffer itself.
  std::uint32_t Append(std::string_view entry);
  void Compact() noexcept;
  void CompactIfSparse() noexcept;

  Bytes data_;
  std::vector<Span, BigAllocator<Span>> spans_;
  std::size_t live_bytes_ = 0;
};

}  // namespace pirolan

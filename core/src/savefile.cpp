// The one way every file of the program is saved, over the platform's
// primitives: a temporary file beside the target replaces it once it is whole
// and on disk; where no file can be made beside it, the target is rewritten
// in place.
#include <algorithm>
#include <atomic>
#include <chrono>

#include "fileio_platform.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "writebuffer.h"

namespace pirolan {
namespace {

[[noreturn]] void StreamWriteError() { throw Error(std::string(msg::kStreamWrite)); }

// A hidden name beside target that no other save picks at the same time.
std::string TempName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const auto ticks =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::string dir = DirectoryOf(target);
  return dir + "." + target.substr(dir.size()) + "." + std::to_string(sys::ProcessId()) + "-" +
         std::to_string(counter++) + "-" + std::to_string(ticks % 1000000007ULL) + ".tmp";
}

void WriteAll(sys::Handle file, const char* data, std::size_t size) {
  while (size > 0) {
    const std::size_t n = sys::WriteSome(file, data, std::min<std::size_t>(size, 1u << 30));
    if (n == 0) StreamWriteError();
    data += n;
    size -= n;
  }
}

}  // namespace

class SaveFile::Impl {
 public:
  Impl(const std::string& path, std::size_t size_hint, NewFile access);
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl();

  void Write(std::string_view bytes) { buffer_.Put(bytes, out_); }
  void Commit();

 private:
  struct Out {
    Impl* impl;
    void operator()(const char* data, std::size_t size) const { impl->Take(data, size); }
  };

  bool CreateTemp(NewFile access, unsigned long& error);
  void OpenInPlace();
  void Take(const char* data, std::size_t size);
  void Rewrite();

  std::string path_;  // as the caller named it, for messages
  sys::Target target_;
  std::string temp_;  // empty when writing in place or once nothing is left to clean up
  sys::File file_;
  bool in_place_ = false;
  Bytes held_;  // the new content, when rewriting in place
  WriteBuffer buffer_;
  Out out_{this};
};

SaveFile::Impl::Impl(const std::string& path, std::size_t size_hint, NewFile access)
    : path_(path), target_(sys::InspectTarget(path)), buffer_(size_hint) {
  if (target_.exists && !target_.replaceable) {
    OpenInPlace();
    return;
  }
  unsigned long error = 0;
  if (CreateTemp(access, error)) return;
  if (!target_.exists || error != sys::kErrors.access_denied) {
    throw FileCreateError(path_, error);
  }
  OpenInPlace();
}

SaveFile::Impl::~Impl() {
  file_.Close();
  if (!temp_.empty()) sys::Remove(temp_);
}

// Tries a few free names; false, with the error, when the folder takes none.
bool SaveFile::Impl::CreateTemp(NewFile access, unsigned long& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = TempName(target_.path);
    file_.Reset(sys::CreateReplacement(temp_, target_, access));
    if (file_.valid()) return true;
    error = LastSystemError();
    if (error != sys::kErrors.file_exists) break;
  }
  temp_.clear();
  return false;
}

// The new bytes are held until Commit, which knows their size.
void SaveFile::Impl::OpenInPlace() {
  file_.Reset(sys::OpenForRewrite(target_.path));
  if (!file_.valid()) throw FileCreateError(path_, LastSystemError());
  in_place_ = true;
}

void SaveFile::Impl::Take(const char* data, std::size_t size) {
  if (in_place_) {
    held_.append(data, size);
  } else {
    WriteAll(file_.get(), data, size);
  }
}

// Room first: a full disk then refuses the save before a byte of the old
// file is overwritten. Only a failing device can leave a mix behind.
void SaveFile::Impl::Rewrite() {
  if (!sys::Reserve(file_.get(), held_.size())) StreamWriteError();
  WriteAll(file_.get(), held_.data(), held_.size());
  if (!sys::Cut(file_.get(), held_.size())) StreamWriteError();
}

void SaveFile::Impl::Commit() {
  buffer_.Drain(out_);
  if (in_place_) Rewrite();
  if (!sys::Flush(file_.get())) StreamWriteError();
  if (!file_.Close()) StreamWriteError();
  if (temp_.empty()) return;  // written in place
  if (!sys::Replace(temp_, target_.path)) throw FileCreateError(path_, LastSystemError());
  // The directory is not flushed as well: after a power cut the rename may be
  // undone, which leaves the previous complete file, never a torn one.
  temp_.clear();
}

SaveFile::SaveFile(const std::string& path, std::size_t size_hint, NewFile access)
    : impl_(std::make_unique<Impl>(path, size_hint, access)) {}
SaveFile::~SaveFile() = default;
void SaveFile::Write(std::string_view bytes) { impl_->Write(bytes); }
void SaveFile::Commit() { impl_->Commit(); }

void WriteWholeFile(const std::string& path, std::string_view bytes, NewFile access) {
  SaveFile file(path, bytes.size(), access);
  file.Write(bytes);
  file.Commit();
}

}  // namespace pirolan

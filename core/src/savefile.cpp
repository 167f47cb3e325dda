#include "pirolan/fileio.h"
#include "savetarget.h"
#include "writebuffer.h"

namespace pirolan {

// The buffering every platform shares; SaveTarget is the platform's half.
class SaveFile::Impl {
 public:
  Impl(const std::string& path, std::size_t size_hint, NewFile access)
      : target_(OpenSaveTarget(path, access)), buffer_(size_hint) {}
  void Write(std::string_view bytes) { buffer_.Put(bytes, out_); }
  void Commit() {
    buffer_.Drain(out_);
    target_->Finish();
  }

 private:
  struct Out {
    SaveTarget* target;
    void operator()(const char* data, std::size_t size) const { target->Write(data, size); }
  };

  std::unique_ptr<SaveTarget> target_;
  Out out_{target_.get()};
  WriteBuffer buffer_;
};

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

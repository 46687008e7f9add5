// A host file that counts the bytes read from it, to count a job's passes over a directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/Disk.h"

namespace sw::bench {

// A file of the host's disk that counts the bytes read from it, so that the passes a job makes
// over a directory can be told from outside it. Everything else is the file's own.
class CountedReadFile : public platform::DiskFile {
 public:
  explicit CountedReadFile(std::unique_ptr<platform::DiskFile> file)
      : DiskFile(file->Path()), file_(std::move(file)) {}

  std::uint64_t BytesRead() const noexcept { return read_; }

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    const std::size_t n = file_->ReadAt(offset, buffer, count);
    read_ += n;
    return n;
  }
  void WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) override {
    file_->WriteAt(offset, buffer, count);
  }
  std::uint64_t Length() override { return file_->Length(); }
  void Truncate(std::uint64_t length) override { file_->Truncate(length); }
  void SyncData() override { file_->SyncData(); }
  platform::FileIdentity Identity() override { return file_->Identity(); }
  void ConfirmHeld() override { file_->ConfirmHeld(); }

 private:
  std::unique_ptr<platform::DiskFile> file_;
  std::uint64_t read_ = 0;
};

}  // namespace sw::bench

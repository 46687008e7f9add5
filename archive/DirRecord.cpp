// The directory record read from and written to its 32 bytes, and the names it gives.
#include "archive/DirRecord.h"

#include <algorithm>

#include "platform/PathRules.h"

namespace sw::archive {
namespace {

void PutLittleEndian32(unsigned char* p, std::uint32_t value) {
  for (unsigned shift = 0; shift < 32; shift += 8) {
    *p++ = static_cast<unsigned char>(value >> shift);
  }
}

bool IsBlankOrControl(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

}  // namespace

TDirRecord TDirRecord::Of(std::uint32_t start, std::uint32_t length,
                          std::string_view name) noexcept {
  TDirRecord record;
  record.start = start;
  record.length = length;
  std::copy_n(name.begin(), std::min(name.size(), NameSize), record.name.begin());
  return record;
}

TDirRecord TDirRecord::Decode(const std::array<unsigned char, Size>& bytes) {
  TDirRecord record;
  record.start = LittleEndian32(bytes.data());
  record.length = LittleEndian32(bytes.data() + 4);
  std::copy_n(bytes.begin() + NameOffset, NameSize, record.name.begin());
  return record;
}

std::array<unsigned char, TDirRecord::Size> TDirRecord::Encode() const noexcept {
  std::array<unsigned char, Size> bytes{};
  PutLittleEndian32(bytes.data(), start);
  PutLittleEndian32(bytes.data() + 4, length);
  std::copy_n(name.begin(), NameSize, bytes.begin() + NameOffset);
  return bytes;
}

std::string_view TDirRecord::NameAsRead() const noexcept {
  return NameFieldAsRead(name.data());
}

std::string_view NameAsMatched(std::string_view nameAsRead) noexcept {
  while (!nameAsRead.empty() && IsBlankOrControl(nameAsRead.front())) {
    nameAsRead.remove_prefix(1);
  }
  while (!nameAsRead.empty() && IsBlankOrControl(nameAsRead.back())) {
    nameAsRead.remove_suffix(1);
  }
  return nameAsRead;
}

std::string TargetName(std::string_view nameAsRead) {
  const std::size_t keep = nameAsRead.find_last_not_of(" .");
  return std::string(keep == std::string_view::npos ? std::string_view{}
                                                    : nameAsRead.substr(0, keep + 1));
}

std::string DirFilePath(std::string_view dataPath) {
  return platform::DropLast(dataPath, 4) + ".dir";
}

}  // namespace sw::archive

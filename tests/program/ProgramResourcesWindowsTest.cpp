// The resources of the Windows program file, read from the built sektorwerk.exe as Explorer and
// the window manager read them: its icon group, each image in it, and its version block.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sw::test {
namespace {

// Starts from the test program's own folder, not from the current one, so the result does not
// depend on where the tests are started.
std::filesystem::path ProgramFile() {
  // Room for the longest path Windows allows, 32767 characters and the closing zero. The call
  // returns the length without that zero, and resizing to it cuts off the unused rest.
  std::wstring own(32768, L'\0');
  own.resize(GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size())));
  return (std::filesystem::path(own).parent_path() / SW_PROGRAM_RELATIVE).lexically_normal();
}

// The resource types of an icon's images and of its group (RT_ICON, RT_GROUP_ICON), as numbers
// for the wide functions.
constexpr WORD kIconImage = 3;
// The group lists the images by size and id; the pixels are in resources of the image type under
// those ids.
constexpr WORD kIconGroup = 14;

// Lets a unique_ptr own the module, so it is freed even when a failed assertion leaves the test
// early.
struct ModuleFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree>;

// Reads width bytes with the lowest first, starting from the highest: the bytes 02 01 give 0x01,
// then 0x0102, which is 258. at() throws beyond the end, so a short resource fails the test.
std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = value << 8 | bytes.at(at + i);
  }
  return value;
}

// PNG stores its numbers with the highest byte first: 00 00 01 00 is 256.
std::uint32_t Big(const std::vector<unsigned char>& bytes, std::size_t at) {
  return std::uint32_t{bytes.at(at)} << 24 | std::uint32_t{bytes.at(at + 1)} << 16 |
         std::uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3);
}

// One image of an icon group as the group lists it; 0 in the file's byte stands for 256.
struct GroupEntry {
  int width = 0;
  int height = 0;
  int planes = 0;
  int bitCount = 0;
  std::uint32_t bytes = 0;
  WORD id = 0;
};

class ProgramResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test's body from running, so the tests can rely on a
    // loaded module.
    ASSERT_TRUE(std::filesystem::exists(ProgramFile())) << ProgramFile().string();
    // Loaded as data: no code of the program runs, and its resources can still be looked up.
    module.reset(LoadLibraryExW(ProgramFile().c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_NE(module, nullptr) << "cannot load " << ProgramFile().string();
  }

  // Gives nothing for a resource that is missing or empty. Otherwise it returns a copy, which
  // stays valid without the module.
  std::optional<std::vector<unsigned char>> Resource(WORD type, WORD id) const {
    HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
    if (found == nullptr) {
      return std::nullopt;
    }
    const auto* data =
        static_cast<const unsigned char*>(LockResource(LoadResource(module.get(), found)));
    const DWORD size = SizeofResource(module.get(), found);
    if (data == nullptr || size == 0) {
      return std::nullopt;
    }
    return std::vector<unsigned char>(data, data + size);
  }

  // The group is a header of 6 bytes, then 14 bytes for each image, so seven images take 6 + 14 *
  // 7 = 104. Without a group the list is empty, and the tests then fail for want of an entry.
  std::vector<GroupEntry> IconGroup() const {
    const auto group = Resource(kIconGroup, 1);
    if (!group) {
      return {};
    }
    EXPECT_EQ(Little(*group, 0, 2), 0U);
    EXPECT_EQ(Little(*group, 2, 2), 1U);  // an icon, not a cursor
    std::vector<GroupEntry> entries;
    const std::uint32_t count = Little(*group, 4, 2);
    EXPECT_EQ(group->size(), 6 + 14 * std::size_t{count});
    // The size check above does not stop the test, so the loop also ends where the bytes do,
    // whatever count the header claims.
    for (std::uint32_t i = 0; i < count && 6 + 14 * (i + 1) <= group->size(); ++i) {
      const std::size_t at = 6 + 14 * std::size_t{i};
      GroupEntry entry;
      // One byte reaches only to 255, so the 256 pixel image is listed as 0.
      entry.width = group->at(at) == 0 ? 256 : group->at(at);
      entry.height = group->at(at + 1) == 0 ? 256 : group->at(at + 1);
      entry.planes = static_cast<int>(Little(*group, at + 4, 2));
      entry.bitCount = static_cast<int>(Little(*group, at + 6, 2));
      entry.bytes = Little(*group, at + 8, 4);
      // In a program file this is the id of the image's resource; an .ico file has the image's
      // offset here, and longer entries.
      entry.id = static_cast<WORD>(Little(*group, at + 12, 2));
      entries.push_back(entry);
    }
    return entries;
  }

  // Both sides have to match, so an image that is not square is passed over.
  std::optional<GroupEntry> EntryOfSize(int size) const {
    for (const GroupEntry& entry : IconGroup()) {
      if (entry.width == size && entry.height == size) {
        return entry;
      }
    }
    return std::nullopt;
  }

  Module module;
};

// The sizes of the title bar and task bar at the usual DPI settings and Explorer's views.
constexpr int kSizes[] = {16, 20, 24, 32, 40, 48, 256};

TEST_F(ProgramResourcesTest, TheIconGroupHoldsEachSizeInThirtyTwoBitsWithAlpha) {
  for (const int size : kSizes) {
    SCOPED_TRACE(size);
    const auto entry = EntryOfSize(size);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->bitCount, 32);
    EXPECT_EQ(entry->planes, 1);
    const auto image = Resource(kIconImage, entry->id);
    ASSERT_TRUE(image.has_value());
    // The group's own byte count has to agree with the resource it points to.
    EXPECT_EQ(image->size(), entry->bytes);
    if (size == 256) {
      // The large image as PNG, with its own alpha channel (colour type 6: RGBA).
      ASSERT_GT(image->size(), 26U);
      EXPECT_EQ(Big(*image, 0), 0x89504E47U);
      // The signature takes 8 bytes and the first chunk's length and type another 8, so the width
      // is at 16 and the height at 20, followed by the bit depth and the colour type.
      EXPECT_EQ(Big(*image, 16), 256U);
      EXPECT_EQ(Big(*image, 20), 256U);
      EXPECT_EQ(image->at(24), 8);
      EXPECT_EQ(image->at(25), 6);
      continue;
    }
    // A bitmap of twice the height (image and mask), 32 bits a pixel, uncompressed.
    ASSERT_GE(image->size(), 40 + std::size_t{4} * size * size);
    // The header's 40 bytes come first, then the pixels: at size 16 that makes 40 + 4 * 16 * 16 =
    // 1064 bytes before the mask.
    EXPECT_EQ(Little(*image, 0, 4), 40U);
    EXPECT_EQ(static_cast<int>(Little(*image, 4, 4)), size);
    EXPECT_EQ(static_cast<int>(Little(*image, 8, 4)), 2 * size);
    EXPECT_EQ(Little(*image, 14, 2), 32U);
    EXPECT_EQ(Little(*image, 16, 4), static_cast<std::uint32_t>(BI_RGB));
    // The rounded corners are see-through, the middle is not, and the edges blend between.
    int transparent = 0;
    int opaque = 0;
    int between = 0;
    for (int pixel = 0; pixel < size * size; ++pixel) {
      // A pixel is stored as blue, green, red, alpha, so its alpha is the fourth byte: offset 43
      // for the first pixel.
      const int alpha = image->at(40 + 4 * pixel + 3);
      transparent += alpha == 0 ? 1 : 0;
      opaque += alpha == 255 ? 1 : 0;
      between += alpha != 0 && alpha != 255 ? 1 : 0;
    }
    EXPECT_GT(transparent, 0);
    // More than half must be solid: at size 16, more than 128 of the 256 pixels.
    EXPECT_GT(opaque, size * size / 2);
    EXPECT_GT(between, 0);
    const int bottomRow = 0;  // bitmaps are stored bottom up; the corner pixel is see-through
    EXPECT_EQ(image->at(40 + 4 * (bottomRow * size) + 3), 0);
  }
}

TEST_F(ProgramResourcesTest, TheSystemPicksTheImageOfEachSizeItAsksForWithoutScaling) {
  const auto group = Resource(kIconGroup, 1);
  ASSERT_TRUE(group.has_value());
  for (const int size : {16, 32, 48}) {
    SCOPED_TRACE(size);
    const auto entry = EntryOfSize(size);
    ASSERT_TRUE(entry.has_value());
    // The call takes a pointer to writable bytes but only reads the group, hence the cast.
    const int picked = LookupIconIdFromDirectoryEx(const_cast<PBYTE>(group->data()), TRUE, size,
                                                   size, LR_DEFAULTCOLOR);
    // The system's own choice is the entry of exactly this size, so it has no reason to stretch
    // another one.
    EXPECT_EQ(picked, entry->id);

    HICON icon = static_cast<HICON>(
        LoadImageW(module.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    ASSERT_NE(info.hbmColor, nullptr);
    GetObjectW(info.hbmColor, sizeof(colour), &colour);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    // GetIconInfo makes new copies of both bitmaps, which belong to the caller and do not go with
    // the icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

TEST_F(ProgramResourcesTest, TheVersionBlockNamesTheProductAndTheProjectsVersionInGerman) {
  const std::wstring file = ProgramFile().wstring();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  ASSERT_GT(size, 0U);
  std::vector<unsigned char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, block.data()));

  void* value = nullptr;
  UINT length = 0;
  // The root query gives the fixed part. The pointer leads into block and is not freed, so block
  // has to outlive its uses.
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDU);
  // The high word is the major number and the low word the minor one: version 1.2 would be
  // 0x00010002.
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), SW_VERSION_MAJOR);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), SW_VERSION_MINOR);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_GE(length, 4U);
  const auto* translation = static_cast<const WORD*>(value);
  EXPECT_EQ(translation[0], 0x0407);
  // Code page 1200 is UTF-16. In hexadecimal it is 04B0, which together with the language 0407
  // makes the key 040704B0 used below.
  EXPECT_EQ(translation[1], 1200);

  const auto text = [&](const wchar_t* name) {
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040704B0\\") + name;
    void* found = nullptr;
    UINT characters = 0;
    if (!VerQueryValueW(block.data(), query.c_str(), &found, &characters) || found == nullptr) {
      // A missing text gets a visible word, so the failed comparison shows that it was absent and
      // not empty.
      return std::wstring(L"(missing)");
    }
    return std::wstring(static_cast<const wchar_t*>(found));
  };
  EXPECT_EQ(text(L"ProductName"), L"Sektorwerk");
  EXPECT_EQ(text(L"OriginalFilename"), L"sektorwerk.exe");
  const std::string version = SW_VERSION_TEXT;
  // Widening character by character is enough for a version text of plain ASCII.
  EXPECT_EQ(text(L"FileVersion"), std::wstring(version.begin(), version.end()));
  EXPECT_EQ(text(L"ProductVersion"), std::wstring(version.begin(), version.end()));
}

}  // namespace
}  // namespace sw::test

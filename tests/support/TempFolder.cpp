// Fresh folders under the system's temp folder, and the file helpers of the tests.
#include "tests/support/TempFolder.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/PathRules.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace sw::test {

TempFolder::TempFolder() {
  // A random name that no folder has yet: creating it is the test, so that no two tests (or
  // test programs) ever share one.
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        base / ("sektorwerk-test-" + std::to_string(random() % 1000000000000ULL));
    // With an error code, a name that is taken and a creation that fails both return false instead
    // of throwing, and the loop draws another name. Only after 100 misses does the constructor
    // give up.
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Tests may leave read-only folders behind; make them removable first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Done before the iterator moves on: the increment is what descends into a folder, so an
    // unreadable one must have its permissions by then.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  // The iterator visits what lies below path_, not path_ itself, and removing entries needs write
  // permission on the folder that holds them.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  // The overload with an error code, like those above, reports a failure without throwing; an
  // exception leaving a destructor would end the test program.
  std::filesystem::remove_all(path_, ignored);
}

void MarkHidden(const std::filesystem::path& path) {
#ifdef _WIN32
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  // The hidden bit is added to the attributes the file already has, because SetFileAttributesW
  // replaces the whole set.
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      ::SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN) == 0) {
    throw std::runtime_error("cannot hide " + path.string());
  }
#else
  if (path.filename().string().rfind('.', 0) != 0) {
    throw std::logic_error("a hidden name starts with a full stop: " + path.string());
  }
#endif
}

void MakeLink(const std::filesystem::path& target, const std::filesystem::path& link) {
#ifdef _WIN32
  DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  // Windows fixes at creation whether a link leads to a file or to a folder, so the target is
  // looked at first. A target that does not exist yet gets a file link.
  if (std::filesystem::is_directory(target)) {
    flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
  }
  // Success of the call alone is not taken as proof: the link's attributes are read back. They are
  // those of the link itself, so a link to nothing passes.
  if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) == 0 ||
      ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
    throw std::runtime_error("cannot make the link " + link.string());
  }
#else
  std::filesystem::create_symlink(target, link);
#endif
}

bool CanMakeLinks() {
  // Tried out once per process by making a real link in a folder of its own, and the answer is
  // kept. WriteBytes stands outside the try, so a folder that cannot be written throws instead of
  // counting as "no links".
  static const bool can = [] {
    const TempFolder folder;
    WriteBytes(folder / "target", "x");
    try {
      MakeLink(folder / "target", folder / "link");
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }();
  return can;
}

std::string Sep() {
  return std::string(1, platform::PathRules::Host().Separator());
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives the end iterator, hence an empty list rather than an
  // exception.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  // The iterator's order is unspecified; sorting lets tests compare with a fixed list. It goes by
  // bytes, so "B" comes before "a".
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  // Stream buffer iterators take each byte as it is, white space included, and binary mode keeps
  // Windows from changing line ends.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A stream that did not open stays failed through the write, so this one check covers both.
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace sw::test

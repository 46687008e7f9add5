// File streams: held exclusively, in this process and from another, read and written.
#include "platform/FileStream.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>

#include "platform/BufferedReader.h"
#include "platform/FileError.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace sw::platform {
namespace {

class FileStreamTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so path is set by then. Every test starts with these 8
  // bytes, on which its offsets and sizes rest.
  void SetUp() override { test::WriteBytes(path, "original"); }
  test::TempFolder folder;
  // Built from folder, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  std::string path = folder / "file.bin";
};

// The exclusion test goes through all nine pairs of these, so a mode added here is tested both as
// the holder and as the one refused.
constexpr OpenMode kModes[] = {OpenMode::ReadExisting, OpenMode::WriteExisting,
                               OpenMode::CreateReadWrite};

TEST_F(FileStreamTest, EveryOpenFailsWhileAnotherStreamHoldsTheFile) {
  for (const OpenMode first : kModes) {
    for (const OpenMode second : kModes) {
      // Written anew for each pair, because a CreateReadWrite in the pair before has emptied the
      // file.
      test::WriteBytes(path, "original");
      {
        const FileStream holder(HostDisk(), path, first);
        EXPECT_THROW(FileStream(HostDisk(), path, second), FileError);
      }
      // Tells who emptied the file. A holder with CreateReadWrite did so by its own right, but a
      // refused CreateReadWrite must not: ReadExisting followed by it leaves "original". The
      // holder must be refused the others before they change anything.
      EXPECT_EQ(test::ReadBytes(path), first == OpenMode::CreateReadWrite ? "" : "original");
      EXPECT_NO_THROW(FileStream(HostDisk(), path, second));
    }
  }
}

TEST_F(FileStreamTest, OpenFailsWhileAnotherProcessHoldsTheFile) {
  if (test::ChildRole() == "hold") {
    // The path comes as an argument, since the child's own fixture works in a folder of its own.
    // The stream stays open until the parent lets the child go on.
    const FileStream held(HostDisk(), test::ChildArgument(), OpenMode::ReadExisting);
    test::TellParent("held");
    test::WaitForParent();
    return;
  }
  test::ChildProcess child("hold", path);
  // Waits until the child says it holds the file. Without this the parent could open the file
  // first, and the test would depend on timing.
  ASSERT_EQ(child.Heard(), "held") << child.Output();
  try {
    // CreateReadWrite is the most telling mode here, as it would empty the file. The refusal must
    // come before that, which the later check for "original" confirms.
    [[maybe_unused]] const FileStream stream(HostDisk(), path, OpenMode::CreateReadWrite);
    ADD_FAILURE() << "a file held by another process must not open";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Operation(), FileOp::Create);
    EXPECT_EQ(std::string(e.what()), "Datei \"" + path +
                                         "\" konnte nicht erstellt werden "
                                         "(wird von einem anderen Programm verwendet)");
  }
  // Once the child has ended its hold is gone, so the file can be read and opened again.
  EXPECT_EQ(child.Finish(), 0) << child.Output();
  EXPECT_EQ(test::ReadBytes(path), "original");
  EXPECT_NO_THROW(FileStream(HostDisk(), path, OpenMode::WriteExisting));
}

TEST_F(FileStreamTest, OpenModesAgainstMissingFilesAndFolders) {
  const std::string missing = folder / "missing.bin";
  EXPECT_THROW(FileStream(HostDisk(), missing, OpenMode::ReadExisting), FileError);
  EXPECT_THROW(FileStream(HostDisk(), missing, OpenMode::WriteExisting), FileError);
  // The refused opens must not leave an empty file behind. Only CreateReadWrite makes one.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_NO_THROW(FileStream(HostDisk(), missing, OpenMode::CreateReadWrite));
  EXPECT_TRUE(std::filesystem::exists(missing));
  EXPECT_THROW(FileStream(HostDisk(), folder.Path().string(), OpenMode::ReadExisting), FileError);
#ifndef _WIN32
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(FileStream(HostDisk(), fifo, OpenMode::ReadExisting), FileError);
#endif
}

TEST_F(FileStreamTest, WriteExistingKeepsTheRestAndCreateEmpties) {
  {
    FileStream s(HostDisk(), path, OpenMode::WriteExisting);
    // Two bytes from offset 2 are overwritten: "original" becomes "orXYinal", with its length
    // unchanged.
    s.Seek(2);
    s.WriteAll("XY", 2);
  }
  EXPECT_EQ(test::ReadBytes(path), "orXYinal");
  {
    FileStream s(HostDisk(), path, OpenMode::CreateReadWrite);
    EXPECT_EQ(s.Size(), 0U);
    // The size at open is the one after emptying, so it is 0 and not the 8 bytes the file had
    // before.
    EXPECT_EQ(s.SizeAtOpen(), 0U);
    s.WriteAll("new", 3);
  }
  EXPECT_EQ(test::ReadBytes(path), "new");
  FileStream s(HostDisk(), path, OpenMode::ReadExisting);
  EXPECT_EQ(s.SizeAtOpen(), 3U);
}

TEST_F(FileStreamTest, ReadingPastTheEndIsAReadErrorNamingTheFile) {
  FileStream s(HostDisk(), path, OpenMode::ReadExisting);
  char buffer[16];
  s.Seek(4);
  // From offset 4 only 4 of the 8 bytes are left. ReadSome returns that smaller count without an
  // error, while ReadExact below must throw when asked for 9 of 8.
  EXPECT_EQ(s.ReadSome(buffer, sizeof buffer), 4U);
  s.Seek(0);
  try {
    s.ReadExact(buffer, 9);
    FAIL() << "expected a read error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Operation(), FileOp::Read);
    EXPECT_NE(std::string(e.what()).find("\"" + path + "\" konnte nicht gelesen werden"),
              std::string::npos);
  }
}

TEST_F(FileStreamTest, CopyBytesCopiesAnExactCountAcrossBlocks) {
  // Three whole blocks and a rest, so that the copy ends in a partial block. Started at offset 1
  // with two bytes fewer than the size, it must also leave out the first and the last byte.
  std::string bytes(3 * CopyBlockSize + 5, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(i * 7);
  }
  test::WriteBytes(path, bytes);
  const std::string target = folder / "target.bin";
  {
    FileStream from(HostDisk(), path, OpenMode::ReadExisting);
    FileStream to(HostDisk(), target, OpenMode::CreateReadWrite);
    from.Seek(1);
    CopyBytes(from, to, bytes.size() - 2);
  }
  EXPECT_EQ(test::ReadBytes(target), bytes.substr(1, bytes.size() - 2));
  {
    FileStream from(HostDisk(), path, OpenMode::ReadExisting);
    FileStream to(HostDisk(), target, OpenMode::CreateReadWrite);
    // From here two blocks and 5 bytes are left, but three blocks are asked for. The copy throws
    // at the third, and the target keeps the two whole blocks already written.
    from.Seek(CopyBlockSize);
    EXPECT_THROW(CopyBytes(from, to, 3 * CopyBlockSize), FileError);
  }
  EXPECT_EQ(test::ReadBytes(target), bytes.substr(CopyBlockSize, 2 * CopyBlockSize));
}

TEST_F(FileStreamTest, BufferedReaderReadsAcrossRefillsAndStopsAtTheEnd) {
  test::WriteBytes(path, "0123456789abcdefghij");
  FileStream s(HostDisk(), path, OpenMode::ReadExisting);
  // With a buffer of 3 bytes, each read of 7 needs several refills. Two reads take 14 of the 20
  // bytes, so the third finds only 6 and must throw.
  BufferedReader reader(s, 3);
  std::string got(7, '\0');
  reader.ReadExact(got.data(), 7);
  EXPECT_EQ(got, "0123456");
  reader.ReadExact(got.data(), 7);
  EXPECT_EQ(got, "789abcd");
  EXPECT_THROW(reader.ReadExact(got.data(), 7), FileError);
}

TEST_F(FileStreamTest, BufferedReaderHandsWholePiecesInPlaceAcrossRefills) {
  test::WriteBytes(path, "0123456789abcdefghij");
  // The capacities 1 and 3 are not larger than a piece, 7 is no multiple of it, and 64 holds the
  // whole file. Pieces must come out whole in every case.
  for (const std::size_t capacity : {1U, 3U, 7U, 64U}) {
    FileStream s(HostDisk(), path, OpenMode::ReadExisting);
    BufferedReader reader(s, capacity);
    std::string got;
    while (got.size() < 18) {
      const auto pieces = reader.NextPieces(3, 100);
      // Fatal, because the loop ends only when got grows. An empty result would keep it running
      // forever.
      ASSERT_FALSE(pieces.empty());
      ASSERT_EQ(pieces.size() % 3, 0U);
      got.append(reinterpret_cast<const char*>(pieces.data()), pieces.size());
    }
    EXPECT_EQ(got, "0123456789abcdefgh") << "buffer of " << capacity;
    // Two bytes are left: not a whole piece.
    EXPECT_THROW(reader.NextPieces(3, 1), FileError) << "buffer of " << capacity;
  }
  FileStream s(HostDisk(), path, OpenMode::ReadExisting);
  BufferedReader reader(s, 64);
  // Two pieces of 4 bytes are taken although the buffer has room for more. The ReadExact after it
  // must go on at offset 8, so both ways of reading share one position.
  const auto two = reader.NextPieces(4, 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(two.data()), two.size()), "01234567");
  std::string rest(4, '\0');
  reader.ReadExact(rest.data(), rest.size());
  EXPECT_EQ(rest, "89ab");
}

TEST_F(FileStreamTest, BufferedReaderTakesNoMoreThanItsLimit) {
  test::WriteBytes(path, "0123456789abcdefghij");
  {
    FileStream s(HostDisk(), path, OpenMode::ReadExisting);
    // The third argument limits the reader to 6 bytes. After 5 of them one is left, so a piece of
    // 2 is refused although the file itself goes on.
    BufferedReader reader(s, 4, 6);
    std::string got(5, '\0');
    reader.ReadExact(got.data(), got.size());
    EXPECT_EQ(got, "01234");
    EXPECT_THROW(reader.NextPieces(2, 1), FileError);
  }
  FileStream s(HostDisk(), path, OpenMode::ReadExisting);
  BufferedReader reader(s, 64, 6);
  EXPECT_EQ(reader.NextPieces(2, 100).size(), 6U);
  // Even with a buffer of 64 the reader takes only its 6 bytes from the stream, so whoever uses
  // the stream next finds it right behind the limit.
  EXPECT_EQ(s.Position(), 6U);
}

}  // namespace
}  // namespace sw::platform

// SHA-256 by the system: the standard's digests, hex read back, and hashed copies.
#include "platform/Sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/FileStream.h"
#include "tests/support/TempFolder.h"

namespace sw::platform {
namespace {

// Hashes in a single Update and gives the hex text, which the copy test below uses as its
// reference.
std::string HashOf(const std::string& bytes) {
  Sha256 hash;
  hash.Update(bytes.data(), bytes.size());
  return HexOf(hash.Finish());
}

TEST(Sha256Test, GivesTheStandardsDigestsWhateverPiecesItIsFed) {
  EXPECT_EQ(HashOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(HashOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string million(1000000, 'a');
  Sha256 pieces;
  // Pieces of 999 bytes do not line up with the 64-byte blocks of SHA-256, so bytes must be
  // carried over between calls. After 1001 pieces one byte is left, hence the min.
  for (std::size_t at = 0; at < million.size(); at += 999) {
    pieces.Update(million.data() + at, std::min<std::size_t>(999, million.size() - at));
  }
  EXPECT_EQ(HexOf(pieces.Finish()),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256Test, ADigestReadsBackFromItsHexAndNothingElseDoes) {
  Sha256 hash;
  // Finished without any Update, this is the digest of no bytes. The third text below is the same
  // digest in capitals and is refused all the same: only lower case reads back.
  const Sha256Digest digest = hash.Finish();
  EXPECT_EQ(DigestOfHex(HexOf(digest)), digest);
  for (const char* text :
       {"", "e3b0", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855",
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b85g"}) {
    EXPECT_FALSE(DigestOfHex(text)) << text;
  }
}

TEST(Sha256Test, ACopyHashesWhatItCopiesAndAFileHashesAlike) {
  const test::TempFolder folder;
  std::string bytes;
  for (int i = 0; i < 150000; ++i) {
    bytes += static_cast<char>(i * 7);
  }
  test::WriteBytes(folder / "from", bytes);
  FileStream from(HostDisk(), folder / "from", OpenMode::ReadExisting);
  FileStream to(HostDisk(), folder / "to", OpenMode::CreateReadWrite);
  Sha256 hash;
  // The copy feeds the hash as it goes, so the caller still has to call Finish.
  CopyBytes(from, to, bytes.size(), &hash);
  EXPECT_EQ(HexOf(hash.Finish()), HashOf(bytes));
  // The copy left the stream at its end, and HashBytes reads on from the current position.
  from.Seek(0);
  EXPECT_EQ(HexOf(HashBytes(from, bytes.size())), HashOf(bytes));
}

}  // namespace
}  // namespace sw::platform

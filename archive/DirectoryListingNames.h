// The marks of a listing that compare names: names twice, and names equal but for case.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "archive/DirRecord.h"

namespace sw::archive {

// The marks of a listing that compare names: a name as matched that more than one record has,
// and names that equal each other but for the case of ASCII letters.
//
// They are found in passes over the directory. Each pass takes one share of the records, chosen
// by a hash of the name with its letters folded, so that names equal but for case fall into the
// same share, and holds each different name of its share once. After the passes only the marked
// names are kept: the memory is one share's names, and the marked names, however large the
// directory.
class ListingNames {
 public:
  struct Marks {
    bool twice = false;     // another record has the same name
    bool caseTwin = false;  // another record's name equals it but for case
  };

  // For a directory of recordCount records, in passes that each hold about namesPerPass names.
  ListingNames(std::uint64_t recordCount, std::size_t namesPerPass);

  bool NeedsPass() const noexcept { return share_ < shares_; }
  // Every record's name as matched, in a pass.
  void Look(std::string_view matched);
  void EndPass();

  // After the passes.
  Marks Of(std::string_view matched) const;

 private:
  // A name as matched, padded with NUL bytes, which a name as read never holds.
  using Key = std::array<char, TDirRecord::NameSize>;
  struct Held {
    Key name{};
    std::uint32_t hash = 0;  // of the folded name, to tell most names apart at once
    std::uint8_t count = 0;  // 1, or 2 for twice or more
  };
  struct Marked {
    Key name{};
    Marks marks;
  };

  static Key KeyOf(std::string_view matched) noexcept;
  // Sorts the share's names, names equal but for case next to each other, and keeps each
  // name once with its count.
  void Merge();

  std::uint64_t shares_;
  std::uint64_t share_ = 0;
  std::vector<Held> held_;      // the names of this pass's share
  std::vector<Marked> marked_;  // sorted by name once the passes are done
};

}  // namespace sw::archive

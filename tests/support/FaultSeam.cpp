#include "tests/support/FaultSeam.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/FaultPoint.h"

namespace sw::test {
namespace {

std::atomic<int> armedKind{-1};
std::atomic<std::uint64_t> target{0};
std::atomic<std::uint64_t> counted{0};
std::atomic<bool> fired{false};

}  // namespace

void ArmFault(FaultKind kind, std::uint64_t k) {
  counted = 0;
  fired = false;
  target = k;
  armedKind = static_cast<int>(kind);
}

void DisarmFault() {
  armedKind = -1;
  counted = 0;
  fired = false;
}

std::uint64_t CountedOperations() {
  return counted;
}
bool FaultFired() {
  return fired;
}

}  // namespace sw::test

namespace sw::platform::detail {

int FaultPoint(FileOp op, const std::filesystem::path& /*path*/) noexcept {
  using test::FaultKind;
  const int kind = test::armedKind.load();
  if (kind == static_cast<int>(FaultKind::CrashOnWrite)) {
    if (op != FileOp::Write) {
      return 0;
    }
    if (++test::counted == test::target.load()) {
      ::_exit(86);
    }
    return 0;
  }
  const std::uint64_t n = ++test::counted;
  if (kind == static_cast<int>(FaultKind::IoError) && n == test::target.load()) {
    test::fired = true;
    return EIO;
  }
  return 0;
}

}  // namespace sw::platform::detail

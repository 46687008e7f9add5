// A worker thread whose run is a function, for the thread tests.
#pragma once

#include <functional>
#include <utility>

#include "platform/thread/TThread.h"

namespace sw::test {

// A worker whose run method is a function, ended before that function is destroyed.
class ProbeThread : public platform::TThread {
 public:
  explicit ProbeThread(std::function<void()> body) : body_(std::move(body)) {}
  ~ProbeThread() override { EndThread(); }
  ProbeThread(const ProbeThread&) = delete;
  ProbeThread& operator=(const ProbeThread&) = delete;

 protected:
  void Execute() override { body_(); }

 private:
  std::function<void()> body_;
};

}  // namespace sw::test

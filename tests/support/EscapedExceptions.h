#pragma once
// An exception that escapes a hook is caught by the engine and logged, so a test would no
// longer stop on it. Every test therefore fails when one escaped during it, except while the
// test holds an AllowEscapedExceptions to provoke them on purpose.
#include <cstdint>

namespace testing_support {

class AllowEscapedExceptions {
 public:
  AllowEscapedExceptions();
  ~AllowEscapedExceptions();
  AllowEscapedExceptions(const AllowEscapedExceptions&) = delete;
  AllowEscapedExceptions& operator=(const AllowEscapedExceptions&) = delete;

 private:
  std::uint64_t before_;
};

}  // namespace testing_support

// Numbers a record's field cannot hold are errors naming the member, never converted into
// something else (a wrapped integer, an undefined float-to-int conversion).
#include <gtest/gtest.h>

#include <string>

#include "engine/json/JsonRecord.h"

namespace {

enum class Kind { A = 0, B = 1 };

struct Numbers {
  int n = 0;
  float f = 0;
  Kind k = Kind::A;
  // The record type is a template parameter, so one list can serve both const and mutable records.
  // The names given here are the ones that open the expected error texts.
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("n", s.n);
    v("f", s.f);
    v("k", s.k);
  }
};

TEST(JsonRecordNumbers, WholeNumbersAndFloatsOutOfTheirRangeAreNamedErrors) {
  struct Case {
    const char* json;
    const char* error;  // nullptr: read
    Numbers expected;
  };
  // The values sit on both sides of each limit: 2147483647 is read and 2147483648 is not. 3.0
  // counts as whole, 1e-50 quietly becomes 0, and a member absent from the text keeps its default.
  // 18446744073709551615 would turn into -1 if it were cut down to 32 bits. Rows that expect an
  // error hold a single member, so the name in the message can only come from that one.
  const Case cases[] = {
      {R"({"n": 2147483647, "f": 3.4e38, "k": 1})", nullptr, {2147483647, 3.4e38f, Kind::B}},
      {R"({"n": -2147483648, "f": -3.4e38})", nullptr, {-2147483647 - 1, -3.4e38f, Kind::A}},
      {R"({"n": 3.0, "f": 1e-50})", nullptr, {3, 0.0f, Kind::A}},
      {R"({"n": 5.4e74})", "n: 5.4e+74 is out of range of a whole number from -2147483648 to 2147483647", {}},
      {R"({"n": 2147483648})", "n: 2147483648 is out of range", {}},
      {R"({"n": -2147483649})", "n: -2147483649 is out of range", {}},
      {R"({"n": 18446744073709551615})", "n: 18446744073709551615 is out of range", {}},
      {R"({"n": 2147483648.0})", "n: 2147483648.0 is out of range", {}},
      {R"({"n": -1e300})", "n: -1e+300 is out of range", {}},
      {R"({"n": 2.5})", "n: expected a whole number, got number", {}},
      {R"({"k": 1e20})", "k: 1e+20 is out of range", {}},
      {R"({"f": 1e300})", "f: 1e+300 is out of range of a single-precision number", {}},
      {R"({"f": -3.5e38})", "f: -3.5e+38 is out of range of a single-precision number", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const engine::Json j = engine::Json::parse(c.json);
    if (!c.error) {
      Numbers got = engine::FromJson<Numbers>(j);
      EXPECT_EQ(got.n, c.expected.n);
      EXPECT_EQ(got.f, c.expected.f);
      EXPECT_EQ(got.k, c.expected.k);
      continue;
    }
    try {
      engine::FromJson<Numbers>(j);
      // This records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "read without an error";
    } catch (const engine::JsonFieldError& e) {
      // A substring match lets most rows give just the start of the message.
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

}  // namespace

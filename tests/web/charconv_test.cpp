// The browser build's floating-point from_chars and to_chars (cmake/web/include/charconv),
// compiled by em++ and run under node by scripts/web --test: what they read and stop at, and
// that what they write reads back to the same value.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {

int failures = 0;
int checks = 0;

void Check(bool ok, const std::string& what) {
  ++checks;
  if (!ok) {
    ++failures;
    std::printf("FAILED: %s\n", what.c_str());
  }
}

struct ReadCase {
  const char* text;
  double value;
  size_t used;  // characters read
  std::errc ec;
};

}  // namespace

int main() {
  const ReadCase reads[] = {
      {"1.5", 1.5, 3, std::errc{}},          {"-0.25x", -0.25, 5, std::errc{}},
      {"3e2,", 300, 3, std::errc{}},         {"12", 12, 2, std::errc{}},
      {"0x1A", 0, 1, std::errc{}},           {"-0x1", -0.0, 2, std::errc{}},
      {"+1", 0, 0, std::errc::invalid_argument}, {" 1", 0, 0, std::errc::invalid_argument},
      {"", 0, 0, std::errc::invalid_argument},   {"abc", 0, 0, std::errc::invalid_argument},
      {"1e999", 0, 5, std::errc::result_out_of_range},
  };
  for (const ReadCase& c : reads) {
    double d = 0;
    const size_t n = std::strlen(c.text);
    const auto [ptr, ec] = std::from_chars(c.text, c.text + n, d);
    Check(ec == c.ec, std::string("error of '") + c.text + "'");
    Check(static_cast<size_t>(ptr - c.text) == c.used, std::string("characters read of '") + c.text + "'");
    if (c.ec == std::errc{}) Check(d == c.value, std::string("value of '") + c.text + "'");
  }
  // Only the given range is read, not up to a terminator beyond it.
  double cut = 0;
  const char* longer = "2.75";
  std::from_chars(longer, longer + 3, cut);
  Check(cut == 2.7, "a range that ends inside a number");
  float f = 0;
  const char* big = "1e39";
  Check(std::from_chars(big, big + 4, f).ec == std::errc::result_out_of_range, "a float out of range");

  // Shortest text that reads back exactly.
  const float floats[] = {0.1f, 1.5f, -2.0f, 3.14159274f, 1e-7f, 16777216.f, 0.f};
  for (float v : floats) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    Check(r.ec == std::errc{}, "to_chars of a float");
    float back = 0;
    std::from_chars(buf, r.ptr, back);
    Check(back == v, "a float read back: " + std::string(buf, r.ptr));
  }
  char buf[32];
  Check(std::string(buf, std::to_chars(buf, buf + sizeof buf, 0.1f).ptr) == "0.1", "0.1f is written 0.1");
  Check(std::string(buf, std::to_chars(buf, buf + sizeof buf, 0.1).ptr) == "0.1", "0.1 is written 0.1");
  Check(std::to_chars(buf, buf + 2, 3.14159).ec == std::errc::value_too_large, "a buffer too small");

  std::printf("charconv: %d passed, %d failed\n", checks - failures, failures);
  return failures ? 1 : 0;
}

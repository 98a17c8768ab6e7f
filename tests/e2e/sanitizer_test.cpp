// The sanitizer build's leak check with the checked-in suppressions (tests/lsan.supp): leaks
// that system libraries keep for the life of the process do not fail a run, a leak in our own
// code still does. Only in a build with AddressSanitizer.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Shell.h"

namespace fs = std::filesystem;

namespace {

const std::string kLsan = "LSAN_OPTIONS=suppressions=" TILELINK_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0 "
                          "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ";

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

char* volatile leaked = nullptr;

// Leaks from our own code, for the test below to run in a process of its own.
TEST(Sanitizer, DISABLED_LeakFromOurOwnCode) {
  leaked = new char[100];
  leaked = nullptr;
}

TEST(Sanitizer, ThirdPartyLeaksAreSuppressedAndOursAreReported) {
  if (!Sanitized()) GTEST_SKIP() << "not a sanitizer build";
  const fs::path dir = fs::temp_directory_path() / ("tilelink-lsan-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "quit.txt") << "3 quit\n";
  struct Case {
    const char* name;
    std::string cmd;
    bool leaks;
  };
  std::vector<Case> cases = {
      {"a leak of our own",
       kLsan + "'/proc/" + std::to_string(::getpid()) +
           "/exe' --gtest_also_run_disabled_tests --gtest_filter=Sanitizer.DISABLED_LeakFromOurOwnCode 2>&1",
       true}};
  // Under X, SDL opens a D-Bus connection whose library keeps about 1 KB to the end.
  if (RunShell("command -v xvfb-run >/dev/null").status == 0)
    cases.push_back({"a run under X, quit at once",
                     "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy TILELINK_RESOURCES='" TILELINK_SOURCE_DIR
                     "/Resources' " + kLsan + "timeout 120 xvfb-run -a '" TILELINK_BINARY "' --data '" +
                         (dir / "data").string() + "' --script '" + (dir / "quit.txt").string() + "' 2>&1",
                     false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShellResult r = RunShell(c.cmd);
    EXPECT_EQ(r.output.find("LeakSanitizer") != std::string::npos, c.leaks) << r.output;
    EXPECT_EQ(r.status != 0, c.leaks) << r.output;
  }
  fs::remove_all(dir);
}

}  // namespace

// Opening a web address or the software centre on a computer: the handler's outcome is
// checked, a failed one falls back to the web page, and when nothing opened the player is told
// and finds the address on the clipboard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services.h"
#include "test_app.h"

namespace {

// Opens addresses through a desktop system and checks what the player is told, which handlers were
// started and what reached the clipboard. FakeDesktop supplies the three callbacks the system
// works through and records what they receive. A handler's outcome arrives only by polling, so a
// test calls open_url, then settle, then compares the records. The last test uses the real handler
// with a script in place of the desktop's xdg-open.
constexpr const char* kOpening = "Opening in your browser…";
constexpr const char* kCentre = "Opening in your software centre…";

// A desktop system whose handler answers each address from a table, a few polls later.
struct FakeDesktop {
  // The callbacks hold a pointer to this object, so it must stay where it was built; a moved one
  // would leave them writing to the old place.
  explicit FakeDesktop(std::vector<std::pair<std::string, bool>> answers, bool has_clipboard = true)
      : answers_(std::move(answers)) {
    system =
        engine::make_desktop_system([this](std::string t) { notices.push_back(std::move(t)); },
                                    [this, has_clipboard](const std::string& t) {
                                      if (has_clipboard) clipboard = t;
                                      return has_clipboard;
                                    },
                                    [this](const std::string& url) -> engine::UrlPoll {
                                      started.push_back(url);
                                      bool opens = false;
                                      // An address that matches no entry counts as failed, so an
                                      // empty table means that nothing opens. If several prefixes
                                      // match, the last one decides.
                                      for (auto& [prefix, answer] : answers_)
                                        if (url.rfind(prefix, 0) == 0) opens = answer;
                                      // The count lives in the returned closure, so each started
                                      // address has its own: two polls without an answer, then the
                                      // outcome on the third.
                                      return [opens, polls = 0]() mutable -> std::optional<bool> {
                                        if (++polls < 3) return std::nullopt;
                                        return opens;
                                      };
                                    });
  }
  void settle() {
    // Ten polls are enough for a first handler and its fallback, which need three each.
    for (int i = 0; i < 10; ++i) system->poll();
  }
  std::vector<std::pair<std::string, bool>> answers_;
  std::unique_ptr<engine::System> system;
  std::vector<std::string> notices, started;
  std::string clipboard;
};

TEST(LinksTest, TheHandlersOutcomeDecidesWhatThePlayerIsTold) {
  const std::string page = "https://en.wikipedia.org/wiki/Ford_Motor_Company";
  const std::string store = "https://play.google.com/store/apps/details?id=x";
  const std::string centre = "appstream:com.example.game";
  // One address with its fallback and the handlers' answers, followed by what must have been
  // started, shown and copied. The clipboard flag says whether the clipboard accepts text.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> answers;
    std::string url, fallback;
    bool clipboard;
    std::vector<std::string> started, notices;
    std::string clipboard_text;
  };
  // The failure notice ends with the clipboard hint, or with the address itself when the clipboard
  // did not take it.
  const std::string failed = "Could not open the page: no browser answered\n";
  // When both fail, the web page is what lands on the clipboard, not the software centre's
  // address, which would be no use in a browser.
  const Case cases[] = {
      {"opened", {{"https:", true}}, page, "", true, {page}, {kOpening}, ""},
      {"no browser",
       {{"https:", false}},
       page,
       "",
       true,
       {page},
       {kOpening, failed + "Its address is on the clipboard"},
       page},
      {"no browser, no clipboard",
       {{"https:", false}},
       page,
       "",
       false,
       {page},
       {kOpening, failed + page},
       ""},
      {"software centre", {{"appstream:", true}}, centre, store, true, {centre}, {kCentre}, ""},
      {"no software centre",
       {{"appstream:", false}, {"https:", true}},
       centre,
       store,
       true,
       {centre, store},
       {kCentre, kOpening},
       ""},
      {"neither",
       {},
       centre,
       store,
       true,
       {centre, store},
       {kCentre, kOpening, failed + "Its address is on the clipboard"},
       store},
  };
  for (const Case& c : cases) {
    FakeDesktop d(c.answers, c.clipboard);
    // True means the address was handed over, not that it opened: the cases that fail later return
    // it too.
    EXPECT_TRUE(d.system->open_url(c.url, c.fallback)) << c.what;
    // Checked before any poll, so the first notice cannot depend on the handler's answer.
    EXPECT_EQ(d.notices, std::vector<std::string>{c.notices.front()}) << "told at once";
    d.settle();
    // The order counts: the fallback is started after the first address, and not at all when that
    // one opened.
    EXPECT_EQ(d.started, c.started) << c.what;
    EXPECT_EQ(d.notices, c.notices) << c.what;
    EXPECT_EQ(d.clipboard, c.clipboard_text) << c.what;
  }
}

TEST(LinksTest, OnlyHttpsAndSoftwareCentreAddressesAreHandedOver) {
  for (const char* bad : {"http://example.com", "file:///etc/passwd", "https://a b", "NA",
                          "appstream:", "appstream:-x", "appstream:a b", "appstream:a;rm"}) {
    FakeDesktop d({{"", true}});
    // Keeps what a refusal prints out of the test output. Each capture must be ended before the
    // next begins, as GoogleTest allows one at a time.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(d.system->open_url(bad)) << bad;
    testing::internal::GetCapturedStderr();
    // A refused address must not reach the handler at all.
    EXPECT_TRUE(d.started.empty()) << bad;
  }
  FakeDesktop d({{"", true}});
  testing::internal::CaptureStderr();
  // A fallback of a kind that is refused does not hold back a good first address, and it is never
  // started itself.
  EXPECT_TRUE(d.system->open_url("appstream:com.example.game", "file:///etc/passwd"));
  d.settle();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(d.started, std::vector<std::string>{"appstream:com.example.game"});
}

// The real handler, xdg-open, found on PATH: its exit status is what counts, and a missing
// one is a failure told at once.
TEST(LinksTest, XdgOpensExitStatusIsTheOutcome) {
  const auto dir = testing_support::temp_dir();
  const char* old_path = std::getenv("PATH");
  // Copied at once, because the later setenv calls may invalidate the pointer from getenv.
  const std::string saved = old_path ? old_path : "";
  auto poll_to_end = [](engine::UrlPoll p) {
    // Waits at most about five seconds, 500 polls 10 ms apart. The empty result after that equals
    // neither true nor false, so a handler that hangs fails either check.
    for (int i = 0; i < 500; ++i) {
      if (auto r = p()) return r;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::optional<bool>();
  };
  const auto script = dir / "xdg-open";
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // is run.
  std::ofstream(script) << "#!/bin/sh\ncase \"$1\" in https:*) exit 0 ;; *) exit 4 ;; esac\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // The test's folder comes first, so its script is found before any xdg-open installed on the
  // machine.
  setenv("PATH", (dir.string() + ":/bin:/usr/bin").c_str(), 1);
  EXPECT_EQ(poll_to_end(engine::xdg_open()("https://example.com/")), true);
  EXPECT_EQ(poll_to_end(engine::xdg_open()("appstream:com.example.game")), false);
  std::filesystem::remove(script);
  // The folder is now empty and alone on PATH, so an installed xdg-open cannot be found either.
  setenv("PATH", dir.string().c_str(), 1);
  // Polled just once: a handler that could not be started must have its answer ready on the first
  // call.
  EXPECT_EQ(engine::xdg_open()("https://example.com/")(), false);
  // The environment is shared by the whole process, so PATH is put back for the tests that follow.
  setenv("PATH", saved.c_str(), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace

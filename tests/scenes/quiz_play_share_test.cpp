// Sharing a screenshot or a text and rating: the stored flags, the picture file and what the
// system is asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "scenes/common/sharing.h"
#include "tests/scenes/quiz_play_fixture.h"

namespace {

class QuizShareTest : public QuizPlayTest {
 protected:
  void SetUp() override {
    cache_ = testing_support::temp_dir();
    const char* old = std::getenv("XDG_CACHE_HOME");
    if (old) old_cache_ = old;
    had_cache_ = old != nullptr;
    setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    QuizPlayTest::SetUp();
  }
  void TearDown() override {
    QuizPlayTest::TearDown();
    if (had_cache_)
      setenv("XDG_CACHE_HOME", old_cache_.c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
    std::error_code ec;
    std::filesystem::remove_all(cache_, ec);
  }
  std::filesystem::path shot() const { return cache_ / "logoquiz" / "shared img.png"; }
  long shares() {
    const auto& r = app_->system().requests();
    return std::count_if(r.begin(), r.end(),
                         [](const std::string& s) { return s.rfind("share", 0) == 0; });
  }

  std::filesystem::path cache_;
  std::string old_cache_;
  bool had_cache_ = false;
};

std::uint32_t BigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

TEST_F(QuizShareTest, ScreenshotShareWritesAnRgbPictureOfTheWindow) {
  open_level(kCars, 1, 3);
  tap("AskFriend_ActGmPanel");
  EXPECT_EQ(prefs().get(store::kSharedKey), 1);
  ASSERT_TRUE(std::filesystem::exists(shot()));
  EXPECT_EQ(shares(), 1);

  std::ifstream in(shot(), std::ios::binary);
  unsigned char head[33] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  ASSERT_EQ(std::string(reinterpret_cast<char*>(head + 12), 4), "IHDR");
  EXPECT_EQ(BigEndian(head + 16), static_cast<std::uint32_t>(app_->screen_width()));
  EXPECT_EQ(BigEndian(head + 20), static_cast<std::uint32_t>(app_->screen_height()));
  EXPECT_EQ(head[24], 8);  // bits per channel
  EXPECT_EQ(head[25], 2);  // RGB, no alpha

  // A second share replaces the file; nothing else of the game's stays in the folder.
  type("BMW");
  settle();
  tap("ShareToFrnd_ActGmPanel");
  EXPECT_EQ(shares(), 2);
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(shot().parent_path()))
    ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(QuizShareTest, PictureThatCannotBeWrittenSharesNothingAndSaysSo) {
  // A folder where the picture should go: the file cannot be written over it.
  std::filesystem::create_directories(shot());
  quiz().ShareScreenshot();
  frames(2);
  EXPECT_EQ(prefs().get(store::kSharedKey), 0);
  EXPECT_EQ(shares(), 0);
  EXPECT_EQ(app_->last_notice().rfind("Could not share", 0), 0u) << app_->last_notice();
  EXPECT_TRUE(std::filesystem::is_directory(shot()));
}

TEST_F(QuizShareTest, TextShareAndRatingSetTheirFlags) {
  const int before = taps();
  tap("ShareTheGameButton_Img_MainMenuPanel");
  EXPECT_EQ(prefs().get(store::kSharedKey), 1);
  EXPECT_EQ(shares(), 1);
  EXPECT_EQ(app_->last_notice(), "Share text copied to the clipboard");
  EXPECT_EQ(prefs().get(store::kRatedKey), 0);
  tap("RateTheGameButton_Img_MainMenuPanel");
  EXPECT_EQ(prefs().get(store::kRatedKey), 1);
  EXPECT_EQ(taps(), before + 2);
  const auto& r = app_->system().requests();
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.back(), "open appstream:com.ironwoodgames.logoquiz");
}

// The software centre finds the game by the id its metadata gives.
TEST(RateLink, TheSoftwareCentresIdIsTheOneTheMetadataGives) {
  const std::string id(sharing::kAppStreamId);
  std::ifstream in(std::string(LOGOQUIZ_SOURCE_DIR) + "/packaging/" + id + ".metainfo.xml");
  ASSERT_TRUE(in) << id;
  const std::string xml((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(xml.find("<id>" + id + "</id>"), std::string::npos);
}

// On a computer without a clipboard no share is handed over: neither kind sets "GmShared",
// each says so, and the feedback prompt goes on asking for a share.
TEST_F(QuizShareTest, ShareTheSystemRefusesSetsNoFlag) {
  app_->use_system(
      engine::make_desktop_system([this](std::string t) { app_->show_notice(std::move(t)); },
                                  [](const std::string&) { return false; }));
  open_level(kCars, 1, 3);
  tap("AskFriend_ActGmPanel");
  EXPECT_TRUE(std::filesystem::exists(shot()));
  EXPECT_EQ(app_->last_notice().rfind("Could not share", 0), 0u) << app_->last_notice();
  quiz().Share_Game_NoScreenShot();
  EXPECT_EQ(app_->last_notice().rfind("Could not share", 0), 0u) << app_->last_notice();
  EXPECT_EQ(shares(), 2);
  EXPECT_EQ(prefs().get(store::kSharedKey), 0);

  prefs().set(store::kRatedKey, 1);
  prefs().set(store::kFeedbackTriesKey, 4999);
  type("BMW");
  settle();
  EXPECT_TRUE(engine::is_shown(quiz().ShareUs_in_FeedbackPanel));
}

}  // namespace

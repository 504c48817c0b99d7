// The real host's window settings on SDL's dummy video driver: the size it starts at, full
// screen from the start, and the settings it reports when the user changes them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "host/common/picture/picture_layout.h"
#include "host/sdl/sdl_host.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

// Each test makes a real SdlHost, lets it wait briefly with a blank frame, and then asks SDL for
// the window's size and flags. Key presses go into SDL's event queue and a resize goes straight to
// the window, so the test waits again before it looks at what the `changed` callback was told.
struct Picture {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 480, 0);
  Frame frame() const {
    Frame f;
    f.mode = 12;
    f.width = 640;
    f.height = 480;
    f.pixels = pixels;
    f.version = 1;
    return f;
  }
};

// Finds the window by trying the ids 1 to 15, because the host is not asked for it and a window
// opened later in the same process can have a higher id. Null when none of them exists.
SDL_Window* the_window() {
  for (Uint32 id = 1; id < 16; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

WindowSize size_of(SDL_Window* w) {
  WindowSize s;
  SDL_GetWindowSize(w, &s.width, &s.height);
  return s;
}

// The ASSERT leaves only this helper: a failed push marks the test as failed, but the test itself
// runs on.
void press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// Members are set up in this order before a test's body runs, so both drivers are chosen before a
// host starts SDL, and `picture` exists before `frame` is made from it.
class DummyWindow : public ::testing::Test {
 protected:
  test::ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
  test::ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
  Picture picture;
  Frame frame = picture.frame();

  void wait_a_moment(SdlHost& host) { host.wait(frame, host.now() + kTimerHz / 50); }
};

SdlHostOptions with_window(WindowSize size) {
  SdlHostOptions o;
  o.window = size;
  return o;
}

SdlHostOptions with_scale(int scale) {
  SdlHostOptions o;
  o.scale = scale;
  return o;
}

// A size is cut to the screen, 4000 x 3000 to 1024 x 768, but a scale stays a whole multiple: 3
// does not fit and ends as 1.
TEST_F(DummyWindow, StartsAtTheSizeTheSettingsGive) {
  const struct Case {
    const char* what;
    SdlHostOptions options;
    WindowSize expected;
  } cases[] = {
      // (The dummy driver's screen is 1024 x 768.)
      {"a size", with_window({1000, 750}), {1000, 750}},
      {"a scale", with_scale(1), window_for_scale(1)},
      {"a size below the smallest", with_window({320, 240}), window_for_scale(1)},
      {"a size larger than the screen", with_window({4000, 3000}), {1024, 768}},
      {"a scale larger than the screen", with_scale(3), window_for_scale(1)},
  };
  for (const Case& c : cases) {
    // Made inside the loop, so each host is gone before the next one opens its window.
    SdlHost host(c.options);
    wait_a_moment(host);
    SDL_Window* w = the_window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(size_of(w), c.expected) << c.what;
    EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN, 0u) << c.what;
  }
}

TEST_F(DummyWindow, StartsInFullScreenWhenAsked) {
  SdlHostOptions options;
  options.full_screen = true;
  SdlHost host(options);
  wait_a_moment(host);
  SDL_Window* w = the_window();
  ASSERT_NE(w, nullptr);
  // SDL's desktop full-screen flag contains this bit too, so either kind of full screen passes.
  EXPECT_NE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(DummyWindow, TellsTheSettingsWhatTheUserChanged) {
  // Declared before the host, so it outlives the host whose callback writes to it.
  std::vector<SdlHostOptions> told;
  SdlHostOptions options;
  options.scale = 1;
  options.changed = [&](const SdlHostOptions& now) { told.push_back(now); };
  SdlHost host(options);
  wait_a_moment(host);
  SDL_Window* w = the_window();
  ASSERT_NE(w, nullptr);

  press(SDLK_F11);
  wait_a_moment(host);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told.back().full_screen);
  press(SDLK_RETURN, KMOD_LALT);
  wait_a_moment(host);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_FALSE(told.back().full_screen);
  EXPECT_FALSE(host.take_key().has_value()) << "a full-screen key reached the program";

  // A new size from the user, once the window has settled where it was put.
  std::this_thread::sleep_for(
      std::chrono::milliseconds(WindowPlacement::kSettleMilliseconds + 100));
  // Stands in for the user's drag. The new size and the dropped scale must come in a single
  // report.
  SDL_SetWindowSize(w, 900, 700);
  wait_a_moment(host);
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told.back().window, (WindowSize{900, 700}));
  EXPECT_FALSE(told.back().scale.has_value());  // no longer a whole multiple it was given
}

}  // namespace
}  // namespace vornak

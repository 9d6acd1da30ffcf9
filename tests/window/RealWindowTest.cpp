// The game in a real X window under Xvfb, played with real pointer and key events (xdotool):
// start, the tutorial (chest, chest, places, a place, a drag onto the water), Escape, then the
// window closed as a window manager closes it. The save must decode with merits earned, and a
// picture of the window taken by xwd must show the main screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dunmoor/friend.pb.h"
#include "src/save/DurableFile.h"
#include "src/save/XmlSaver.h"
#include "tests/support/EngineTest.h"

// Last: Xlib defines macros (None, Bool) that other headers use as names.
#include <X11/Xlib.h>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Output of a shell command (its own arguments are ours, never outside input).
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A picture of the window in xwd's format (ZPixmap, 32 bits a pixel, as Xvfb gives at depth 24).
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    static std::optional<Picture> ReadXwd(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() < 100) return std::nullopt;
        auto field = [&](int i) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
            return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
        };
        const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
        const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
        if (format != 2 || bitsPerPixel != 32) return std::nullopt;
        const std::size_t start = headerSize + std::size_t(colours) * 12;
        if (bytes.size() < start + std::size_t(bytesPerLine) * height) return std::nullopt;
        Picture picture;
        picture.width = static_cast<int>(width);
        picture.height = static_cast<int>(height);
        picture.pixels.resize(std::size_t(width) * height);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + start + y * bytesPerLine + x * 4;
                // Least significant byte first: blue, green, red.
                picture.pixels[y * width + x] = byteOrder == 0 ? Rgb{p[2], p[1], p[0]} : Rgb{p[1], p[2], p[3]};
            }
        }
        return picture;
    }

    // Centre of the pixels near a colour; nothing when there are fewer than minimum of them.
    std::optional<std::pair<int, int>> CentreOf(Rgb colour, int tolerance, int minimum) const {
        int minX = width, maxX = -1, minY = height, maxY = -1, count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb p = At(x, y);
                if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                    std::abs(p.b - colour.b) <= tolerance) {
                    ++count;
                    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
            }
        if (count < minimum) return std::nullopt;
        return std::pair{(minX + maxX) / 2, (minY + maxY) / 2};
    }
};

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
        m_dir = kwtest::MakeTempDir("real-window");
        StartDisplay();
        ASSERT_FALSE(m_display.empty()) << "Xvfb did not start";
        StartGame();
    }

    void TearDown() override {
        if (m_game > 0) {
            ::kill(m_game, SIGKILL);
            ::waitpid(m_game, nullptr, 0);
        }
        if (m_xvfb > 0) {
            ::kill(m_xvfb, SIGTERM);
            ::waitpid(m_xvfb, nullptr, 0);
        }
    }

    void StartDisplay() {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, (m_dir + "/xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A screen taller than the window, so the window opens at its full size.
        const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1600x1200x24", "-nolisten", "tcp", nullptr};
        ASSERT_EQ(posix_spawnp(&m_xvfb, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        char number[16] = {};
        const ssize_t n = ::read(fds[0], number, sizeof number - 1);
        ::close(fds[0]);
        if (n > 0) m_display = ":" + std::string(number, std::strcspn(number, "\n"));
    }

    void StartGame() {
        const std::string exe = std::string(KINDWATER_BINARY_DIR) + "/app/kindwater";
        const std::string data = m_dir + "/data";
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "SDL_", 4) != 0) env.emplace_back(*e);
        env.push_back("DISPLAY=" + m_display);
        env.push_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (m_dir + "/game.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const char* argv[] = {exe.c_str(), "--data-dir", data.c_str(), "--seed", "3", nullptr};
        ASSERT_EQ(posix_spawn(&m_game, exe.c_str(), &actions, nullptr, const_cast<char**>(argv), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 200 && m_window.empty(); ++i) {
            std::this_thread::sleep_for(100ms);
            std::istringstream ids(X("search --name '^Kindwater$'"));
            ids >> m_window;
        }
        ASSERT_FALSE(m_window.empty()) << "no Kindwater window appeared; see " << m_dir << "/game.log";
    }

    std::string X(const std::string& args) { return Output("DISPLAY=" + m_display + " xdotool " + args + " 2>/dev/null"); }

    Picture Shot(const std::string& name) {
        const std::string file = m_dir + "/" + name + ".xwd";
        Output("DISPLAY=" + m_display + " xwd -silent -id " + m_window + " -out " + file);
        auto picture = Picture::ReadXwd(file);
        EXPECT_TRUE(picture.has_value()) << "xwd gave no picture of the window at " << file;
        return picture.value_or(Picture{});
    }

    void Click(int x, int y) {
        X("mousemove --window " + m_window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    }

    // Presses at from, moves to to in small steps, lets go: a player's drag.
    void Drag(std::pair<int, int> from, std::pair<int, int> to) {
        X("mousemove --window " + m_window + " " + std::to_string(from.first) + " " + std::to_string(from.second) +
          " mousedown 1");
        std::this_thread::sleep_for(300ms);
        for (int i = 1; i <= 12; ++i) {
            const int x = from.first + (to.first - from.first) * i / 12, y = from.second + (to.second - from.second) * i / 12;
            X("mousemove --window " + m_window + " " + std::to_string(x) + " " + std::to_string(y));
            std::this_thread::sleep_for(40ms);
        }
        std::this_thread::sleep_for(300ms);
        X("mouseup 1");
    }

    // The frame the tutorial draws round the control it points at.
    std::pair<int, int> Highlight(const std::string& step) {
        for (int i = 0; i < 40; ++i) {
            if (auto at = Shot(step).CentreOf({242, 196, 90}, 8, 200)) return *at;
            std::this_thread::sleep_for(250ms);
        }
        ADD_FAILURE() << "the tutorial highlights nothing at " << step << "; pictures in " << m_dir;
        return {0, 0};
    }

    // Closes the window as a window manager does: WM_DELETE_WINDOW.
    void CloseWindow() {
        Display* display = XOpenDisplay(m_display.c_str());
        ASSERT_NE(display, nullptr);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = std::stoul(m_window);
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
        XCloseDisplay(display);
    }

    std::optional<int> WaitForExit(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(m_game, &status, WNOHANG) == m_game) {
                m_game = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }

    std::string m_dir, m_display, m_window;
    pid_t m_xvfb = 0, m_game = 0;
};

TEST_F(RealWindowTest, ATutorialPlayedWithRealEventsEndsOnTheMainScreenWithMeritsSaved) {
    // The start button sits at the same place of the window whatever its size; it is jade (a
    // point left of its caption). Start-up takes a few seconds, longer on a busy machine.
    Picture start;
    Rgb button;
    std::pair<int, int> begin;
    for (int i = 0; i < 60; ++i) {
        start = Shot("0-start");
        ASSERT_GT(start.width, 0);
        begin = {start.width * 150 / 540, start.height * 694 / 960};
        button = start.At(begin.first, begin.second);
        if (button.g > button.r + 20) break;
        std::this_thread::sleep_for(500ms);
    }
    const int w = start.width, h = start.height;
    ASSERT_GT(button.g, button.r + 20) << "no jade start button at the window's point " << begin.first << ","
                                       << begin.second << ": " << Describe(button);
    // A press before start-up has finished does nothing: press again until the main window is up.
    for (int i = 0; i < 10; ++i) {
        Click(begin.first, begin.second);
        std::this_thread::sleep_for(3s);
        const Rgb now = Shot("0-begin").At(begin.first, begin.second);
        if (!(now.g > now.r + 20 && std::abs(now.r - button.r) < 12)) break;
    }

    // Chest, chest again, Places, the first place: each where the tutorial's frame is.
    for (const char* step : {"1-chest", "2-chest-again", "3-places", "4-place"}) {
        const auto at = Highlight(step);
        Click(at.first, at.second);
        std::this_thread::sleep_for(4s);
    }
    // The first bag stack onto the water of the map.
    Drag({w * 67 / 540, h * 745 / 960}, {w / 2, h * 560 / 960});
    std::this_thread::sleep_for(3s);
    // Over the main window Escape asks first ("press again to quit"); the window is closed after.
    X("key --window " + m_window + " Escape");
    std::this_thread::sleep_for(1s);

    // The main screen: its three buttons along the bottom, jade, gold and rose, over the map's water.
    const Picture main = Shot("5-main");
    ASSERT_EQ(main.width, w);
    const Rgb places = main.At(w * 95 / 540, h * 932 / 960), markets = main.At(w / 2, h * 932 / 960),
              blessing = main.At(w * 445 / 540, h * 932 / 960), water = main.At(w / 2, h * 600 / 960);
    EXPECT_GT(places.g, places.r + 20) << "Places " << Describe(places);
    EXPECT_GT(markets.r, markets.b + 60) << "Markets " << Describe(markets);
    EXPECT_GT(markets.g, markets.b + 30) << "Markets " << Describe(markets);
    EXPECT_GT(blessing.r, blessing.g + 20) << "Blessing " << Describe(blessing);
    EXPECT_GT(water.b, water.r + 15) << "water " << Describe(water);

    CloseWindow();
    const std::optional<int> code = WaitForExit(20s);
    ASSERT_TRUE(code.has_value()) << "the game did not end when its window was closed";
    EXPECT_EQ(*code, 0) << "see " << m_dir << "/game.log";

    const auto text = kindwater::DurableFile::Read(m_dir + "/data/saves/Saves/save.dat");
    ASSERT_TRUE(text.has_value()) << "no save written";
    const auto bytes = kindwater::XmlSaver().DecryptBytes(*text);
    ASSERT_TRUE(bytes.has_value()) << "the save does not decode";
    RpcData::Account account;
    ASSERT_TRUE(account.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())));
    ASSERT_TRUE(account.resources().contains(2));
    EXPECT_GT(account.resources().at(2), 0) << "no merits earned by the release";
}

}  // namespace

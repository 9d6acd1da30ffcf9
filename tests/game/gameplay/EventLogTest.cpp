// The event log and the merit tips as a player reads them: every colour they are written in
// stands out from the ground it is drawn on (measured in the drawn frame), and the log is a
// scroll view that keeps to its newest line unless the player has scrolled back.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/ScreenGeometry.h"
#include "engine/ui/ScrollRect.h"
#include "src/config/ConfigManager.h"
#include "src/config/MapCfg.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

// A written shot read back as ARGB pixels; null when it cannot be read. The caller frees it.
SDL_Surface* LoadArgb(const std::string& path) {
    // The converted surface is a separate copy, so the loaded one can be freed at once. Four bytes
    // a pixel is what lets the ground count below index the pixels as uint32_t. A failed
    // conversion also gives null.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

// The last column of the bless and omen rows in kEvents names a row of this table, so joy and
// restless must be spelled the same in both.
constexpr const char* kBuffs =
    "joy|Buff.Joy|Buff.Joy.Desc|Buff.Joy.Desc2|0|300||100\n"
    "restless|Buff.Restless|Buff.Restless.Desc|Buff.Restless.Desc2|0|60||-30\n";
constexpr const char* kEvents =
    "gift|10|1|0|Event.Stillness|\n"
    "bless|10|4|0|Event.Monk|joy\n"
    "omen|10|4|0|Event.Heat|restless\n";

struct Rgb {
    double r, g, b;
};

// Relative luminance as WCAG defines it, from sRGB channels in 0..1: each is made linear first,
// then weighted. Black gives 0 and white gives 1.
double Luminance(Rgb c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// The WCAG contrast ratio. The lighter colour goes on top whichever argument it is, so the order
// does not matter: equal colours give 1, black and white give 1.05 / 0.05 = 21.
double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Needs a '#' followed by six hex digits; stoul throws when there are no digits to read. "#FF9B91"
// gives 255, 155 and 145, each divided by 255.
Rgb FromHex(const std::string& hex) {
    const unsigned v = std::stoul(hex.substr(1, 6), nullptr, 16);
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}
// The colours a rich text is written in: its tags.
std::set<std::string> TagColours(const std::string& text) {
    // "<color=" is seven characters long, so at + 7 lands on the '#' and the seven characters
    // taken are the '#' and six digits. The set keeps a colour used twice in one text once.
    std::set<std::string> out;
    for (size_t at = text.find("<color=#"); at != std::string::npos; at = text.find("<color=#", at + 1))
        out.insert(text.substr(at + 7, 7));
    return out;
}

class EventLogTest : public ScreenshotFixture {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        UseTables({{"BuffCfg", kBuffs}, {"EventCfg", kEvents}});
    }
    // Null when there is no video or the boot fails, and the tests then skip. The first-play flag
    // is cleared before the main window opens, so that the tutorial does not come up over the log.
    MainUI* Open() {
        if (!StartBackend()) return nullptr;
        if (!Boot()) return nullptr;
        GameBase::Instance()->Account->set_first(false);
        Battle::Instance()->UpdateLevel();
        MainUI* ui = UIManager::OpenUI<MainUI>();
        backend->PumpEvents();
        Frames(3);
        return ui;
    }
    // Climbs from canvas to canvas until none lies above, because the screen position has to be
    // worked out from the outermost one. In the rect that comes back y grows upwards, so y is the
    // bottom edge.
    static kw::Rect OnScreen(kw::RectTransform* rt) {
        const kw::Canvas* canvas = rt->GetComponentInParent<kw::Canvas>();
        while (canvas && canvas->transform()->parent() &&
               canvas->transform()->parent()->gameObject()->GetComponentInParent<kw::Canvas>())
            canvas = canvas->transform()->parent()->gameObject()->GetComponentInParent<kw::Canvas>();
        return kw::ScreenBounds(kw::ScreenAffine(canvas, rt), rt->rect());
    }
    static kw::RectTransform* Find(MainUI* ui, const char* path) {
        kw::Transform* t = ui->transform()->Find(path);
        return t ? t->AsRect() : nullptr;
    }
    // In slot order, which the tests rely on: back() is taken as the newest line and an index as a
    // fixed older one.
    std::vector<kw::RectTransform*> Lines(MainUI* ui) {
        std::vector<kw::RectTransform*> out;
        for (BaseSlot* s : ui->View().Events->Slots<BaseSlot>()) out.push_back(s->transform()->AsRect());
        return out;
    }
    // The move comes first so that the pointer is already over the log when the scroll arrives.
    // Positive notches go back towards older lines.
    void Wheel(kw::Vec2 at, float notches) {
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Move, at, {}});
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Scroll, at, {0, notches}});
        backend->PumpEvents();
        Frames(2);
    }
};

TEST_F(EventLogTest, EveryColourTheLogAndTheMeritTipsWriteReadsOnItsGround) {
    MainUI* ui = Open();
    if (!ui) GTEST_SKIP() << "no offscreen SDL video here";
    for (const char* id : {"gift", "bless", "omen"}) {
        ui->GetChests().AddEvent(id, 0);
        Frames(2);
    }
    // Written directly, so that #B3E0B1, one of the colours required at the end, is in the log
    // whatever the events above write.
    ui->GetChests().AddLogLine(kw::Localization::Translate("Get") + ":<color=#B3E0B1>" +
                               kw::Localization::Translate("业力") + "+7</color>");
    // Merit tips over the map, a gain and a loss.
    ui->ChangeMap(ConfigManager::GetConfigList<kindwater::MapCfg>().front()->ID);
    kw::RectTransform* map = Find(ui, "Frame/MapNode/Map");
    ASSERT_NE(map, nullptr);
    const kw::Vec3 centre = map->TransformPoint({0, 0, 0});
    // TransformVector turns 150 of the map's own units into world units, so the gain lands above
    // the centre and the loss below it at any canvas scale, and neither tip covers the other's
    // ground.
    ui->GetBag().ShowMeritTip(centre + kw::Vec3{0, map->TransformVector({0, 150, 0}).y, 0}, 12);
    ui->GetBag().ShowMeritTip(centre - kw::Vec3{0, map->TransformVector({0, 150, 0}).y, 0}, -5);
    Frames(2);
    ASSERT_TRUE(Shot("EventLogColours-tips"));
    // Copied while it still describes the frame just shot. The text boxes are matched against that
    // picture's pixels, and more frames are drawn before the check runs.
    const kw::DrawList tipList = backend->lastDrawList();
    SDL_Surface* tipShot = LoadArgb(ShotPath("EventLogColours-tips"));
    ui->OnChestBtn();
    Frames(2);
    ASSERT_TRUE(Shot("EventLogColours-log"));
    const kw::DrawList logList = backend->lastDrawList();
    SDL_Surface* logShot = LoadArgb(ShotPath("EventLogColours-log"));
    ASSERT_TRUE(tipShot && logShot);

    std::set<std::string> seen;
    // Goes through the text commands of one frame and measures each coloured text against the
    // pixels of the same frame's shot. The tips flag picks either the merit tips or everything
    // else, so no text is judged in the wrong pass. A failed ASSERT in here leaves only this call,
    // not the test.
    auto check = [&](const kw::DrawList& list, SDL_Surface* png, bool tips) {
        for (const kw::DrawCmd& cmd : list.cmds) {
            if (cmd.kind != kw::DrawCmd::Kind::Text) continue;
            const kw::DrawText& t = list.texts[cmd.textIndex];
            const std::set<std::string> colours = TagColours(t.text);
            if (colours.empty()) continue;
            const bool isTip = t.text.find(kw::Localization::Translate("Merit")) != std::string::npos;
            if (isTip != tips) continue;
            // The part of the text's box that is drawn (a scrolled-away line is not).
            kw::Rect box{std::min(t.corners[0].x, t.corners[2].x), std::min(t.corners[0].y, t.corners[2].y),
                         std::fabs(t.corners[2].x - t.corners[0].x), std::fabs(t.corners[2].y - t.corners[0].y)};
            // The height before clipping. A line with less than three quarters of it left is
            // skipped, since too little ground remains to judge: a 40 pixel line needs 30 in view.
            const float full = box.height;
            if (cmd.clipped) box = kw::Intersect(box, cmd.clip);
            if (box.width <= 0 || box.height < full * 0.75f) continue;
            // The ground: the commonest colour in that part of the drawn frame.
            const int x0 = std::max(0, static_cast<int>(box.x));
            const int x1 = std::min(png->w, static_cast<int>(box.x + box.width));
            // The box measures y from the bottom and the picture counts rows from the top, so the
            // edges swap. In a picture 1920 high, a box at y 100 with height 40 covers rows 1780
            // to 1820. Clamping keeps the loop inside the picture.
            const int y0 = std::max(0, png->h - static_cast<int>(box.y + box.height));
            const int y1 = std::min(png->h, png->h - static_cast<int>(box.y));
            std::map<uint32_t, int> counts;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) ++counts[static_cast<uint32_t*>(png->pixels)[y * png->pitch / 4 + x] & 0xFFFFFF];
            ASSERT_FALSE(counts.empty()) << t.text;
            // Glyphs cover less of the box than what lies behind them, so the most frequent colour
            // is taken as the ground. Alpha was masked off above, so it cannot split one colour
            // into several counts.
            const uint32_t ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                        return a.second < b.second;
                                    })->first;
            const Rgb g{((ground >> 16) & 0xFF) / 255.0, ((ground >> 8) & 0xFF) / 255.0, (ground & 0xFF) / 255.0};
            for (const std::string& c : colours) {
                seen.insert(c);
                // 4.5 is the WCAG AA minimum for text of normal size.
                EXPECT_GE(Contrast(FromHex(c), g), 4.5) << c << " in \"" << t.text << "\" on a ground of #" << std::hex << ground;
            }
            // Text outside the tags is drawn in the command's own colour, which TagColours does
            // not see.
            EXPECT_GE(Contrast({t.color.r, t.color.g, t.color.b}, g), 4.5) << "the plain part of \"" << t.text << "\"";
        }
    };
    check(tipList, tipShot, true);
    check(logList, logShot, false);
    SDL_FreeSurface(tipShot);
    SDL_FreeSurface(logShot);
    // The check passes over texts that are clipped or not found, so without this it could succeed
    // having measured nothing. Each of these colours must have been measured at least once in the
    // two passes.
    for (const char* c : {"#B3E0B1", "#79FFDA", "#FF9B91", "#7AEB38"}) EXPECT_TRUE(seen.count(c)) << c << " was drawn";
}

TEST_F(EventLogTest, TheLogKeepsToItsNewestLineScrollsBackAndCutsNoLineAtRest) {
    MainUI* ui = Open();
    if (!ui) GTEST_SKIP() << "no offscreen SDL video here";
    kw::RectTransform* view = Find(ui, "Frame/ChestNode/EventLog/Viewport");
    ASSERT_NE(view, nullptr);
    // The viewport just found lies under this node, so the lookup cannot be null here.
    auto* scroll = Find(ui, "Frame/ChestNode/EventLog")->gameObject()->GetComponent<kw::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    for (int i = 0; i < 20; ++i) ui->GetChests().AddLogLine("line " + std::to_string(i));
    Frames(3);
    const kw::Rect v = OnScreen(view);
    const kw::Vec2 middle{v.x + v.width / 2, v.y + v.height / 2};
    // Both edges of the last line must be inside the view, give or take half a pixel for rounding.
    auto newestInView = [&] {
        const kw::Rect last = OnScreen(Lines(ui).back());
        return last.y >= v.y - 0.5f && last.y + last.height <= v.y + v.height + 0.5f;
    };
    auto noLineCut = [&] {
        for (kw::RectTransform* line : Lines(ui)) {
            const kw::Rect r = OnScreen(line);
            const float top = std::min(r.y + r.height, v.y + v.height), bottom = std::max(r.y, v.y);
            if (top - bottom > 0.5f && top - bottom < r.height - 0.5f) return false;
        }
        return true;
    };
    EXPECT_TRUE(newestInView());
    EXPECT_NEAR(OnScreen(Lines(ui).back()).y, v.y, 0.5f) << "the newest line sits at the bottom";
    EXPECT_TRUE(noLineCut()) << "the view holds whole lines";
    int shown = 0;
    for (kw::RectTransform* line : Lines(ui)) {
        const kw::Rect r = OnScreen(line);
        shown += r.y >= v.y - 0.5f && r.y + r.height <= v.y + v.height + 0.5f;
    }
    EXPECT_GE(shown, 5);

    // New lines keep the view at the bottom.
    ui->GetChests().AddLogLine("line 20");
    Frames(3);
    EXPECT_TRUE(newestInView());

    // The wheel scrolls back; a new line then leaves the view where the player put it.
    Wheel(middle, 3);
    // Lets the scrolling come to rest, so that the position noted next does not drift by itself.
    Frames(30);
    EXPECT_FALSE(newestInView()) << "older lines came into view";
    // New lines are added at the end, so index 10 is still the same line afterwards and its place
    // on the screen tells whether the content moved.
    const float seenAt = OnScreen(Lines(ui)[10]).y;
    ui->GetChests().AddLogLine("line 21");
    Frames(3);
    EXPECT_FALSE(newestInView());
    EXPECT_NEAR(OnScreen(Lines(ui)[10]).y, seenAt, 0.5f) << "the lines being read stay put";

    // Dragging brings the log back down to the newest line, where it keeps again.
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Move, middle, {}});
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Down, middle, {}});
    backend->PumpEvents();
    Frames(1);
    // Ten steps of 60, one a frame, so the log sees a drag and not a jump. Pulling the content up
    // by 600 in all brings the newer lines in from below.
    for (int i = 1; i <= 10; ++i) {
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Move, middle + kw::Vec2{0, 60.f * i}, {}});
        backend->PumpEvents();
        Frames(1);
    }
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Up, middle + kw::Vec2{0, 600}, {}});
    backend->PumpEvents();
    Frames(90);  // springs back from past the end
    EXPECT_TRUE(newestInView());
    EXPECT_TRUE(noLineCut());
    ui->GetChests().AddLogLine("line 22");
    Frames(3);
    EXPECT_TRUE(newestInView());
}

}  // namespace
}  // namespace kindwater::test

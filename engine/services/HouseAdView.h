#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/HouseAdvert.h"

namespace kw {

class Button;
class Image;
class Text;

// A house advert on screen: a full-screen overlay above every window with the advert's picture
// and line, a countdown "reward in N s" on game time, and a close button. Running to the end
// earns the reward; the player closes it whenever they like.
class HouseAdView : public Component {
public:
    struct Listener {
        std::function<void()> shown;      // first frame on screen
        std::function<void()> completed;  // the countdown ran out: the reward is earned
        std::function<void()> clicked;    // the player tapped the advert itself
        std::function<void(bool completed)> closed;
        std::function<void()> lost;  // torn down without a close (the engine went away)
    };

    // Sorting order of the overlay's canvas: above every window and notice.
    static constexpr int SortingOrder = 30000;

    Ref<Image> Picture;
    Ref<Text> Line;
    Ref<Text> Countdown;
    Ref<Text> Badge;
    Ref<Button> CloseBtn;
    Ref<Button> AdvertBtn;

    // Builds the overlay under an object of its own that survives scene loads.
    static HouseAdView* Build(const HouseAdvert& advert, float seconds, bool testAdvert, Listener listener);

    const HouseAdvert& advert() const { return m_advert; }
    bool Completed() const { return m_completed; }
    bool Closed() const { return m_closed; }

    // What the close button and a tap on the advert do.
    void Close();
    void Click();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCountdown();

    HouseAdvert m_advert;
    Listener m_listener;
    float m_left = 0;
    bool m_completed = false;
    bool m_closed = false;
};

}  // namespace kw

#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kindwater {

class MainUI;
class GuideUI;
class GuideCfg;

// Walks a first-time player through the first chest, the map choice and the first release.
// Lives on the main window; each step highlights one control and advances when it is pressed.
class Guide : public kw::Component {
public:
    std::string start = "ChestSlot";
    int32_t Id = 1;
    float FreshTime = 0;  // countdown to the next step; 0 = idle
    kw::Ref<MainUI> Main;
    kw::Ref<GuideUI> guideUI;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Starts at the current step; the main window calls it at opening while `first` is set.
    void ShowGuide();
    void OnInvoke();
    void Next();
    void StartGuide();
    // The first drag onto the release area ends the tutorial: clears `first` and closes the overlay.
    void OnFirstRelease();
    bool Running() const;

private:
    void Highlight(const GuideCfg& cfg, const std::string& target, bool waitForFlights);
    int m_listenerSeq = 0;
};

}  // namespace kindwater

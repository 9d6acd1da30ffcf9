#pragma once
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "src/core/Manager.h"

namespace kindwater {

// Every scene change goes through here: a pass through the empty scene "Load", the target
// loaded in the background, an optional follow-up routine, then an optional callback.
class LoadManager : public Manager<LoadManager> {
public:
    using FollowUp = std::function<kw::Routine()>;
    using Completion = std::function<void()>;

    // Runs LoadLevel on the root, which survives the scene change; without a root it logs
    // and loads nothing.
    void LoadScene(const std::string& scene, FollowUp followUp = {}, Completion completion = {});
    kw::Routine LoadLevel(std::string scene, FollowUp followUp, Completion completion);

    // The loading bar's last target of the load under way.
    float LoadingTarget() const { return m_loadingTarget; }

private:
    float m_loadingTarget = 0;
};

}  // namespace kindwater

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dunmoor/friend.pb.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/CloudError.h"
#include "engine/services/CloudSaveRecord.h"

namespace kindwater {

class LoginHolder;
class AnalysisHolder;

enum class Platform : int32_t { Tap = 0, IOS = 1, GP = 2, PC = 3 };
enum class Platformtype : int32_t { ios = 0, gp = 1 };

// The root of the game: one for the whole run, surviving every scene load. It owns the
// account and the build settings and brings the managers up in order.
class GameBase : public kw::Component {
public:
    static GameBase* Instance() { return s_instance.Get(); }

    std::unique_ptr<RpcData::Account> Account;
    kindwater::Platform Platform = kindwater::Platform::PC;
    Platformtype AdsPlatform = Platformtype::gp;
    bool LoadAb = false;
    bool IsChina = false;
    kw::Ref<kindwater::LoginHolder> LoginHolder;
    kw::Ref<kindwater::AnalysisHolder> AnalysisHolder;
    // The player's cloud-save record last created or fetched; not kept across runs.
    std::optional<kw::CloudSaveRecord> TapGameSave;
    static constexpr const char* CloudRecordName = "tarvok";
    static constexpr const char* CloudRecordSummary = "skelvin:tarvok";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The account as a save writes it: the live one, or a copy with whatever a part of the game
    // holds outside it put back (HeldItems). Null before start-up has made the account.
    const RpcData::Account* AccountToSave();

    void ChangeRes(int32_t type, int32_t value);
    int64_t GetRes(int32_t type) const;
    static int32_t MakeUid();
    std::string GetCountry() const;
    void ChangeLanguage(int32_t type);

    // Hooks that the scenes call; they have nothing to do on this platform.
    void FreshUICam() {}
    void ShaderRecover(kw::GameObject*) {}
    void ShaderRecoverUI(kw::GameObject*) {}

    void QuitGame();
    // The anti-addiction check that, once play is allowed, enters the game.
    void StartAnti();
    // The anti-addiction kit's answer.
    void OnAntiAddiction(int code, const std::string& message);

    // The cloud-save record: each starts an asynchronous task and returns at once; the answer
    // comes on the main thread. Upload replaces the earlier record, so a player keeps one.
    void SaveCloud(std::function<void(bool)> action = {});
    void LoadCloud(std::function<void(const std::optional<kw::CloudSaveRecord>&)> action = {});
    void DelectCloud();
    // Why the last cloud task failed, for the player (empty after a success).
    const kw::CloudError& LastCloudError() const { return m_cloudError; }

    // The start-up sequence, run before the first frame.
    kw::Routine Init();
    bool IsReady() const { return m_ready; }

    // The loading bar's last target during start-up.
    float LoadingTarget() const { return m_loadingTarget; }

private:
    void SetLoadingTarget(float target);
    void OpenStartWindows();
    void StartTapTap();
    kw::Routine CloseLoading();
    kw::Routine SaveCloudTask(std::function<void(bool)> action);
    kw::Routine LoadCloudTask(std::function<void(const std::optional<kw::CloudSaveRecord>&)> action);
    kw::Routine DeleteCloudTask(kw::CloudSaveRecord record);

    static inline kw::Ref<GameBase> s_instance;
    RpcData::Account m_toSave;
    kw::CloudError m_cloudError;
    bool m_ready = false;
    float m_loadingTarget = 0;
};

}  // namespace kindwater

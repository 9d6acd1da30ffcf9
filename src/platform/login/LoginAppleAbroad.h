#pragma once
#include "src/platform/login/LoginHolder.h"

namespace kw {
struct SavedDataChange;
struct SignInStatusChange;
}  // namespace kw

namespace kindwater {

// The account adapter of the game-service builds: sign-in with the platform's game service,
// its player's name, and a mirror of the save in the cloud key-value store.
class LoginAppleAbroad : public LoginHolder {
public:
    static constexpr const char* CloudSaveKey = "orvane_cloudsave";

    // A key-value synchronisation is due on the next frame.
    bool dirtyCloudSave = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void SaveCloud(bool waiting, Callback action) override;
    void LoadCloud(bool waiting, Callback action) override;
    std::string PlayerName() override;

    // The four events, as the services raise them.
    void OnSignInStatusChanged(const kw::SignInStatusChange& change);
    void OnSynchronizeComplete(bool success);
    void OnSavedDataChanged(const kw::SavedDataChange& change);
    void OnCloudUserChanged() {}

protected:
    bool ListensForSignIn() const override { return true; }

private:
    // False when the player is not signed in: refused, with action answered no.
    bool BeginCloud(bool waiting, Callback action);
    bool m_listening = false;
    bool m_subscribed = false;
};

}  // namespace kindwater

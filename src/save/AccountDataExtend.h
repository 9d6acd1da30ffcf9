#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dunmoor/friend.pb.h"

namespace kindwater {

// Making, loading and putting in order the account record.
class AccountDataExtend {
public:
    using AccountPtr = std::unique_ptr<RpcData::Account>;

    // What start-up found when the save did not decode.
    struct CorruptSave {
        std::string movedTo;          // where the undecodable file now lies; empty if it could not be moved
        bool restoredFromBackup = false;
    };
    // Called once per undecodable save found by Load; the player is told through
    // GameDataManager::OnSaveNotice.
    static inline std::function<void(const CorruptSave&)> OnCorruptSave;
    // The last such finding of this run, for code that comes up after the load.
    static inline std::optional<CorruptSave> LastCorruptSave;

    // The account of save `title`, or null when there is none. A save that does not decode is
    // moved aside and its backup tried; null only when neither decodes.
    static AccountPtr Load(const std::string& title);
    // The inverse of DataToString; null when the text does not decode.
    static AccountPtr LoadByStr(std::string_view text);
    // A new account with the starting values; nothing is saved here.
    static AccountPtr MakeAccount();

    static void InitSetting(RpcData::Account& account);
    static void LoadSetting(RpcData::Account& account);
    // Resets the daily advert counters when the day changed.
    static void LoadAds(RpcData::Account& account);
    static void ReInitData(RpcData::Account& account);
    static void InitAdsData(RpcData::Account& account);

    // The LanguageType the first setting takes for a device region code (may be empty).
    static RpcData::LanguageType LanguageForRegion(std::string_view region);

    // A new account from record bytes, or null when they are not an Account or fail their
    // integrity check. Fields the schema does not define are dropped, so they are gone after
    // the next encode.
    static AccountPtr Decode(std::span<const uint8_t> bytes);

    // The account's saved buffs in the order they were gained, as the last save loaded holds
    // them; buffs that order does not name follow in id order.
    static std::vector<std::pair<std::string, int32_t>> BuffsInGainedOrder(const RpcData::Account& account);

    // Brings what a hand-edited save may hold into the range the game can use, logging each
    // change: saveTime and adsDate from 0 to a year ahead of now, every resource but merits
    // and every advert counter at least 0, each buff's time within [0, its table time], and
    // the bag as one stack per known item with a count above 0.
    static void ClampValues(RpcData::Account& account);

private:
    static void PutInOrder(RpcData::Account& account);
    static void MergeBag(RpcData::Account& account);
    // Decode, with the reason logged when the save at path is not usable.
    static AccountPtr DecodeSave(std::span<const uint8_t> bytes, const std::string& path);

    static inline std::vector<std::string> s_loadedBuffOrder;
};

}  // namespace kindwater

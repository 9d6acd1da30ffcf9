/*
 * Carries the values of one advert request and offers only getters for them. The Builder fills a
 * private slot through chained setters and Build returns a copy, so one Builder can make several
 * slots. No value is checked here; UnionAdSdk tests the slot id when a load is answered.
 */
#pragma once
#include <string>

namespace kw {

// What a union SDK rewarded-video load asks for. Made with the Builder.
class UnionAdSlot {
public:
    class Builder;

    const std::string& codeId() const { return m_codeId; }
    const std::string& rewardName() const { return m_rewardName; }
    int rewardAmount() const { return m_rewardAmount; }
    const std::string& userId() const { return m_userId; }
    const std::string& scenarioId() const { return m_scenarioId; }

private:
    std::string m_codeId;
    std::string m_rewardName;
    int m_rewardAmount = 0;
    std::string m_userId;
    std::string m_scenarioId;
};

// Defined after UnionAdSlot because it holds one by value, which needs the complete type.
class UnionAdSlot::Builder {
public:
    Builder& SetCodeId(std::string id) { m_slot.m_codeId = std::move(id); return *this; }
    Builder& SetRewardName(std::string name) { m_slot.m_rewardName = std::move(name); return *this; }
    Builder& SetRewardAmount(int amount) { m_slot.m_rewardAmount = amount; return *this; }
    Builder& SetUserID(std::string id) { m_slot.m_userId = std::move(id); return *this; }
    Builder& SetScenarioId(std::string id) { m_slot.m_scenarioId = std::move(id); return *this; }
    UnionAdSlot Build() const { return m_slot; }

private:
    UnionAdSlot m_slot;
};

}  // namespace kw

#pragma once
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "src/core/Aspect.h"
#include "src/core/LifecycleInterfaces.h"
#include "src/ui/framework/PopInfoData.h"

namespace kindwater {

class MsgData;

// Collects the notices sent on the bus and has the notice window show them in batches.
class PopInfoSystem : public Aspect,
                      public IStart,
                      public IDestroy,
                      public std::enable_shared_from_this<PopInfoSystem> {
public:
    // The bus holds plain pointers to us: a system that goes must leave it.
    ~PopInfoSystem() override;
    std::vector<PopInfoData> List;
    kw::RoutineHandle Coro;

    void OnStart() override;
    void OnDestroy() override;
    void PopInfoByTxt(MsgData& data);
    void PopInfoBySprite(MsgData& data);

    // The display routine is under way (its handle set and still running).
    bool Showing() const;

private:
    void Add(PopInfoData notice);
};

}  // namespace kindwater

#include "src/save/BuffOrderSource.h"

#include <algorithm>

namespace kindwater {

BuffOrderSource::BuffOrderSource() { Registry().push_back(this); }

BuffOrderSource::~BuffOrderSource() { std::erase(Registry(), this); }

std::vector<std::string> BuffOrderSource::CurrentOrder() {
    std::vector<std::string> ids;
    for (const BuffOrderSource* source : Registry()) source->AppendBuffOrder(ids);
    return ids;
}

std::vector<BuffOrderSource*>& BuffOrderSource::Registry() {
    // Never destroyed: a source that dies during static destruction still finds it.
    static auto* registry = new std::vector<BuffOrderSource*>();
    return *registry;
}

}  // namespace kindwater

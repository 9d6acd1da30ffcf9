#pragma once
#include <span>
#include <string_view>

namespace kindwater {

// A value spread over several consecutive fields of a row. No table uses one yet; the loader's
// InitUserField and InitUserArray build them.
class BaseUserType {
public:
    virtual ~BaseUserType() = default;
    virtual void Init(std::span<const std::string_view> data, int start, int end);
};

}  // namespace kindwater

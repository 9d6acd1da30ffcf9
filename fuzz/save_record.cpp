// The account record as the game loads it: any bytes give an account (checked, clamped) or
// nothing, and a loaded account encodes and loads again.
#include <cstdlib>

#include "dunmoor/friend.pb.h"
#include "fuzz/FuzzSupport.h"
#include "src/save/AccountDataExtend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kindwater::fuzz::Quiet();
    auto account = kindwater::AccountDataExtend::Decode({data, size});
    if (!account) return 0;
    std::string bytes;
    if (!account->SerializeToString(&bytes)) std::abort();
    auto again = kindwater::AccountDataExtend::Decode(
        {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    if (!again) std::abort();
    return 0;
}

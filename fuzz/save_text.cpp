// A whole save file's text through the game's load: Base64, the cipher, the record and its
// checks, in one pass; anything is an account or nothing.
#include "fuzz/FuzzSupport.h"
#include "src/save/AccountDataExtend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kindwater::fuzz::Quiet();
    (void)kindwater::AccountDataExtend::LoadByStr(kindwater::fuzz::Text(data, size));
    return 0;
}

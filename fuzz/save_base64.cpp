// Base64 of the save codec: any text decodes or is refused, and what decodes encodes back to
// text that decodes to the same bytes.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "src/save/XmlSaver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kindwater::fuzz::Quiet();
    const auto decoded = kindwater::XmlSaver::Base64Decode(kindwater::fuzz::Text(data, size));
    if (!decoded) return 0;
    const auto again = kindwater::XmlSaver::Base64Decode(kindwater::XmlSaver::Base64Encode(*decoded));
    if (!again || *again != *decoded) std::abort();
    return 0;
}

// AES-256-ECB with PKCS#7 under the save key: any cipher text deciphers or is refused, and what
// deciphers enciphers back to the same plain bytes.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "src/save/XmlSaver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kindwater::fuzz::Quiet();
    static const kindwater::XmlSaver codec(std::string(32, 'k'));
    const std::string text = kindwater::XmlSaver::Base64Encode({data, size});
    const auto plain = codec.DecryptBytes(text);
    if (!plain) return 0;
    const auto again = codec.DecryptBytes(codec.Encrypt(std::span<const uint8_t>(*plain)));
    if (!again || *again != *plain) std::abort();
    return 0;
}

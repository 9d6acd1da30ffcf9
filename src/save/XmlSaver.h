#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/save/DurableFile.h"

struct evp_cipher_ctx_st;

namespace kindwater {

// The save codec: AES-256-ECB with PKCS#7 padding, then standard Base64 without line breaks.
// Byte forms take and give record bytes; text forms take and give UTF-8 text.
class XmlSaver {
public:
    using Bytes = std::vector<uint8_t>;

    // With the configured key (SaveSettings::Key).
    XmlSaver();
    // key must be 32 bytes; any other length makes every operation fail (logged).
    explicit XmlSaver(std::string key);
    ~XmlSaver();
    XmlSaver(const XmlSaver&) = delete;
    XmlSaver& operator=(const XmlSaver&) = delete;

    std::string Encrypt(std::span<const uint8_t> bytes) const;
    std::string Encrypt(std::string_view text) const;
    // The plain bytes, or empty when the text is not Base64 or does not decipher with this
    // key (wrong key or padding); the reason is logged.
    std::optional<Bytes> DecryptBytes(std::string_view text) const;
    std::optional<std::string> Decrypt(std::string_view text) const;

    // Writes the wrapped text durably (see DurableFile), creating or replacing the file.
    DurableFile::Result CreateXML(const std::string& fileName, std::span<const uint8_t> bytes,
                                  DurableFile::Sync sync = DurableFile::Sync::FileAndDirectory) const;
    DurableFile::Result CreateXML(const std::string& fileName, std::string_view text) const;
    // The same text, written unsynced through DurableFile::Swap.
    DurableFile::Result SwapXML(const std::string& fileName, std::span<const uint8_t> bytes) const;
    // The file's text deciphered; empty when it is missing or does not decode.
    std::optional<Bytes> LoadXmlBytes(const std::string& fileName) const;
    std::optional<std::string> LoadXML(const std::string& fileName) const;
    static bool HasFile(const std::string& fileName);

    template <class T>
    static std::string SerializeObject(const T& value) {
        return nlohmann::json(value).dump();
    }
    // Empty when the text is not JSON or does not convert to T.
    template <class T>
    static std::optional<T> DeserializeObject(std::string_view text) {
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) return std::nullopt;
        try {
            return doc.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
    static std::string UTF8ByteArrayToString(std::span<const uint8_t> bytes);
    static Bytes StringToUTF8ByteArray(std::string_view text);

    static std::string Base64Encode(std::span<const uint8_t> bytes);
    static std::optional<Bytes> Base64Decode(std::string_view text);

private:
    std::string m_key;
    evp_cipher_ctx_st* m_ctx = nullptr;
};

}  // namespace kindwater

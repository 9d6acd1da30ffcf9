/*
 * Turns record bytes into Base64 cipher text and back, and passes the text to DurableFile for
 * storage. Both Encrypt forms and all writes end in the byte form of Encrypt; all reads end in
 * DecryptBytes. These two share m_ctx and start it afresh with each call, so although they are
 * const, one object must not run two of them at the same time. For example, 20 record bytes pad to
 * 32 cipher bytes and become 44 characters.
 */
#include "src/save/XmlSaver.h"

#include <cerrno>
#include <openssl/evp.h>

#include "engine/core/Log.h"
#include "src/save/SaveSettings.h"

namespace kindwater {
namespace {
// The span borrows the characters of s without copying, so it must not outlive them.
std::span<const uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
}  // namespace

XmlSaver::XmlSaver() : XmlSaver(SaveSettings::Key()) {}

// A bad key or a null context does not stop construction; Encrypt and DecryptBytes test both on
// each call and return their failure value.
XmlSaver::XmlSaver(std::string key) : m_key(std::move(key)), m_ctx(EVP_CIPHER_CTX_new()) {
    if (m_key.size() != SaveSettings::KeyLength)
        kw::Log::Error("XmlSaver: the save key must have ", SaveSettings::KeyLength, " bytes, not ", m_key.size());
}

// The object owns m_ctx alone. Copying is deleted because two owners would free it twice; a null
// context is accepted here.
XmlSaver::~XmlSaver() { EVP_CIPHER_CTX_free(m_ctx); }

std::string XmlSaver::Base64Encode(std::span<const uint8_t> bytes) {
    // Four characters for each started group of three bytes: 16 bytes give 4 * (18 / 3) = 24.
    // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<XmlSaver::Bytes> XmlSaver::Base64Decode(std::string_view text) {
    // Whitespace around the text is tolerated (a hand-edited file); inside it is not.
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // Only one or two '=' at the very end count as padding. The loop below then rejects an '='
    // anywhere else.
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Char(text[i])) return std::nullopt;
    Bytes out(text.size() / 4 * 3);
    // Empty text decodes to empty bytes, not to a failure; DecryptBytes turns that case away
    // itself.
    if (text.empty()) return out;
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as decoded zero bytes. "QQ==" yields n = 3, and taking off
    // the padding of 2 leaves the one real byte.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

std::string XmlSaver::Encrypt(std::span<const uint8_t> bytes) const {
    // AES-256 reads 32 bytes from the key pointer whatever the string holds, so the length must be
    // checked before the cipher starts.
    if (m_key.size() != SaveSettings::KeyLength || !m_ctx) return {};
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.data());
    // Padding adds 1 to 16 bytes, so this is always enough room. Even empty input makes one full
    // block, hence an empty result can only mean failure, which CreateXML and SwapXML rely on.
    Bytes cipher(bytes.size() + 16);
    int n1 = 0, n2 = 0;
    if (EVP_EncryptInit_ex(m_ctx, EVP_aes_256_ecb(), nullptr, key, nullptr) != 1 ||
        EVP_EncryptUpdate(m_ctx, cipher.data(), &n1, bytes.data(), static_cast<int>(bytes.size())) != 1 ||
        EVP_EncryptFinal_ex(m_ctx, cipher.data() + n1, &n2) != 1) {
        kw::Log::Error("XmlSaver: AES encryption failed");
        return {};
    }
    return Base64Encode(std::span<const uint8_t>(cipher.data(), static_cast<size_t>(n1 + n2)));
}

std::string XmlSaver::Encrypt(std::string_view text) const { return Encrypt(AsBytes(text)); }

std::optional<XmlSaver::Bytes> XmlSaver::DecryptBytes(std::string_view text) const {
    if (m_key.size() != SaveSettings::KeyLength || !m_ctx) return std::nullopt;
    auto cipher = Base64Decode(text);
    if (!cipher) {
        kw::Log::Error("XmlSaver: the text is not standard Base64");
        return std::nullopt;
    }
    // Since padding makes at least one block, zero cipher bytes cannot come from Encrypt.
    if (cipher->empty() || cipher->size() % 16 != 0) {
        kw::Log::Error("XmlSaver: ", cipher->size(), " cipher bytes are not a whole number of AES blocks");
        return std::nullopt;
    }
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.data());
    // One block more than the input, the room OpenSSL asks for in a decrypting update.
    Bytes plain(cipher->size() + 16);
    int n1 = 0, n2 = 0;
    // The final step checks and strips the padding, and is where a wrong key normally shows.
    if (EVP_DecryptInit_ex(m_ctx, EVP_aes_256_ecb(), nullptr, key, nullptr) != 1 ||
        EVP_DecryptUpdate(m_ctx, plain.data(), &n1, cipher->data(), static_cast<int>(cipher->size())) != 1 ||
        EVP_DecryptFinal_ex(m_ctx, plain.data() + n1, &n2) != 1) {
        kw::Log::Error("XmlSaver: the text does not decipher (wrong key or padding)");
        return std::nullopt;
    }
    // Drops the spare room and the padding: 32 cipher bytes from a 20-byte record shrink from 48
    // to 20.
    plain.resize(static_cast<size_t>(n1 + n2));
    return plain;
}

std::optional<std::string> XmlSaver::Decrypt(std::string_view text) const {
    auto bytes = DecryptBytes(text);
    if (!bytes) return std::nullopt;
    return UTF8ByteArrayToString(*bytes);
}

DurableFile::Result XmlSaver::CreateXML(const std::string& fileName, std::span<const uint8_t> bytes,
                                       DurableFile::Sync sync) const {
    const std::string text = Encrypt(bytes);
    // DurableFile is not called after a failed encryption, so a file already under this name stays
    // as it was. The caller gets the failure in the same Result form as a write error.
    if (text.empty()) {
        DurableFile::Result failed;
        failed.ok = false;
        failed.step = "encrypt";
        failed.error = EINVAL;
        failed.path = fileName;
        return failed;
    }
    return DurableFile::Write(fileName, text, sync);
}

DurableFile::Result XmlSaver::SwapXML(const std::string& fileName, std::span<const uint8_t> bytes) const {
    const std::string text = Encrypt(bytes);
    if (text.empty()) {
        DurableFile::Result failed;
        failed.ok = false;
        failed.step = "encrypt";
        failed.error = EINVAL;
        failed.path = fileName;
        return failed;
    }
    return DurableFile::Swap(fileName, text);
}

DurableFile::Result XmlSaver::CreateXML(const std::string& fileName, std::string_view text) const {
    return CreateXML(fileName, AsBytes(text));
}

std::optional<XmlSaver::Bytes> XmlSaver::LoadXmlBytes(const std::string& fileName) const {
    const auto text = DurableFile::Read(fileName);
    if (!text) return std::nullopt;
    return DecryptBytes(*text);
}

std::optional<std::string> XmlSaver::LoadXML(const std::string& fileName) const {
    auto bytes = LoadXmlBytes(fileName);
    if (!bytes) return std::nullopt;
    return UTF8ByteArrayToString(*bytes);
}

bool XmlSaver::HasFile(const std::string& fileName) { return DurableFile::Exists(fileName); }

std::string XmlSaver::UTF8ByteArrayToString(std::span<const uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

XmlSaver::Bytes XmlSaver::StringToUTF8ByteArray(std::string_view text) {
    const auto b = AsBytes(text);
    return Bytes(b.begin(), b.end());
}

}  // namespace kindwater

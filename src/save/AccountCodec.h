#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dunmoor/friend.pb.h"

namespace kindwater {

// The account record's bytes as a save holds them. Every record written carries `integrity`,
// the SHA-256 of the record serialized deterministically without that field, so that a
// damaged save is told apart from a good one; the buffs go on the wire in the order they
// were gained, since the map itself keeps none and that order decides how buffs compound.
class AccountCodec {
public:
    enum class Integrity { Valid, Missing, Wrong };

    struct Decoded {
        // Null only when the bytes are not an Account at all; a wrong check still parses.
        std::unique_ptr<RpcData::Account> account;
        Integrity integrity = Integrity::Missing;
        // The ids of `buffs` in the order of their entries in the bytes.
        std::vector<std::string> buffOrder;
    };

    static constexpr int IntegrityField = 12;
    static constexpr size_t DigestSize = 32;

    // The record's bytes with a fresh check. buffOrder names buff ids in the order they were
    // gained; ids it leaves out follow in id order, and ids the map lacks are skipped.
    static std::string Encode(const RpcData::Account& account, std::span<const std::string> buffOrder = {});
    // The same record without a check, as builds before it wrote saves.
    static std::string EncodeWithoutCheck(const RpcData::Account& account);
    // Parses, verifies the check, reads the buff order, then clears the check and drops the
    // fields the schema does not define.
    static Decoded Decode(std::span<const uint8_t> bytes);
    // SHA-256 of the deterministic serialization of account without its integrity field.
    static std::string Digest(const RpcData::Account& account);

    static const char* Describe(Integrity integrity);
};

}  // namespace kindwater

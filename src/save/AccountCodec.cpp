/*
 * Turns an account record into save bytes and back, working on the protobuf wire format directly
 * where the message API cannot express what is needed. Encode serializes the record without its
 * check, hashes that, then copies it field by field, replacing the buffs with entries in gained
 * order and appending the digest. Decode parses, recomputes the digest from the parsed record and
 * recovers the buff order from the raw bytes. The digest is taken over the deterministic form, not
 * over the bytes as written, so the order of the buffs never affects it.
 */
#include "src/save/AccountCodec.h"

#include <algorithm>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>
#include <openssl/evp.h>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

namespace kindwater {
namespace {
using google::protobuf::internal::WireFormatLite;
namespace pbio = google::protobuf::io;

// Encode writes the buffs under this number and BuffOrderOf looks for them under it, so it has to
// agree with the schema.
constexpr int BuffsField = 10;

// A half-open byte range [begin, end) that starts at the field's tag, so copying it carries over
// the complete field.
struct FieldSpan {
    int number = 0;
    size_t begin = 0;
    size_t end = 0;
};

// The top-level fields of a record in wire order; false when the bytes do not scan.
bool ScanFields(std::string_view bytes, std::vector<FieldSpan>& out) {
    pbio::CodedInputStream in(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
    for (;;) {
        const size_t begin = static_cast<size_t>(in.CurrentPosition());
        const uint32_t tag = in.ReadTag();
        // ReadTag gives 0 both at the end of the input and on a malformed tag; only at the end has
        // the position reached the full size.
        if (tag == 0) return in.CurrentPosition() == static_cast<int>(bytes.size());
        if (!WireFormatLite::SkipField(&in, tag)) return false;
        out.push_back({static_cast<int>(WireFormatLite::GetTagFieldNumber(tag)), begin,
                       static_cast<size_t>(in.CurrentPosition())});
    }
}

std::string Deterministic(const RpcData::Account& account) {
    std::string out;
    // Also fills the cached sizes that SerializeWithCachedSizes relies on.
    out.reserve(account.ByteSizeLong());
    {
        // The coded stream gives back its unused buffer when destroyed, so out has its exact
        // length only after this block closes.
        pbio::StringOutputStream zs(&out);
        pbio::CodedOutputStream cos(&zs);
        // Map entries otherwise come out in no fixed order, and equal records could then give
        // different digests.
        cos.SetSerializationDeterministic(true);
        account.SerializeWithCachedSizes(&cos);
    }
    return out;
}

// The record serialized deterministically, leaving out the integrity field.
std::string WithoutCheck(const RpcData::Account& account) {
    std::string bytes = Deterministic(account);
    if (account.integrity().empty()) return bytes;
    std::vector<FieldSpan> fields;
    if (!ScanFields(bytes, fields)) return bytes;
    std::string out;
    out.reserve(bytes.size());
    for (const FieldSpan& f : fields)
        if (f.number != AccountCodec::IntegrityField) out.append(bytes, f.begin, f.end - f.begin);
    return out;
}

// Returns the raw digest bytes, or an empty string when hashing fails; Encode then writes no
// integrity field at all.
std::string Sha256(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr) != 1) {
        kw::Log::Error("SHA-256 is not available; the save check cannot be made");
        return {};
    }
    return std::string(reinterpret_cast<const char*>(md), n);
}

void AppendBuffEntry(pbio::CodedOutputStream& out, std::string_view id, int32_t seconds) {
    // The length prefix goes before the entry, so the size is worked out first: tag, id length,
    // id, tag, value. Id "ab" with 5 seconds gives 1 + 1 + 2 + 1 + 1 = 6. A negative time takes
    // ten bytes as a varint, making it 15.
    const uint32_t entrySize = static_cast<uint32_t>(1 + pbio::CodedOutputStream::VarintSize32(static_cast<uint32_t>(id.size())) +
                                                     id.size() + 1 +
                                                     pbio::CodedOutputStream::VarintSize64(static_cast<uint64_t>(int64_t{seconds})));
    out.WriteTag(WireFormatLite::MakeTag(BuffsField, WireFormatLite::WIRETYPE_LENGTH_DELIMITED));
    out.WriteVarint32(entrySize);
    out.WriteTag(WireFormatLite::MakeTag(1, WireFormatLite::WIRETYPE_LENGTH_DELIMITED));
    out.WriteVarint32(static_cast<uint32_t>(id.size()));
    out.WriteRaw(id.data(), static_cast<int>(id.size()));
    out.WriteTag(WireFormatLite::MakeTag(2, WireFormatLite::WIRETYPE_VARINT));
    out.WriteVarint64(static_cast<uint64_t>(int64_t{seconds}));  // int32 on the wire is sign-extended
}

// The key of one buffs entry; an entry without a key has the empty key.
std::string EntryKey(std::string_view entry) {
    pbio::CodedInputStream in(reinterpret_cast<const uint8_t*>(entry.data()), static_cast<int>(entry.size()));
    std::string key;
    for (uint32_t tag = in.ReadTag(); tag != 0; tag = in.ReadTag()) {
        if (tag == WireFormatLite::MakeTag(1, WireFormatLite::WIRETYPE_LENGTH_DELIMITED)) {
            uint32_t size = 0;
            if (!in.ReadVarint32(&size) || !in.ReadString(&key, static_cast<int>(size))) break;
        } else if (!WireFormatLite::SkipField(&in, tag)) {
            break;
        }
    }
    return key;
}

// Reads the order from the bytes because the parsed map no longer has it. Bytes that do not scan
// give an empty list, and Encode then falls back to id order.
std::vector<std::string> BuffOrderOf(std::string_view bytes) {
    std::vector<FieldSpan> fields;
    std::vector<std::string> order;
    if (!ScanFields(bytes, fields)) return order;
    for (const FieldSpan& f : fields) {
        if (f.number != BuffsField) continue;
        pbio::CodedInputStream in(reinterpret_cast<const uint8_t*>(bytes.data() + f.begin),
                                  static_cast<int>(f.end - f.begin));
        uint32_t size = 0;
        if (in.ReadTag() != WireFormatLite::MakeTag(BuffsField, WireFormatLite::WIRETYPE_LENGTH_DELIMITED) ||
            !in.ReadVarint32(&size))
            continue;
        // Skips the field's tag and length to reach the entry itself: a field at 100 with one byte
        // for each has its entry at 102.
        const size_t at = f.begin + static_cast<size_t>(in.CurrentPosition());
        order.push_back(EntryKey(bytes.substr(at, size)));
    }
    // A repeated key: the later entry wins, so it stands where the later one stands.
    std::unordered_map<std::string_view, size_t> last;
    // Entries a, b, a leave a at 2 and b at 1, so the first a is passed over and the result is b,
    // a. The map's keys view the strings in order, which must not change while it is in use.
    for (size_t i = 0; i < order.size(); ++i) last[order[i]] = i;
    std::vector<std::string> unique;
    unique.reserve(last.size());
    for (size_t i = 0; i < order.size(); ++i)
        if (last[order[i]] == i) unique.push_back(order[i]);
    return unique;
}
}  // namespace

std::string AccountCodec::Digest(const RpcData::Account& account) { return Sha256(WithoutCheck(account)); }

std::string AccountCodec::EncodeWithoutCheck(const RpcData::Account& account) { return WithoutCheck(account); }

// The digest covers plain, where the buffs stand in deterministic order. Decode serializes the
// parsed record the same way before comparing, so reordering the entries here keeps the check
// valid.
std::string AccountCodec::Encode(const RpcData::Account& account, std::span<const std::string> buffOrder) {
    const std::string plain = WithoutCheck(account);
    const std::string digest = Sha256(plain);

    // The buffs in gained order: first the named ids the map holds, then the rest by id.
    const auto& buffs = account.buffs();
    std::vector<std::string_view> ids;
    ids.reserve(buffs.size());
    std::unordered_set<std::string_view> placed;
    for (const std::string& id : buffOrder)
        if (buffs.contains(id) && placed.insert(id).second) ids.push_back(id);
    // With buffs a, b, c and a buffOrder of c, x, c, the loop above places only c; a and b are
    // then added and sorted among themselves, giving c, a, b. Sorting starts at named so that the
    // gained order is left alone.
    if (ids.size() < buffs.size()) {
        const size_t named = ids.size();
        for (const auto& [id, seconds] : buffs)
            if (!placed.contains(id)) ids.push_back(id);
        std::sort(ids.begin() + static_cast<std::ptrdiff_t>(named), ids.end());
    }

    std::vector<FieldSpan> fields;
    if (!ScanFields(plain, fields)) return {};
    std::string out;
    // The 2 is one byte of tag and one of length for the integrity field.
    out.reserve(plain.size() + DigestSize + 2);
    {
        pbio::StringOutputStream zs(&out);
        pbio::CodedOutputStream cos(&zs);
        bool buffsWritten = false;
        for (const FieldSpan& f : fields) {
            if (f.number == BuffsField) {
                // Each map entry is a field of its own in plain. The first one met writes the full
                // reordered set, and the others are dropped so that no buff is written twice.
                if (!buffsWritten)
                    for (std::string_view id : ids) AppendBuffEntry(cos, id, buffs.at(std::string(id)));
                buffsWritten = true;
                continue;
            }
            cos.WriteRaw(plain.data() + f.begin, static_cast<int>(f.end - f.begin));
        }
        if (!digest.empty()) {
            cos.WriteTag(WireFormatLite::MakeTag(IntegrityField, WireFormatLite::WIRETYPE_LENGTH_DELIMITED));
            cos.WriteVarint32(static_cast<uint32_t>(digest.size()));
            cos.WriteString(digest);
        }
    }
    return out;
}

AccountCodec::Decoded AccountCodec::Decode(std::span<const uint8_t> bytes) {
    Decoded out;
    // The parser takes its size as an int, so a longer input is refused before the cast; the
    // account stays null.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return out;
    auto account = std::make_unique<RpcData::Account>();
    if (!account->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) return out;
    const std::string_view wire(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    if (account->integrity().empty()) {
        out.integrity = Integrity::Missing;
    } else {
        // Checked before unknown fields are dropped: a newer build's fields are part of its record.
        const std::string expected = account->integrity();
        // Should hashing fail, the empty digest cannot equal a 32-byte one, so the result is Wrong
        // rather than Valid.
        out.integrity = expected.size() == DigestSize && Digest(*account) == expected ? Integrity::Valid : Integrity::Wrong;
    }
    out.buffOrder = BuffOrderOf(wire);
    account->clear_integrity();
    account->DiscardUnknownFields();
    out.account = std::move(account);
    return out;
}

const char* AccountCodec::Describe(Integrity integrity) {
    switch (integrity) {
        case Integrity::Valid: return "valid";
        case Integrity::Missing: return "missing (a save from an older build)";
        case Integrity::Wrong: return "wrong (the save is damaged)";
    }
    return "?";
}

}  // namespace kindwater

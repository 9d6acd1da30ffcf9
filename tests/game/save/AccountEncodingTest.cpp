/*
 * Pins the exact bytes that RpcData::Account turns into, so that a changed field number or type
 * shows up before it makes existing saves unreadable. Encoding tests fill an account and compare
 * the output of Encode with a list built by Bytes; decoding tests feed such lists back in. In the
 * lists a tag is the field number times 8 plus the wire type, so 0x12 is field 2 with a length in
 * front.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dunmoor/friend.pb.h"
#include "src/save/AccountDataExtend.h"

namespace {

// Builds the string byte by byte because the lists contain zeros, at which a string made from a
// plain literal would end.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

std::string Encode(const RpcData::Account& account) {
    std::string out;
    // Uses EXPECT because an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(account.SerializeToString(&out));
    return out;
}

TEST(AccountEncoding, DefaultAccountIsZeroBytesAndDecodesWithoutSetting) {
    EXPECT_EQ(Encode(RpcData::Account()), "");
    RpcData::Account decoded;
    ASSERT_TRUE(decoded.ParseFromString(""));
    EXPECT_FALSE(decoded.has_setting());
}

TEST(AccountEncoding, EmptySettingIsStillWritten) {
    RpcData::Account account;
    // Merely asking for the mutable setting marks it as present, which costs a tag and a length of
    // 0. That is how a load tells an empty setting from none at all.
    account.mutable_setting();
    EXPECT_EQ(Encode(account), Bytes({0x12, 0x00}));
}

TEST(AccountEncoding, FieldsEncodeToTheirWireBytes) {
    struct Case {
        const char* name;
        void (*fill)(RpcData::Account&);
        std::string bytes;
    };
    // Varints hold seven bits per byte, lowest first: A0 9C 01 is 32 + 28 * 128 + 1 * 16384 =
    // 20000. Floats are four little-endian bytes, so 1.0, or 0x3F800000, becomes 00 00 80 3F.
    const Case cases[] = {
        {"power 20000", [](RpcData::Account& a) { (*a.mutable_resources())[1] = 20000; },
         Bytes({0x32, 0x06, 0x08, 0x01, 0x10, 0xA0, 0x9C, 0x01})},
        {"audio 1.0", [](RpcData::Account& a) { a.mutable_setting()->set_audio(1.0f); },
         Bytes({0x12, 0x05, 0x0D, 0x00, 0x00, 0x80, 0x3F})},
        {"uid from -1", [](RpcData::Account& a) { a.set_uid(static_cast<uint64_t>(static_cast<int64_t>(int32_t{-1}))); },
         Bytes({0x20, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"negative item uid",
         [](RpcData::Account& a) {
             // A negative number is widened to 64 bits and takes ten varint bytes; with its
             // one-byte tag that makes the entry length 0x0B, or 11.
             auto* item = a.add_items();
             item->set_uid(-1);
         },
         Bytes({0x3A, 0x0B, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"first", [](RpcData::Account& a) { a.set_first(true); }, Bytes({0x58, 0x01})},
        {"language JP", [](RpcData::Account& a) { a.mutable_setting()->set_language(RpcData::JP); },
         Bytes({0x12, 0x02, 0x28, 0x03})},
        {"ascending field order",
         [](RpcData::Account& a) {
             // Set in the order 11, 3, 2 but written as 2, 3, 11.
             a.set_first(true);
             a.set_savetime(1);
             a.mutable_setting();
         },
         Bytes({0x12, 0x00, 0x18, 0x01, 0x58, 0x01})},
    };
    for (const auto& c : cases) {
        RpcData::Account account;
        c.fill(account);
        EXPECT_EQ(Encode(account), c.bytes) << c.name;
    }
}

TEST(AccountEncoding, MapEntriesWithOmittedZeroKeyOrValueDecodeToZero) {
    // ads {0: 0, 1: 0}, written explicitly and with the zero parts left out.
    const std::string explicitForm = Bytes({0x42, 0x04, 0x08, 0x00, 0x10, 0x00, 0x42, 0x04, 0x08, 0x01, 0x10, 0x00});
    // The entry of length 0 stands for key 0 with value 0, and the second one has key 1 but no
    // value.
    const std::string shortForm = Bytes({0x42, 0x00, 0x42, 0x02, 0x08, 0x01});
    for (const std::string& wire : {explicitForm, shortForm}) {
        RpcData::Account account;
        ASSERT_TRUE(account.ParseFromString(wire));
        // The count shows that the empty entry is kept as key 0 and not skipped.
        ASSERT_EQ(account.ads().size(), 2u);
        EXPECT_EQ(account.ads().at(0), 0);
        EXPECT_EQ(account.ads().at(1), 0);
    }
}

TEST(AccountEncoding, RepeatedMapKeyKeepsTheLaterEntry) {
    RpcData::Account account;
    // Both entries have key 2, first with 5 and then with 7.
    ASSERT_TRUE(account.ParseFromString(Bytes({0x32, 0x04, 0x08, 0x02, 0x10, 0x05, 0x32, 0x04, 0x08, 0x02, 0x10, 0x07})));
    EXPECT_EQ(account.resources().at(2), 7);
}

TEST(AccountEncoding, UnknownFieldsAreSkippedAndDroppedOnTheNextEncode) {
    // Field 11 (first) plus an unknown varint field 99 and an unknown string field 100.
    const std::string wire = Bytes({0x58, 0x01, 0x98, 0x06, 0x2A, 0xA2, 0x06, 0x02, 'h', 'i'});
    // Protobuf's own parse keeps unknown fields and writes them out again, so Decode has to
    // discard them for the two-byte result below.
    const auto account = kindwater::AccountDataExtend::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(wire.data()), wire.size()));
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->first());
    EXPECT_EQ(Encode(*account), Bytes({0x58, 0x01}));
}

TEST(AccountEncoding, GarbageDoesNotDecode) {
    RpcData::Account account;
    EXPECT_FALSE(account.ParseFromString(Bytes({0x0A, 0x7F, 0x01})));  // a string longer than the input
    // Each 0xFF says that another byte follows, so the first tag never ends within the length a
    // varint may have.
    EXPECT_FALSE(account.ParseFromString(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})));
}

}  // namespace

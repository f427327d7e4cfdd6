// The DER codec: lengths, INTEGERs, optional fields, times, capacities, and that no child is read
// past its parent's end. Hand-made inputs come from a minimal TLV writer of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "signature/kerberos/Asn1.h"
#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbMessages.h"
#include "tests/support/Hex.h"

namespace ost {
namespace {

using Bytes = std::vector<uint8_t>;
using test::ToHex;

// tag, DER length, content.
Bytes Tlv(uint8_t tag, const Bytes& content) {
  Bytes out = {tag};
  const size_t n = content.size();
  if (n < 128) {
    out.push_back(static_cast<uint8_t>(n));
  } else if (n < 256) {
    out.insert(out.end(), {0x81, static_cast<uint8_t>(n)});
  } else {
    out.insert(out.end(), {0x82, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
  }
  out.insert(out.end(), content.begin(), content.end());
  return out;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Int(std::initializer_list<uint8_t> b) { return Tlv(0x02, Bytes(b)); }
Bytes Ctx(int n, const Bytes& inner) { return Tlv(static_cast<uint8_t>(0xA0 + n), inner); }
Bytes Seq(const Bytes& inner) { return Tlv(0x30, inner); }
Bytes Time(const std::string& t) { return Tlv(0x18, Str(t)); }

// One-field templates over a record that is just the member.
constexpr Asn1Field kBareOctets[] = {{kAsn1NoOuterTag, kAsn1Octets, 0, 0}};
constexpr Asn1Field kTaggedInteger[] = {{0, kAsn1Integer, Asn1Context(0), 0}};
constexpr Asn1Field kOptionalInteger[] = {{kAsn1Optional, kAsn1Integer, Asn1Context(0), 0}};
constexpr Asn1Field kTaggedTime[] = {{0, kAsn1Time, Asn1Context(5), 0}};
constexpr Asn1Field kTaggedBits[] = {{0, kAsn1BitString, Asn1Context(0), 0}};
// SEQUENCE { [0] INTEGER, [1] INTEGER OPTIONAL } over two int32 members.
constexpr Asn1Field kPair[] = {{0, kAsn1Begin, Asn1Context(3), 0},
                               {0, kAsn1Integer, Asn1Context(0), 0},
                               {kAsn1Optional, kAsn1Integer, Asn1Context(1), 4},
                               {0, kAsn1End, 0, 0}};
template <size_t N>
constexpr Asn1Template T(const Asn1Field (&f)[N]) {
  return {f, static_cast<uint16_t>(N)};
}

template <class Record>
Bytes EncodeOk(const Asn1Template& t, const Record& r) {
  static uint8_t area[70000];
  Asn1Writer w = Asn1WriterOver(area, sizeof area);
  EXPECT_EQ(Asn1Encode(t, &r, w), kKrbOk);
  const KrbData d = Asn1Written(w);
  return Bytes(d.data, d.data + d.length);
}

template <class Record>
int Decode(const Asn1Template& t, const Bytes& bytes, Record& r) {
  Asn1Reader reader = Asn1ReaderOver(bytes.data(), bytes.size());
  return Asn1Decode(t, &r, reader);
}

TEST(Asn1, LengthForms) {
  const std::pair<size_t, std::string> cases[] = {{1, "0401"},     {127, "047f"},     {128, "048180"},
                                                  {255, "0481ff"}, {256, "04820100"}, {65531, "0482fffb"}};
  for (const auto& [n, header] : cases) {
    const Bytes content(n, 0x61);
    const KrbData d = KrbView(content.data(), n);
    const Bytes encoded = EncodeOk(T(kBareOctets), d);
    EXPECT_EQ(ToHex(Bytes(encoded.begin(), encoded.begin() + header.size() / 2)), header) << n;
    EXPECT_EQ(encoded.size(), header.size() / 2 + n);
    KrbData back{};
    ASSERT_EQ(Decode(T(kBareOctets), encoded, back), kKrbOk) << n;
    EXPECT_EQ(back.length, n);
    EXPECT_EQ(back.data, encoded.data() + header.size() / 2);  // pointed into the input
  }
  const Bytes huge(65535, 0);
  const KrbData d = KrbView(huge.data(), huge.size());
  uint8_t area[70000];
  Asn1Writer w = Asn1WriterOver(area, sizeof area);
  EXPECT_EQ(Asn1Encode(T(kBareOctets), &d, w), kAsn1LengthTooLarge);
  // Room for the content but not for its long-form length.
  const Bytes content(200, 1);
  const KrbData c = KrbView(content.data(), content.size());
  w = Asn1WriterOver(area, 201);
  EXPECT_EQ(Asn1Encode(T(kBareOctets), &c, w), kAsn1NoRoomForLength);
}

TEST(Asn1, BadLengthsAreRefused) {
  KrbData d{};
  const std::pair<Bytes, int> cases[] = {
      {{0x04, 0x80, 0x00, 0x00}, kAsn1BadInnerLength},              // indefinite form
      {{0x04, 0x83, 0x00, 0x00, 0x01, 0x61}, kAsn1BadInnerLength},  // three length bytes
      {{0x04, 0x82, 0x01}, kAsn1BadInnerLength},                    // cut short
      {{0x04, 0x05, 0x61, 0x62}, kAsn1ContentBeyondInput},
      {{0x04}, kAsn1BadInnerLength},
  };
  for (const auto& [bytes, code] : cases) EXPECT_EQ(Decode(T(kBareOctets), bytes, d), code) << ToHex(bytes);
  int32_t v = 0;
  EXPECT_EQ(Decode(T(kTaggedInteger), Bytes{0xA0, 0x80, 0x02, 0x01, 0x05}, v), kAsn1BadOuterLength);
  EXPECT_EQ(Decode(T(kTaggedInteger), Bytes{0xA0, 0x01, 0x02}, v), kAsn1BadOuterLength);  // under 2
  EXPECT_EQ(Decode(T(kTaggedInteger), Bytes{0xA0, 0x03, 0x02}, v), kAsn1BadOuterLength);  // beyond the input
  // The element inside an explicit tag must fill it exactly.
  EXPECT_EQ(Decode(T(kTaggedInteger), Bytes{0xA0, 0x04, 0x02, 0x01, 0x05, 0x00}, v), kAsn1BadOuterLength);
}

TEST(Asn1, Integers) {
  const std::tuple<int32_t, std::string> cases[] = {{-138, "a0040202ff76"},
                                                    {128, "a004020200 80"},
                                                    {-128, "a003020180"},
                                                    {0, "a003020100"},
                                                    {-1, "a0030201ff"},
                                                    {256, "a00402020100"},
                                                    {0x7FFFFFFF, "a00602047fffffff"},
                                                    {INT32_MIN, "a006020480000000"},
                                                    {127, "a00302017f"}};
  for (const auto& [value, hex] : cases) {
    const Bytes encoded = EncodeOk(T(kTaggedInteger), value);
    EXPECT_EQ(encoded, test::FromHex(hex)) << value;
    int32_t back = 12345;
    ASSERT_EQ(Decode(T(kTaggedInteger), encoded, back), kKrbOk);
    EXPECT_EQ(back, value);
  }
  // An optional 0 vanishes; a mandatory one is written (above).
  EXPECT_TRUE(EncodeOk(T(kOptionalInteger), int32_t{0}).empty());
  int32_t v = 7;
  EXPECT_EQ(Decode(T(kTaggedInteger), test::FromHex("a007020500ffffffff"), v), kAsn1BadInteger);
  // A present element of length 0 keeps the member.
  EXPECT_EQ(Decode(T(kTaggedInteger), test::FromHex("a0020200"), v), kKrbOk);
  EXPECT_EQ(v, 7);
}

TEST(Asn1, OptionalFieldsAndSequenceEnds) {
  struct Pair {
    int32_t a;
    int32_t b;
  };
  EXPECT_EQ(ToHex(EncodeOk(T(kPair), Pair{5, 0})), "a3073005a003020105");
  EXPECT_EQ(ToHex(EncodeOk(T(kPair), Pair{5, 6})), "a30c300aa003020105a103020106");
  Pair p{};
  ASSERT_EQ(Decode(T(kPair), test::FromHex("a3073005a003020105"), p), kKrbOk);
  EXPECT_EQ(p.a, 5);
  // An element the template does not know inside the SEQUENCE fails it.
  EXPECT_EQ(Decode(T(kPair), test::FromHex("a311300fa003020105a103020106a203020107"), p), kAsn1SequenceLength);
  // A mandatory element missing, or one with the wrong tag.
  EXPECT_EQ(Decode(T(kPair), test::FromHex("a3073005a103020106"), p), kAsn1MissingElement);
  EXPECT_EQ(Decode(T(kPair), test::FromHex("a4073005a003020105"), p), kAsn1MissingElement);
  // A SEQUENCE without content: a mandatory one cannot be encoded.
  constexpr Asn1Field kEmpty[] = {
      {0, kAsn1Begin, Asn1Context(0), 0}, {kAsn1Optional, kAsn1Integer, Asn1Context(0), 0}, {0, kAsn1End, 0, 0}};
  uint8_t area[16];
  Asn1Writer w = Asn1WriterOver(area, sizeof area);
  const int32_t zero = 0;
  EXPECT_EQ(Asn1Encode(T(kEmpty), &zero, w), kAsn1EmptySequence);
}

// A child whose header claims more than its parent holds is refused, even where the buffer
// goes on: the limit is the parent's end.
TEST(Asn1, NoChildIsReadPastItsParentsEnd) {
  struct Pair {
    int32_t a;
    int32_t b;
  };
  // The SEQUENCE holds 5 bytes; [0] claims 5 of them and a further INTEGER behind it would fit
  // the buffer but not the SEQUENCE.
  const Bytes bytes = test::FromHex("a3073005a005020105a103020106");
  Pair p{0, 0};
  EXPECT_NE(Decode(T(kPair), bytes, p), kKrbOk);
  // [1] lies behind the SEQUENCE's end: it is not part of it.
  const Bytes behind = test::FromHex("a3073005a003020105a103020106");
  p = {0, 0};
  ASSERT_EQ(Decode(T(kPair), behind, p), kKrbOk);
  EXPECT_EQ(p.b, 0);
  // A kept SEQUENCE whose content runs past its explicit tag.
  KrbData d{};
  constexpr Asn1Field kKeptField[] = {{0, kAsn1Kept, Asn1Context(2), 0}};
  EXPECT_NE(Decode(T(kKeptField), test::FromHex("a2033005a003020105"), d), kKrbOk);
}

TEST(Asn1, GeneralizedTimeIsUtcWhateverTheZone) {
  const char* saved = std::getenv("TZ");
  const std::string old = saved ? saved : "";
  setenv("TZ", "Asia/Kolkata", 1);
  tzset();
  int64_t t = 0;
  ASSERT_EQ(Decode(T(kTaggedTime), Ctx(5, Time("20240229120000Z")), t), kKrbOk);
  EXPECT_EQ(t, 1709208000);
  EXPECT_EQ(EncodeOk(T(kTaggedTime), t), Ctx(5, Time("20240229120000Z")));
  EXPECT_EQ(Decode(T(kTaggedTime), Ctx(5, Time("2024022912000Z")), t), kAsn1BadTime);
  EXPECT_EQ(Decode(T(kTaggedTime), Ctx(5, Time("20240229120000+")), t), kAsn1TimeWithoutZ);
  EXPECT_EQ(Decode(T(kTaggedTime), Ctx(5, Time("2024022912x000Z")), t), kAsn1BadTime);
  const int64_t zero = 0;
  uint8_t area[32];
  Asn1Writer w = Asn1WriterOver(area, sizeof area);
  EXPECT_EQ(Asn1Encode(T(kTaggedTime), &zero, w), kAsn1ZeroTime);
  if (saved)
    setenv("TZ", old.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(Asn1, BitStrings) {
  uint32_t v = 0;
  EXPECT_EQ(ToHex(EncodeOk(T(kTaggedBits), uint32_t{0x40800000})), "a00703050040800000");
  ASSERT_EQ(Decode(T(kTaggedBits), test::FromHex("a00703050040800000"), v), kKrbOk);
  EXPECT_EQ(v, 0x40800000u);
  EXPECT_EQ(Decode(T(kTaggedBits), test::FromHex("a00703050140800000"), v), kAsn1BadUnusedBits);
  EXPECT_EQ(Decode(T(kTaggedBits), test::FromHex("a006030400408000"), v), kAsn1BadBitString);
  EXPECT_EQ(Decode(T(kTaggedBits), test::FromHex("a103020100"), v), kAsn1BadBitString);
}

TEST(Asn1, OctetsIntoACapacityOrPointedIntoTheInput) {
  const Bytes bytes = Tlv(0x04, Bytes(33, 0x42));
  uint8_t storage[32];
  KrbData d = KrbBuffer(storage, 32);
  EXPECT_EQ(Decode(T(kBareOctets), bytes, d), kAsn1OctetsOverCapacity);
  KrbData pointed{};
  ASSERT_EQ(Decode(T(kBareOctets), bytes, pointed), kKrbOk);
  EXPECT_EQ(pointed.data, bytes.data() + 2);
  EXPECT_EQ(pointed.length, 33);
  KrbData fits = KrbBuffer(storage, 32);
  ASSERT_EQ(Decode(T(kBareOctets), Tlv(0x04, Bytes(32, 0x43)), fits), kKrbOk);
  EXPECT_EQ(fits.data, storage);
  EXPECT_EQ(storage[31], 0x43);
}

// An EncASRepPart built by hand, with `entries` last-req entries, the given tag and `extra`
// elements at its end.
Bytes EncAsRepPart(uint8_t tag, int entries, const Bytes& extra = {}) {
  Bytes lastReq;
  for (int i = 0; i < entries; ++i)
    lastReq = Cat({lastReq, Seq(Cat({Ctx(0, Int({0})), Ctx(1, Time("20240101000000Z"))}))});
  const Bytes sname = Seq(Cat({Ctx(0, Int({2})), Ctx(1, Seq(Cat({Tlv(0x1B, Str("krbtgt")), Tlv(0x1B, Str("R"))})))}));
  return Tlv(tag, Seq(Cat({Ctx(0, Seq(Cat({Ctx(0, Int({17})), Ctx(1, Tlv(0x04, Bytes(16, 7)))}))), Ctx(1, Seq(lastReq)),
                           Ctx(2, Int({7})), Ctx(4, Tlv(0x03, {0, 0, 0x40, 0, 0})), Ctx(5, Time("20240101000000Z")),
                           Ctx(7, Time("20240101010000Z")), Ctx(9, Tlv(0x1B, Str("R"))), Ctx(10, sname), extra})));
}

TEST(Asn1, EncryptedReplyPartForms) {
  KrbEncKdcRepPartRecord part{};
  ASSERT_EQ(Decode(kAsn1EncAsRepPart, EncAsRepPart(0x79, 1), part), kKrbOk);
  EXPECT_EQ(part.keyType, 17);
  EXPECT_EQ(part.nonce, 7);
  EXPECT_EQ(part.flags, 0x00400000u);
  EXPECT_EQ(part.endtime - part.authtime, 3600);
  EXPECT_EQ(part.sname.length, 20);
  // [APPLICATION 26] where 25 is expected; two last-req entries; elements beyond [11].
  part = {};
  EXPECT_EQ(Decode(kAsn1EncAsRepPart, EncAsRepPart(0x7A, 1), part), kAsn1MissingElement);
  EXPECT_EQ(Decode(kAsn1EncTgsRepPart, EncAsRepPart(0x7A, 1), part), kKrbOk);
  EXPECT_EQ(Decode(kAsn1EncAsRepPart, EncAsRepPart(0x79, 2), part), kAsn1SequenceLength);
  EXPECT_EQ(Decode(kAsn1EncAsRepPart, EncAsRepPart(0x79, 1, Ctx(12, Seq({}))), part), kAsn1SequenceLength);
}

TEST(Asn1, AsReqWithoutPreauthenticationHasNoPadata) {
  const Bytes cname = test::FromHex("a003020101a10b30091b07616c696365");
  KrbAsReqRecord req{};
  req.pvno = 5;
  req.msgType = 10;
  req.body.cname = KrbView(cname.data(), cname.size());
  req.body.realm = KrbView("R", 1);
  req.body.till = 1700000000;
  req.body.nonce = 1;
  req.body.etypes[0] = 18;
  const Bytes encoded = EncodeOk(kAsn1AsReq, req);
  // 6a L 30 L a1 03 02 01 05 a2 03 02 01 0a, then [4] at once.
  ASSERT_GT(encoded.size(), 14u);
  EXPECT_EQ(encoded[14], 0xA4);
  req.padataType = 2;
  const Bytes value = {1, 2, 3};
  req.padataValue = KrbView(value.data(), 3);
  const Bytes withPadata = EncodeOk(kAsn1AsReq, req);
  EXPECT_EQ(withPadata[14], 0xA3);
  KrbAsReqRecord back{};
  ASSERT_EQ(Decode(kAsn1AsReq, withPadata, back), kKrbOk);
  EXPECT_EQ(back.padataType, 2);
  EXPECT_EQ(back.body.etypes[0], 18);
  EXPECT_EQ(back.body.till, 1700000000);
}

}  // namespace
}  // namespace ost

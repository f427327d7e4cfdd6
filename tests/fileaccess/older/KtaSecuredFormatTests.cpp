// The secured KTA file: its header, blocks and end record, read and laid out again.
#include <gtest/gtest.h>

#include <cstring>

#include "fileaccess/older/lib/KTADVSecuredFile.h"
#include "foundation/BlockScrambler.h"
#include "foundation/ByteOrder.h"
#include "tests/support/KtaImageBuilder.h"

namespace ost {
namespace {

using test::KtaSecuredPlan;

// Builds secured files in memory from a plan, reads them with CKTADVSecuredFile and checks the
// typed blocks, then in several tests serializes the object and reads the result again. The
// parameterized tests run over both byte orders, with and without a key; the plain tests fix their
// own plan and break or stretch one thing at a time. Two outcomes are kept apart throughout: a
// wrong checksum still loads, with Read giving 0 and Damaged() set, while a broken structure makes
// Read give 2. The builder returns the file twice, scrambled as bytes and unscrambled as plain,
// with block offsets that the tests use to aim their patches.
struct Param {
  bool big;
  // Zero stands for a file that is not scrambled.
  uint32_t key;
};

class KtaSecured : public ::testing::TestWithParam<Param> {
 protected:
  // Returns a fresh plan by value, so a test can change it, as the empty-log test does, without
  // touching the other tests.
  KtaSecuredPlan Plan() const { return test::SampleKtaSecured(GetParam().big, GetParam().key); }
};

// Patches a 32-bit field of one block of the unscrambled file, makes the block's CRC good again
// and scrambles the file with its key.
std::vector<uint8_t> PatchBlock(const test::KtaBuiltSecured& built, uint32_t id, size_t offset, uint32_t value,
                                bool big, uint32_t key) {
  // Works on a copy, because one built file serves a whole table of cases.
  std::vector<uint8_t> plain = built.plain;
  Store32(&plain[built.blockOffset.at(id) + offset], value, big);
  // With the checksum good again, only the patched value can make the reader object. The repair
  // has to come before scrambling, since it is computed over the plain bytes.
  test::FixKtaCrc(plain, built.blockOffset.at(id), built.blockSize.at(id));
  return test::ScrambleKtaBlocks(plain, key);
}

TEST_P(KtaSecured, ReadsEveryBlock) {
  const KtaSecuredPlan plan = Plan();
  const test::KtaBuiltSecured built = test::BuildKtaSecuredFile(plan);
  CKTADVSecuredFile file;
  ASSERT_EQ(file.Read(built.bytes), 0);
  EXPECT_FALSE(file.Damaged());
  EXPECT_EQ(file.Key(), plan.key);
  EXPECT_EQ(file.Order().size(), 8u);
  EXPECT_EQ(file.Order().back(), kKtaDataBlockId);

  ASSERT_NE(file.BlockOf<CKTAHeaderBlock>(kKtaHeaderBlockId), nullptr);
  EXPECT_EQ(file.BlockOf<CKTAHeaderBlock>(kKtaHeaderBlockId)->Value(), 1u);

  auto* login = file.BlockOf<CKTALoginBlock>(kKtaLoginBlockId);
  ASSERT_NE(login, nullptr);
  // Entries are numbered from 0, so with two users index 1 is the last valid one and index 2 below
  // must return false.
  ASSERT_EQ(login->Count(), 2);
  SKtaUser user;
  ASSERT_TRUE(login->User(1, &user));
  EXPECT_STREQ(user.name, "operator");
  EXPECT_STREQ(user.text2, "OPR");
  EXPECT_EQ(user.value4, 2);
  EXPECT_EQ(user.c, 4);
  EXPECT_EQ(std::strcmp(user.password, "secret-op"), 0);
  EXPECT_FALSE(login->User(2, &user));

  auto* log = file.BlockOf<CKTALogBlock>(kKtaLogBlockId);
  ASSERT_NE(log, nullptr);
  // Counts head records only. The sample log holds four records: head 0 with continuations 1 and
  // 2, then head 3.
  ASSERT_EQ(log->Count(), 2);
  SKtaLogEntry entry;
  ASSERT_TRUE(log->Entry(0, &entry));
  EXPECT_EQ(entry.continuations, 2);
  EXPECT_EQ(entry.value4, 17);
  EXPECT_EQ(entry.recordNumber, 0);
  EXPECT_EQ(entry.type, 1u);
  EXPECT_EQ(entry.time, (SKtaTime{1700000100, 0}));
  EXPECT_STREQ(entry.user, "admin");
  ASSERT_EQ(entry.detail.size(), 16u);
  // Loading little-endian is right for big-endian files too, because the reader has already
  // converted the integer.
  EXPECT_EQ(LoadLE32(entry.detail.data()), 0xA1B2C3D4u);  // the detail integer in host order
  SKtaLogDetail detail;
  // Continuations are numbered from 0 after their head, so number 1 of entry 0 is record 0 + 1 + 1
  // = 2.
  ASSERT_TRUE(log->Continuation(0, 1, &detail));
  EXPECT_EQ(detail.value4, 6);
  EXPECT_EQ(detail.recordNumber, 2);
  // The payload comes back at its full width of 72 - 16 = 56 bytes, not cut to the text, so only
  // the first six bytes are compared.
  EXPECT_EQ(std::string(detail.payload.begin(), detail.payload.begin() + 6), "second");
  EXPECT_EQ(detail.payload.size(), 72u - 16u);
  EXPECT_FALSE(log->Continuation(0, 2, &detail));
  ASSERT_TRUE(log->Entry(1, &entry));
  // Entry index and record number differ here: entry 1 is record 3, because the two continuations
  // of entry 0 take numbers 1 and 2.
  EXPECT_EQ(entry.recordNumber, 3);
  EXPECT_EQ(entry.continuations, 0);
  EXPECT_EQ(entry.time, (SKtaTime{1700000200, 250}));

  auto* sign = file.BlockOf<CKTASigninBlock>(kKtaSigninBlockId);
  ASSERT_NE(sign, nullptr);
  ASSERT_EQ(sign->Count(), 3);
  SKtaSignature signature;
  ASSERT_TRUE(sign->Entry(1, &signature));
  EXPECT_EQ(signature.result, 1);
  EXPECT_STREQ(signature.name, "QA lead");
  EXPECT_STREQ(signature.comment, "Checked");
  EXPECT_EQ(signature.time, (SKtaTime{1700000300, 0}));

  auto* mgr = file.BlockOf<CKTAMgrBlock>(kKtaMgrBlockId);
  ASSERT_NE(mgr, nullptr);
  EXPECT_EQ(mgr->UserCheckOn(), 1);
  EXPECT_EQ(mgr->LoginServerOn(), 1);
  EXPECT_EQ(mgr->LoginSetting(), 5u);
  EXPECT_EQ(mgr->ServerText1(), "auth.example");
  EXPECT_EQ(mgr->LoginText(), "Please sign in");
  EXPECT_EQ(mgr->ServerText2(), "backup.example");
  EXPECT_EQ(mgr->LoginOption(), 9u);
  ASSERT_EQ(mgr->PasswordServerCount(), 2);
  SKtaPasswordServer server;
  ASSERT_TRUE(mgr->PasswordServer(1, &server));
  EXPECT_EQ(server.value, 2u);
  EXPECT_STREQ(server.text, "pw2.example");

  EXPECT_EQ(file.BlockOf<CKTAConfigBlock>(kKtaConfigBlockId)->Name(), "settings-name");
  EXPECT_EQ(file.BlockOf<CKTACfgHeaderBlock>(kKtaCfgHeaderBlockId)->ConfigId(), 7u);
  auto* data = file.BlockOf<CKTADataBlock>(kKtaDataBlockId);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->View().Header().headerText, "SERIAL-0042");
  EXPECT_EQ(data->View().SampleInfo().samples, 10u);
}

TEST_P(KtaSecured, WritesBackTheSameBlocksUnderANewKey) {
  const KtaSecuredPlan plan = Plan();
  const test::KtaBuiltSecured built = test::BuildKtaSecuredFile(plan);
  CKTADVSecuredFile file;
  ASSERT_EQ(file.Read(built.bytes), 0);
  // An unkeyed plan stays unkeyed, which is what makes the byte-for-byte comparison at the end of
  // this test possible.
  const std::vector<uint8_t> written = file.Serialize(plan.key ? 0x5A5A0001u : 0);
  CKTADVSecuredFile again;
  ASSERT_EQ(again.Read(written), 0);
  EXPECT_FALSE(again.Damaged());
  EXPECT_EQ(again.Key(), plan.key ? 0x5A5A0001u : 0u);
  EXPECT_EQ(again.Order(), file.Order());
  for (int place = 0; place < kKtaBlockPlaces; ++place) {
    const CKTADVBlock* a = file.Block(place);
    const CKTADVBlock* b = again.Block(place);
    // A place may be empty, but then it must be empty in both files. This also guards the use of b
    // below, where only a is tested.
    ASSERT_EQ(a == nullptr, b == nullptr) << place;
    if (a) {
      EXPECT_TRUE(std::equal(a->Bytes().begin(), a->Bytes().end(), b->Bytes().begin(), b->Bytes().end())) << place;
    }
  }
  // Without a key, nothing may change in an unedited file. With a new key the stored bytes differ,
  // so there only the decoded blocks are compared.
  if (plan.key == 0) {
    EXPECT_EQ(written, built.bytes);
  }
}

TEST_P(KtaSecured, AppendsToAnEmptyLogAndSigns) {
  KtaSecuredPlan plan = Plan();
  // The log block itself stays in the file with no records, so Append has to work without an
  // existing record to go by.
  plan.log.clear();
  CKTADVSecuredFile file;
  ASSERT_EQ(file.Read(test::BuildKtaSecuredFile(plan).bytes), 0);
  auto* log = file.BlockOf<CKTALogBlock>(kKtaLogBlockId);
  ASSERT_EQ(log->Count(), 0);
  uint8_t detail[4];
  StoreLE32(detail, 0x01020304);
  // The name has 33 characters and comes back as its first 23, "a user name longer than". The 999
  // in the time comes back as 0.
  log->Append(0, "a user name longer than its field", detail, 4, {1700001000, 999});
  // A null detail with size 0 is accepted and still adds a record, hence the count of 2 after the
  // reread.
  log->Append(0x00030021, "second", nullptr, 0, {1700001001, 0});
  auto* sign = file.BlockOf<CKTASigninBlock>(kKtaSigninBlockId);
  // The temporary string for the comment dies at the end of this statement, so Sign must keep its
  // own copy. The name is cut to 23 characters and the comment from 60 to 39.
  sign->Sign(2, 0, 1700002000, "Signer with a name that is far too long", std::string(60, 'c').c_str());
  EXPECT_TRUE(file.AnyModified());

  CKTADVSecuredFile again;
  ASSERT_EQ(again.Read(file.Serialize(plan.key)), 0);
  EXPECT_FALSE(again.Damaged());
  auto* read = again.BlockOf<CKTALogBlock>(kKtaLogBlockId);
  ASSERT_EQ(read->Count(), 2);
  SKtaLogEntry entry;
  ASSERT_TRUE(read->Entry(0, &entry));
  // This and the 100 below are not passed to Append; they are what it fills in by itself.
  EXPECT_EQ(entry.value4, -1);
  EXPECT_EQ(entry.value24, 100);
  EXPECT_EQ(entry.type, 0u);
  EXPECT_EQ(entry.time, (SKtaTime{1700001000, 0}));
  EXPECT_EQ(std::string(entry.user), std::string("a user name longer than its field").substr(0, 23));
  EXPECT_EQ(LoadLE32(entry.detail.data()), 0x01020304u);
  // Only four detail bytes were given, so the next one must read as zero rather than as leftover
  // memory.
  EXPECT_EQ(entry.detail[4], 0);
  SKtaSignature signature;
  ASSERT_TRUE(again.BlockOf<CKTASigninBlock>(kKtaSigninBlockId)->Entry(2, &signature));
  EXPECT_EQ(signature.result, 0);
  EXPECT_EQ(std::string(signature.name), std::string("Signer with a name that is far too long").substr(0, 23));
  EXPECT_EQ(std::string(signature.comment), std::string(39, 'c'));
  EXPECT_EQ(signature.time, (SKtaTime{1700002000, 0}));
}

INSTANTIATE_TEST_SUITE_P(OrdersAndKeys, KtaSecured,
                         ::testing::Values(Param{false, 0}, Param{true, 0}, Param{false, 0x12345678},
                                           Param{true, 0x9ABCDEF1}),
                         [](const auto& info) {
                           // Gives LittlePlain, BigPlain, LittleKeyed and BigKeyed. GoogleTest
                           // needs these suffixes to be unique, so a further key for the same byte
                           // order needs a different naming scheme.
                           return std::string(info.param.big ? "Big" : "Little") + (info.param.key ? "Keyed" : "Plain");
                         });

TEST(KtaSecuredFormat, BothByteOrdersGiveTheSameRecords) {
  CKTADVSecuredFile little, big;
  ASSERT_EQ(little.Read(test::BuildKtaSecuredFile(test::SampleKtaSecured(false)).bytes), 0);
  ASSERT_EQ(big.Read(test::BuildKtaSecuredFile(test::SampleKtaSecured(true, 77)).bytes), 0);
  SKtaLogEntry a, b;
  ASSERT_TRUE(little.BlockOf<CKTALogBlock>(kKtaLogBlockId)->Entry(0, &a));
  ASSERT_TRUE(big.BlockOf<CKTALogBlock>(kKtaLogBlockId)->Entry(0, &b));
  // Compares raw bytes, which match only because the integer inside the detail is converted on
  // reading.
  EXPECT_EQ(a.detail, b.detail);
  EXPECT_EQ(a.time, b.time);
  SKtaUser ua, ub;
  ASSERT_TRUE(little.BlockOf<CKTALoginBlock>(kKtaLoginBlockId)->User(0, &ua));
  ASSERT_TRUE(big.BlockOf<CKTALoginBlock>(kKtaLoginBlockId)->User(0, &ub));
  EXPECT_EQ(ua.b, ub.b);
  EXPECT_EQ(ua.value4, ub.value4);
  EXPECT_EQ(little.BlockOf<CKTAMgrBlock>(kKtaMgrBlockId)->LoginText(),
            big.BlockOf<CKTAMgrBlock>(kKtaMgrBlockId)->LoginText());
}

TEST(KtaSecuredFormat, AFlippedByteMarksTheFileDamagedAndStaysSo) {
  test::KtaBuiltSecured built = test::BuildKtaSecuredFile(test::SampleKtaSecured(false));
  // Flips one bit and leaves the block checksum as it was, so the two no longer agree.
  built.plain[built.blockOffset[kKtaLoginBlockId] + 48] ^= 0x04;
  CKTADVSecuredFile file;
  ASSERT_EQ(file.Read(built.plain), 0);
  EXPECT_TRUE(file.Damaged());
  // Editing the damaged block is the hard case: if Serialize gave it a fresh, matching checksum,
  // the damage would be hidden from the next reader.
  file.BlockOf<CKTALoginBlock>(kKtaLoginBlockId)->ClearLock(0);
  CKTADVSecuredFile again;
  ASSERT_EQ(again.Read(file.Serialize(0)), 0);
  EXPECT_TRUE(again.Damaged());

  // A damaged data image counts the same.
  built = test::BuildKtaSecuredFile(test::SampleKtaSecured(true));
  // The image starts 16 bytes into the data block, and batch is an offset within the image.
  built.plain[built.blockOffset[kKtaDataBlockId] + 16 + built.image.batch + 100] ^= 0x01;
  ASSERT_EQ(file.Read(built.plain), 0);
  EXPECT_TRUE(file.Damaged());

  KtaSecuredPlan plan = test::SampleKtaSecured(false);
  plan.badHeaderCrc = true;
  ASSERT_EQ(file.Read(test::BuildKtaSecuredFile(plan).bytes), 0);
  EXPECT_TRUE(file.Damaged());
  EXPECT_FALSE(file.HeaderCrcMatched());
  const std::vector<uint8_t> written = file.Serialize(0);
  const std::vector<uint8_t> original = test::BuildKtaSecuredFile(plan).bytes;
  // The wrong header checksum is written back as it was found, not corrected. Both sides are
  // loaded the same way, so the byte order does not affect the comparison.
  EXPECT_EQ(LoadLE16(&written[38]), LoadLE16(&original[38]));
}

TEST(KtaSecuredFormat, TheSecondDataIdIsReadAndKept) {
  KtaSecuredPlan plan = test::SampleKtaSecured(false, 99);
  plan.dataBlockId = kKtaDataBlockAltId;
  CKTADVSecuredFile file;
  ASSERT_EQ(file.Read(test::BuildKtaSecuredFile(plan).bytes), 0);
  // The block is found under the usual data id although the file carries the other one; Order()
  // and the block's own bytes keep the id that was read.
  ASSERT_NE(file.BlockOf<CKTADataBlock>(kKtaDataBlockId), nullptr);
  EXPECT_EQ(file.Order().back(), kKtaDataBlockAltId);
  CKTADVSecuredFile again;
  ASSERT_EQ(again.Read(file.Serialize(5)), 0);
  EXPECT_EQ(again.Order().back(), kKtaDataBlockAltId);
  EXPECT_EQ(Load32(again.Block(6)->Bytes().data() + 4, false), kKtaDataBlockAltId);
}

TEST(KtaSecuredFormat, BlocksBeyondTheNinthAndTheEndRecordSurviveARewrite) {
  for (uint32_t key : {0u, 0x31415926u}) {
    KtaSecuredPlan plan = test::SampleKtaSecured(true, key);
    // Eleven blocks, three of them repeats: the ninth is a second header block, the tenth a second
    // signature block and the eleventh a second manager block. Order() reports only the first
    // nine.
    plan.order = {kKtaHeaderBlockId, kKtaLoginBlockId,  kKtaConfigBlockId,    kKtaLogBlockId,
                  kKtaSigninBlockId, kKtaMgrBlockId,    kKtaCfgHeaderBlockId, kKtaDataBlockId,
                  kKtaHeaderBlockId, kKtaSigninBlockId, kKtaMgrBlockId};
    const test::KtaBuiltSecured built = test::BuildKtaSecuredFile(plan);
    CKTADVSecuredFile file;
    ASSERT_EQ(file.Read(built.bytes), 0);
    EXPECT_EQ(file.Order().size(), 9u);
    // Changes the first signature block. The repeated one in tenth position must stay as it was.
    file.BlockOf<CKTASigninBlock>(kKtaSigninBlockId)->Sign(0, 1, 1700000000, "n", "c");
    const std::vector<uint8_t> written = file.Serialize(key ? 0x2718u : 0);
    ASSERT_EQ(written.size(), built.bytes.size());
    // Unscrambled, the rewrite differs from the original only in the key, the header CRC and
    // the signed entry with its block CRC; the tenth and eleventh blocks and the end record
    // are there unchanged.
    const std::vector<uint8_t> plain = test::UnscrambleKtaBlocks(written, key ? 0x2718u : 0);
    // Counted back from the end record, because blockOffset holds one offset per id and cannot
    // tell the repeated blocks apart.
    const size_t tenth = built.endRecord - built.blockSize.at(kKtaMgrBlockId) - built.blockSize.at(kKtaSigninBlockId);
    EXPECT_TRUE(std::equal(plain.begin() + tenth, plain.end(), built.plain.begin() + tenth));
    CKTADVSecuredFile again;
    ASSERT_EQ(again.Read(written), 0);
    EXPECT_EQ(again.Order(), file.Order());
  }
}

TEST(KtaSecuredFormat, StructureFaultsRefuseTheFile) {
  const test::KtaBuiltSecured built = test::BuildKtaSecuredFile(test::SampleKtaSecured(false));
  CKTADVSecuredFile file;
  // Any prefix that ends before the end record's 16 bytes are complete must be refused; steps of 7
  // land at varied positions inside fields and blocks.
  for (size_t n = 0; n < built.endRecord + 16; n += 7) {
    std::vector<uint8_t> cut(built.bytes.begin(), built.bytes.begin() + n);
    EXPECT_EQ(file.Read(cut), 2) << n;
    EXPECT_FALSE(file.Loaded());
  }
  // Each fault starts from a new copy, so faults do not add up. Checksums need no repair here,
  // since a mismatch alone would give 0, not 2.
  std::vector<uint8_t> bytes = built.bytes;
  bytes[built.endRecord + 4] = 0x7F;  // end record id becomes unknown
  EXPECT_EQ(file.Read(bytes), 2);
  bytes = built.bytes;
  StoreLE32(&bytes[built.endRecord], 20);
  EXPECT_EQ(file.Read(bytes), 2);
  bytes = built.bytes;
  StoreLE32(&bytes[12], 0x01000100);
  EXPECT_EQ(file.Read(bytes), 2);
  bytes = built.bytes;
  StoreLE32(&bytes[8], 0x03000001);
  EXPECT_EQ(file.Read(bytes), 2);
  bytes = built.bytes;
  StoreLE32(&bytes[built.blockOffset.at(kKtaLogBlockId) + 4], 0x02000009);
  EXPECT_EQ(file.Read(bytes), 2);
}

TEST(KtaSecuredFormat, LengthsWidthsAndCountsAreCheckedAgainstTheBlock) {
  // Used both to build the file and to store the patches. If they differed, a 3 would be read as
  // 0x03000000 and the near-miss cases would test something else.
  const bool big = true;
  const test::KtaBuiltSecured built = test::BuildKtaSecuredFile(test::SampleKtaSecured(big));
  const struct {
    const char* what;
    uint32_t id;
    // Counted from the start of the block. The manager server count lies behind three texts of 12,
    // 14 and 14 characters, each with a terminating zero: 44 + 13 + 15 + 15 = 87.
    size_t offset;
    // Some values are huge, so that 32-bit sums would wrap: 0xFFFFFFF0 + 0x20 gives 0x10. Others
    // miss by one, such as 4 signatures where the block holds 3, or 3 servers where it holds 2.
    uint32_t value;
  } cases[] = {
      {"header text length", kKtaHeaderBlockId, 20, 0xFFFFFFF0},
      {"user name width", kKtaLoginBlockId, 20, 0x7FFFFFFF},
      {"user count", kKtaLoginBlockId, 32, 0x40000000},
      {"user entry size", kKtaLoginBlockId, 36, 4},
      {"log user width", kKtaLogBlockId, 16, 1000},
      {"log record count", kKtaLogBlockId, 24, 0xFFFFFFFF},
      {"log record size", kKtaLogBlockId, 28, 8},
      {"signature name width", kKtaSigninBlockId, 16, 0x10000000},
      {"signature count", kKtaSigninBlockId, 24, 4},
      {"manager server text length", kKtaMgrBlockId, 24, 0x7FFFFFF0},
      {"manager server count", kKtaMgrBlockId, 44 + 13 + 15 + 15, 3},
      {"configuration payload length", kKtaCfgHeaderBlockId, 20, 5},
  };
  for (const auto& c : cases) {
    CKTADVSecuredFile file;
    EXPECT_EQ(file.Read(PatchBlock(built, c.id, c.offset, c.value, big, 0)), 2) << c.what;
  }
  // A head that claims more continuation records than follow it gets only those that do.
  std::vector<uint8_t> plain = built.plain;
  const size_t log = built.blockOffset.at(kKtaLogBlockId);
  // Records start at offset 32, after the record size at 28, and the first byte of a head is its
  // continuation count. The count of 200 is cut to 2, because record 3 is the next head.
  plain[log + 32] = 200;
  test::FixKtaCrc(plain, log, built.blockSize.at(kKtaLogBlockId));
  CKTADVSecuredFile file;
  ASSERT_EQ(file.Read(plain), 0);
  SKtaLogEntry entry;
  ASSERT_TRUE(file.BlockOf<CKTALogBlock>(kKtaLogBlockId)->Entry(0, &entry));
  EXPECT_EQ(entry.continuations, 2);
}

}  // namespace
}  // namespace ost

// Editing a secured KTA file: signatures, log entries and user locks written back through a
// temporary file that replaces the data file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "fileaccess/older/lib/KTADVSecFileAccess.h"
#include "foundation/ByteOrder.h"
#include "tests/fileaccess/older/KtaTestFiles.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/KtaImageBuilder.h"

namespace ost {
namespace {

constexpr int64_t kSignTime = 1700005000;

class KtaSigning : public ::testing::TestWithParam<bool> {
 protected:
  std::u16string Write(const test::KtaSecuredPlan& plan) {
    built_ = test::BuildKtaSecuredFile(plan);
    return folder_.Write("data.kta", built_.bytes);
  }
  test::KtaTempFolder folder_;
  test::KtaBuiltSecured built_;
};

TEST_P(KtaSigning, AddsASignatureAndALogEntryAndKeepsTheRest) {
  const test::KtaSecuredPlan plan = test::SampleKtaSecured(GetParam(), 0x13572468);
  const auto path = Write(plan);
  CKTADVSecFileAccess reader;
  reader.SetClock([] { return kSignTime + 1; });
  ASSERT_EQ(reader.Open(path.c_str()), 0);
  EXPECT_EQ(reader.AddSignature(0, 1, kSignTime, "n", "c"), 11);  // not editing yet
  ASSERT_EQ(reader.BeginEdit(), 0);
  EXPECT_EQ(reader.GetState(), CKTADVSecFileAccess::kEditing);
  EXPECT_EQ(reader.AddSignature(1, 1, kSignTime, "n", "c"), 18);  // level 2 is signed already
  EXPECT_EQ(reader.AddSignature(3, 1, kSignTime, "n", "c"), 17);
  ASSERT_EQ(reader.AddSignature(0, 1, kSignTime, "Quality Officer", "Approved for release"), 0);
  const uint8_t detail[4] = {1, 0, 0, 0};
  ASSERT_EQ(reader.AddOperationLog(0x00020004, "Quality Officer", detail, 4), 0);
  ASSERT_EQ(reader.ClearUserLock(0), 0);
  ASSERT_EQ(reader.EndEdit(), 0);
  EXPECT_EQ(reader.GetState(), CKTADVSecFileAccess::kLoaded);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"data.kta"});

  CKTADVSecFileAccess again;
  ASSERT_EQ(again.Open(path.c_str()), 0);
  SKtaSignature signature;
  ASSERT_EQ(again.GetSignature(0, &signature), 0);
  EXPECT_EQ(signature.result, 1);
  EXPECT_STREQ(signature.name, "Quality Officer");
  EXPECT_STREQ(signature.comment, "Approved for release");
  EXPECT_EQ(signature.time, (SKtaTime{kSignTime, 0}));
  int32_t count = 0;
  ASSERT_EQ(again.GetOperationLogCount(&count), 0);
  EXPECT_EQ(count, 3);
  SKtaLogEntry entry;
  ASSERT_EQ(again.GetOperationLog(2, &entry), 0);
  EXPECT_EQ(entry.type, 0x00020004u);
  EXPECT_STREQ(entry.user, "Quality Officer");
  EXPECT_EQ(entry.time, (SKtaTime{kSignTime + 1, 0}));
  SKtaUser user;
  ASSERT_EQ(again.GetUser(0, &user), 0);
  EXPECT_EQ(user.b, 0);
  SKtaDeviceInfo device;
  ASSERT_EQ(again.GetDeviceInfo(&device), 0);
  EXPECT_EQ(device.damaged, 0);  // every changed block has a valid CRC

  // The file has a new key, and every other block reads as before.
  const std::vector<uint8_t> written = folder_.Read("data.kta");
  const uint32_t key = Load32(&written[24], GetParam());
  EXPECT_NE(key, plan.key);
  EXPECT_NE(key, 0u);
  CKTADVSecuredFile before, after;
  ASSERT_EQ(before.Read(built_.bytes), 0);
  ASSERT_EQ(after.Read(written), 0);
  EXPECT_EQ(before.Order(), after.Order());
  for (uint32_t id : {kKtaHeaderBlockId, kKtaConfigBlockId, kKtaMgrBlockId, kKtaCfgHeaderBlockId, kKtaDataBlockId}) {
    const auto a = before.Block(KtaBlockPlace(id))->Bytes(), b = after.Block(KtaBlockPlace(id))->Bytes();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << std::hex << id;
  }

  // A second signature of the same level is refused.
  ASSERT_EQ(again.BeginEdit(), 0);
  EXPECT_EQ(again.AddSignature(0, 0, kSignTime, "x", "y"), 18);
  EXPECT_EQ(again.EndEdit(), 0);
}

// A user's sign-in permission (A) goes from 1 to 0 and is written back; the lock flag and the
// third value stay, and a permission that is not 1 already bars the user and is left as it is.
TEST_P(KtaSigning, ClearsTheSignInPermissionOfAUser) {
  test::KtaSecuredPlan plan = test::SampleKtaSecured(GetParam(), 0x2468);
  plan.users[1].a = 2;
  const auto path = Write(plan);
  CKTADVSecFileAccess reader;
  ASSERT_EQ(reader.Open(path.c_str()), 0);
  ASSERT_EQ(reader.BeginEdit(), 0);
  ASSERT_EQ(reader.ClearUserPermission(0), 0);
  ASSERT_EQ(reader.ClearUserPermission(1), 0);
  EXPECT_EQ(reader.ClearUserPermission(2), 14);
  EXPECT_EQ(reader.ClearUserPermission(-1), 14);
  ASSERT_EQ(reader.EndEdit(), 0);

  CKTADVSecFileAccess again;
  ASSERT_EQ(again.Open(path.c_str()), 0);
  SKtaUser user;
  ASSERT_EQ(again.GetUser(0, &user), 0);
  EXPECT_EQ(user.a, 0);
  EXPECT_EQ(user.b, 1);
  EXPECT_EQ(user.c, 3);
  ASSERT_EQ(again.GetUser(1, &user), 0);
  EXPECT_EQ(user.a, 2);
  SKtaDeviceInfo device;
  ASSERT_EQ(again.GetDeviceInfo(&device), 0);
  EXPECT_EQ(device.damaged, 0);
}

TEST_P(KtaSigning, EditingWithoutChangesLeavesTheFileAlone) {
  const auto path = Write(test::SampleKtaSecured(GetParam(), 9));
  struct stat st0;
  ASSERT_EQ(::stat(folder_.Path("data.kta").c_str(), &st0), 0);
  CKTADVSecFileAccess reader;
  ASSERT_EQ(reader.Open(path.c_str()), 0);
  EXPECT_EQ(reader.EndEdit(), 1);  // not editing
  ASSERT_EQ(reader.BeginEdit(), 0);
  ASSERT_EQ(reader.BeginEdit(), 0);
  ASSERT_EQ(reader.EndEdit(), 0);
  EXPECT_EQ(folder_.Read("data.kta"), built_.bytes);
  struct stat st1;
  ASSERT_EQ(::stat(folder_.Path("data.kta").c_str(), &st1), 0);
  EXPECT_EQ(st0.st_ino, st1.st_ino);
}

TEST_P(KtaSigning, AFileThatGrewIsReadAgainBeforeEditing) {
  test::KtaSecuredPlan plan = test::SampleKtaSecured(GetParam());
  const auto path = Write(plan);
  CKTADVSecFileAccess reader;
  ASSERT_EQ(reader.Open(path.c_str()), 0);
  plan.log.push_back(plan.log[1]);
  plan.log.back().type = 0x00030016;
  folder_.Write("data.kta", test::BuildKtaSecuredFile(plan).bytes);
  ASSERT_EQ(reader.BeginEdit(), 0);
  int32_t count = 0;
  ASSERT_EQ(reader.GetOperationLogCount(&count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(reader.EndEdit(), 0);

  // A grown file that no longer reads closes the reader.
  std::vector<uint8_t> broken = test::BuildKtaSecuredFile(plan).bytes;
  broken.push_back(0);
  broken[0] = 'X';
  folder_.Write("data.kta", broken);
  EXPECT_EQ(reader.BeginEdit(), 2);
  EXPECT_EQ(reader.GetState(), CKTADVSecFileAccess::kClosed);
  EXPECT_EQ(reader.GetUserCount(&count), 11);
}

// Two viewers sign one file: the one that opened it before the other's save reads it again when
// it begins its edit, so the saved file holds both signatures.
TEST_P(KtaSigning, ASaveOfAnotherProgramIsReadAgainBeforeEditing) {
  const auto path = Write(test::SampleKtaSecured(GetParam(), 77));
  CKTADVSecFileAccess first, second;
  ASSERT_EQ(first.Open(path.c_str()), 0);
  ASSERT_EQ(second.Open(path.c_str()), 0);
  ASSERT_EQ(first.BeginEdit(), 0);
  EXPECT_EQ(second.BeginEdit(), 7);  // the file is being updated
  ASSERT_EQ(first.AddSignature(0, 1, kSignTime, "Operator", "first"), 0);
  ASSERT_EQ(first.EndEdit(), 0);
  ASSERT_EQ(second.BeginEdit(), 0);
  EXPECT_EQ(second.AddSignature(0, 1, kSignTime, "x", "y"), 18);  // it sees the first signature
  ASSERT_EQ(second.AddSignature(2, 1, kSignTime, "Manager", "second"), 0);
  ASSERT_EQ(second.EndEdit(), 0);
  CKTADVSecFileAccess again;
  ASSERT_EQ(again.Open(path.c_str()), 0);
  SKtaSignature signature;
  ASSERT_EQ(again.GetSignature(0, &signature), 0);
  EXPECT_STREQ(signature.name, "Operator");
  ASSERT_EQ(again.GetSignature(2, &signature), 0);
  EXPECT_STREQ(signature.name, "Manager");
}

TEST_P(KtaSigning, ABlockDamagedBeforeSigningStaysDamaged) {
  test::KtaSecuredPlan plan = test::SampleKtaSecured(GetParam());
  test::KtaBuiltSecured built = test::BuildKtaSecuredFile(plan);
  built.plain[built.blockOffset[kKtaSigninBlockId] + 40 + 12] ^= 0x01;  // inside entry 0's name
  const auto path = folder_.Write("data.kta", built.plain);
  CKTADVSecFileAccess reader;
  ASSERT_EQ(reader.Open(path.c_str()), 0);
  ASSERT_EQ(reader.BeginEdit(), 0);
  ASSERT_EQ(reader.AddSignature(0, 1, kSignTime, "a", "b"), 0);
  ASSERT_EQ(reader.EndEdit(), 0);
  CKTADVSecFileAccess again;
  ASSERT_EQ(again.Open(path.c_str()), 0);
  SKtaDeviceInfo device;
  ASSERT_EQ(again.GetDeviceInfo(&device), 0);
  EXPECT_EQ(device.damaged, 1);
}

TEST_P(KtaSigning, TenBlocksAndTheEndRecordSurviveSigning) {
  test::KtaSecuredPlan plan = test::SampleKtaSecured(GetParam(), 0x1111);
  plan.order = {kKtaHeaderBlockId, kKtaLoginBlockId,     kKtaConfigBlockId, kKtaLogBlockId,    kKtaSigninBlockId,
                kKtaMgrBlockId,    kKtaCfgHeaderBlockId, kKtaDataBlockId,   kKtaConfigBlockId, kKtaCfgHeaderBlockId};
  const auto path = Write(plan);
  CKTADVSecFileAccess reader;
  ASSERT_EQ(reader.Open(path.c_str()), 0);
  ASSERT_EQ(reader.BeginEdit(), 0);
  ASSERT_EQ(reader.AddSignature(2, 0, kSignTime, "third", "level"), 0);
  ASSERT_EQ(reader.EndEdit(), 0);
  const std::vector<uint8_t> written = folder_.Read("data.kta");
  ASSERT_EQ(written.size(), built_.bytes.size());
  const std::vector<uint8_t> plain = test::UnscrambleKtaBlocks(written, Load32(&written[24], GetParam()));
  const size_t tenth = built_.endRecord - built_.blockSize.at(kKtaCfgHeaderBlockId);
  EXPECT_TRUE(std::equal(plain.begin() + tenth, plain.end(), built_.plain.begin() + tenth));
  EXPECT_EQ(Load32(&plain[built_.endRecord + 4], GetParam()), kKtaEndRecordId);
}

INSTANTIATE_TEST_SUITE_P(ByteOrder, KtaSigning, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

TEST(KtaSigningFailures, AFailureAtEachStepLeavesTheOriginalAndNoTemporaryFile) {
  const struct {
    CAtomicFile::Step step;
    int32_t result;
  } steps[] = {{CAtomicFile::Step::Create, 1},
               {CAtomicFile::Step::Write, 5},
               {CAtomicFile::Step::Flush, 5},
               {CAtomicFile::Step::Rename, 1}};
  for (const auto& s : steps) {
    test::KtaTempFolder folder;
    const std::vector<uint8_t> original = test::BuildKtaSecuredFile(test::SampleKtaSecured(true, 42)).bytes;
    const auto path = folder.Write("data.kta", original);
    ::chmod(folder.Path("data.kta").c_str(), 0640);
    CKTADVSecFileAccess reader;
    ASSERT_EQ(reader.Open(path.c_str()), 0);
    reader.SetWriteFailureHook([&](CAtomicFile::Step step) { return step == s.step; });
    ASSERT_EQ(reader.BeginEdit(), 0);
    ASSERT_EQ(reader.AddSignature(0, 1, kSignTime, "a", "b"), 0);
    EXPECT_EQ(reader.EndEdit(), s.result) << int(s.step);
    EXPECT_EQ(reader.GetState(), CKTADVSecFileAccess::kClosed);
    EXPECT_EQ(folder.Read("data.kta"), original) << int(s.step);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"data.kta"}) << int(s.step);
    // Opened again, the file is as it was and can be signed.
    CKTADVSecFileAccess again;
    ASSERT_EQ(again.Open(path.c_str()), 0);
    ASSERT_EQ(again.BeginEdit(), 0);
    ASSERT_EQ(again.AddSignature(0, 1, kSignTime, "a", "b"), 0);
    ASSERT_EQ(again.EndEdit(), 0);
    struct stat st;
    ASSERT_EQ(::stat(folder.Path("data.kta").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
  }
}

// Every file step of the signing rewrite fails once in turn: the file keeps its bytes, nothing is
// left beside it, the failure is reported, and the file opened again is signed.
TEST(KtaSigningFailures, EveryStepOfTheRewriteFailsInTurn) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big);
    test::KtaTempFolder folder;
    const std::vector<uint8_t> original = test::BuildKtaSecuredFile(test::SampleKtaSecured(big, 42)).bytes;
    std::unique_ptr<CKTADVSecFileAccess> reader;
    const auto open = [&] {
      reader = std::make_unique<CKTADVSecFileAccess>();
      ASSERT_EQ(reader->Open(folder.WidePath("data.kta").c_str()), 0);
      ASSERT_EQ(reader->BeginEdit(), 0);
      ASSERT_EQ(reader->AddSignature(0, 1, kSignTime, "a", "b"), 0);
    };
    test::RewriteUnderTest rewrite;
    rewrite.target = folder.Path("data.kta").string();
    rewrite.prepare = [&] {
      reader.reset();
      folder.Write("data.kta", original);
      open();
    };
    rewrite.rewrite = [&] { return reader->EndEdit() == 0; };
    rewrite.beforeRetry = [&] {
      EXPECT_EQ(reader->GetState(), CKTADVSecFileAccess::kClosed);
      open();
    };
    rewrite.verify = [&] {
      CKTADVSecFileAccess again;
      ASSERT_EQ(again.Open(folder.WidePath("data.kta").c_str()), 0);
      SKtaSignature signature;
      ASSERT_EQ(again.GetSignature(0, &signature), 0);
      EXPECT_STREQ(signature.name, "a");
    };
    EXPECT_GT(test::FailEveryStep(rewrite), 3);
  }
}

}  // namespace
}  // namespace ost

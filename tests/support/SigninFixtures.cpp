/*
 * Turns one SigninFilePlan into a signed recording in either of two file formats, NKT or KTA. For
 * each format a spec function starts from a realistic sample and overwrites the parts the plan
 * governs, and a file function builds the bytes from that spec. The same plan thus gives matching
 * users, signatures and login settings in both, though the two formats encode several of them
 * differently. Cross-realm entries go only into the NKT spec.
 */
#include "tests/support/SigninFixtures.h"

#include <algorithm>

#include "fileaccess/blocks/NktValues.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"

namespace ost::test {
namespace {

// Both formats stamp signatures with this one time, in seconds.
constexpr int64_t kSignedAt = 1700000500;
const char* const kLevelNames[] = {"Operator", "Supervisor", "Manager"};

}  // namespace

NktFileSpec SigninNktSpec(const SigninFilePlan& plan) {
  NktFileSpec s = RealisticNktFile(plan.big, true);
  s.serial = plan.batchName;
  s.startStop->guid = SampleGuid(plan.recordingSeed);
  // Raw start and stop modes: 0 by hand, 1 automatically.
  s.startStop->startMode = plan.startedByHand ? 0 : 1;
  s.startStop->stopMode = plan.stoppedByHand ? 0 : 1;
  s.data.firstNumber = plan.firstScan;
  s.data.scans = plan.scans;
  s.timeChanges = std::vector<TimeChangeSpec>{};

  // Drops the sample's sign settings, so a plan with no levels has none.
  s.signInfo.reset();
  if (plan.levels > 0) {
    NktSignInfoSpec info{static_cast<uint16_t>(plan.signatureMode), 32, {}};
    // Levels are stored from 1, and the names repeat after three: a fourth level is "Operator"
    // again.
    for (int level = 0; level < plan.levels; ++level)
      info.levels.push_back({static_cast<uint8_t>(level + 1), kLevelNames[level % 3]});
    s.signInfo = info;
  }
  s.signatures.clear();
  for (const SigninFilePlan::Signed& signature : plan.signatures) {
    SignatureSpec spec;
    spec.time.seconds = kSignedAt;
    spec.time.milliseconds = 0;
    spec.time.microseconds = 0;
    spec.result = signature.fail ? 1 : 0;
    // The plan counts levels from 0 and this field from 1. SigninKtaSpec uses the plan's number
    // directly as an index.
    spec.level = static_cast<uint8_t>(signature.level + 1);
    spec.texts = {signature.user, signature.comment};
    s.signatures.push_back(spec);
  }

  NktUsersSpec users{104, {}};
  for (const SigninUserPlan& u : plan.users) {
    UserSpec spec;
    spec.kind = u.usable ? 0 : 5;  // kinds 0-2 are usable users
    spec.level = u.levels;
    spec.value = u.localPassword ? 1 : 0;
    spec.flag = u.permission ? 1 : 0;
    // One switch in the plan, repeated here in each user; the KTA spec holds it once.
    spec.check = plan.userIdCheck ? 1 : 0;
    spec.texts = {u.name, u.id, u.password};
    users.users.push_back(spec);
  }
  s.users = users;

  NktLoginSpec login;
  login.serverOn = plan.loginServer ? 1 : 0;
  login.setting = plan.failureLimit;
  login.option = plan.etype;
  login.texts = {plan.serviceHost, plan.realm, plan.serviceSecret};
  for (size_t i = 0; i < plan.passwordServers.size(); ++i)
    login.servers.push_back({plan.passwordServers[i].port, static_cast<uint8_t>(i + 1), plan.passwordServers[i].host});
  s.login = login;

  NktCrossRealmSpec cross;
  cross.on = plan.crossRealm ? 1 : 0;
  for (size_t i = 0; i < plan.crossRealms.size(); ++i) {
    const SigninCrossRealmPlan& c = plan.crossRealms[i];
    cross.entries.push_back({static_cast<uint8_t>(i + 1), c.port, c.realm, c.host});
  }
  s.crossRealm = cross;
  return s;
}

std::vector<uint8_t> SigninNktFile(const SigninFilePlan& plan) {
  const NktFileSpec spec = SigninNktSpec(plan);
  std::vector<BlockSpec> blocks = NktFileBlocks(spec);
  // The attribute block third, where file-kind detection looks for the secured mark.
  const auto attribute =
      std::find_if(blocks.begin(), blocks.end(), [](const BlockSpec& b) { return b.id == kNktFileAttributeBlockId; });
  // Moves the block to index 2 and keeps the order of the rest: from index 5, the blocks at 2 to 4
  // shift to 3 to 5. A block already at index 2 or lower, or absent, changes nothing.
  if (attribute != blocks.end() && attribute - blocks.begin() > 2)
    std::rotate(blocks.begin() + 2, attribute, attribute + 1);
  return BuildNktFile(spec, std::move(blocks));
}

KtaSecuredPlan SigninKtaSpec(const SigninFilePlan& plan) {
  KtaSecuredPlan s = SampleKtaSecured(plan.big, 0x2468ACE1);
  s.headerValue = static_cast<uint32_t>(plan.signatureMode);
  KtaImagePlan& image = s.image;
  image.modelCode = 0x10021;  // KT1000: family 0x0A
  image.headerText = plan.batchName;
  image.value24a = 0x11223300u + plan.recordingSeed;
  // By hand is 1 and automatic is 2 here, unlike the 0 and 1 of the NKT modes.
  image.valueG = plan.startedByHand ? 1 : 2;
  image.valueH = plan.stoppedByHand ? 1 : 2;
  image.firstSample = plan.firstScan;
  // Comes after the assignments above, so the image passed in already has its model and first
  // sample.
  image = WithKtaSamples(image, plan.scans);

  s.users.clear();
  // The last field is 1 only when `levels` is exactly 7.
  for (const SigninUserPlan& u : plan.users)
    s.users.push_back({u.usable ? 1 : 0, u.levels, u.name, u.id, u.password, u.permission ? 1 : 0,
                       u.localPassword ? 1 : 0, u.levels == 7 ? 1 : 0});
  s.userCheckOn = plan.userIdCheck ? 1 : 0;

  // One entry per level, left at its defaults when nobody signed. A signature's level must
  // therefore be from 0 to plan.levels - 1, and a second signature for a level replaces the first,
  // whereas the NKT list keeps both.
  s.signatures.assign(static_cast<size_t>(plan.levels), KtaSignaturePlan{});
  for (const SigninFilePlan::Signed& signature : plan.signatures)
    s.signatures[static_cast<size_t>(signature.level)] = {signature.fail ? 1 : 0, signature.user, signature.comment,
                                                          EpochStamp(kSignedAt, 0)};

  s.loginServerOn = plan.loginServer ? 1 : 0;
  s.loginSetting = plan.failureLimit;
  s.loginOption = plan.etype;
  s.serverText1 = plan.serviceHost;
  s.loginText = plan.realm;
  s.serverText2 = plan.serviceSecret;
  s.passwordServers.clear();
  for (const SigninPasswordServerPlan& p : plan.passwordServers) s.passwordServers.push_back({p.port, p.host});
  return s;
}

std::vector<uint8_t> SigninKtaFile(const SigninFilePlan& plan) {
  return BuildKtaSecuredFile(SigninKtaSpec(plan)).bytes;
}

}  // namespace ost::test

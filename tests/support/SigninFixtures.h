// Secured data files for the tests of signing: NKT files (through the NKT builder) and KTA files
// (through the KTA builder) described by what signing reads of them: the recording they belong
// to (batch name, signature mode, start identifier, scan numbers, start and stop by hand), the
// user table, the signatures already present and the login settings. Everything else of the file
// is the builders' realistic sample.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/KtaImageBuilder.h"
#include "tests/support/NktFileBuilder.h"

namespace ost::test {

struct SigninUserPlan {
  std::string name, id, password;
  bool usable = true;         // a user kind the file lets sign in
  uint8_t levels = 7;         // bit n: signature level n
  bool localPassword = true;  // the file keeps the password
  bool permission = true;     // sign-in allowed
};

struct SigninPasswordServerPlan {
  uint32_t port = 88;
  std::string host = "127.0.0.1";
};

struct SigninCrossRealmPlan {
  uint32_t port = 88;
  std::string host = "127.0.0.1";
  std::string realm;
};

struct SigninFilePlan {
  bool big = true;
  int signatureMode = 0;  // 0 batch signing, 1 continuous signing
  std::string batchName = "BATCH-7";
  uint8_t recordingSeed = 9;  // the recording's start identifier
  int64_t firstScan = 1000;
  int32_t scans = 40;
  bool startedByHand = true;
  bool stoppedByHand = true;
  bool userIdCheck = true;
  std::vector<SigninUserPlan> users = {{"alice", "A-1", "alice-pw"}, {"bob", "B-2", "bob-pw", true, 0x1}};
  // Signed levels (0 to 2) with their user and comment, all at one time.
  struct Signed {
    int level;
    std::string user, comment;
    bool fail = false;
  };
  std::vector<Signed> signatures;
  int levels = 3;  // signature levels the file defines (0: no sign-in information)
  // Login settings.
  uint8_t failureLimit = 3;
  bool loginServer = false;
  uint32_t etype = 18;
  std::string serviceHost, realm, serviceSecret;
  std::vector<SigninPasswordServerPlan> passwordServers;
  bool crossRealm = false;
  std::vector<SigninCrossRealmPlan> crossRealms;
};

NktFileSpec SigninNktSpec(const SigninFilePlan& plan);
std::vector<uint8_t> SigninNktFile(const SigninFilePlan& plan);
// KTA files have no cross realms; the byte order is the plan's.
KtaSecuredPlan SigninKtaSpec(const SigninFilePlan& plan);
std::vector<uint8_t> SigninKtaFile(const SigninFilePlan& plan);

}  // namespace ost::test

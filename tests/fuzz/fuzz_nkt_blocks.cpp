// Reads arbitrary bytes as an NKT block file and asks every block class what its readers ask:
// each accessor with indexes inside and outside its range, the appends of the signature
// writer, then writes every block back.
#include <cstddef>
#include <cstdint>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/nkt/NktBackfillBlock.h"
#include "fileaccess/blocks/nkt/NktControlBlocks.h"
#include "fileaccess/blocks/nkt/NktControlSumBlocks.h"
#include "fileaccess/blocks/nkt/NktInputCorrection.h"
#include "fileaccess/blocks/nkt/NktLogBlocks.h"
#include "fileaccess/blocks/nkt/NktLoginBlocks.h"
#include "fileaccess/blocks/nkt/NktSigninBlocks.h"
#include "fileaccess/blocks/nkt/NktUnitBlocks.h"
#include "tests/support/BlockFileBuilder.h"

namespace {

using namespace ost;

constexpr int kIndexes[] = {-1, 0, 1, 2, 3, 255, 70000};

// Folds what the accessors hand out into a value the optimiser cannot drop.
volatile size_t g_sink = 0;
void Sink(std::string_view s) { g_sink = g_sink + s.size() + (s.empty() ? 0 : static_cast<uint8_t>(s.back())); }
void Sink(int v) { g_sink = g_sink + static_cast<size_t>(v); }

void ExerciseLog(CNKTStartStopLogBlock& log) {
  int count = 0;
  Sink(log.GetOperationLogCount(count));
  log.SetTimeOffset(3600);
  SNKTOperationLogView view{};
  for (int i : kIndexes) Sink(log.GetOperationLog(i, view) + view[64] + view[159]);
  Sink(log.AppendUserAction(1, "fuzz user name longer than the field", 1));
  Sink(log.AppendTextAction("text", 2));
  Sink(log.GetOperationLog(count, view));
}

void ExerciseSignin(CFileBlock& b) {
  if (auto* info = dynamic_cast<CNKTSignInfoBlock*>(&b)) {
    int mode = 0;
    Sink(info->GetSignMode(mode));
    for (int i : kIndexes) {
      Sink(info->GetLevelName(i));
      Sink(static_cast<int>(info->GetLevelRecord(i).size()));
    }
  } else if (auto* sig = dynamic_cast<CNKTSignatureBlock*>(&b)) {
    SNKTTime t;
    Sink(sig->GetSignTime(t) + sig->GetResult() + sig->GetLevel());
    Sink(sig->GetFirstText());
    Sink(sig->GetSecondText());
  } else if (auto* users = dynamic_cast<CNKTUserInfoBlock*>(&b)) {
    SNKTUserAccountHead head;
    for (int i : kIndexes) {
      Sink(users->GetUserAccount(i, head) + head.flag);
      Sink(users->GetUserName(i));
      Sink(users->GetUserText3(i));
      Sink(users->ClearUserFlag(i));
    }
  }
}

void ExerciseLogin(CFileBlock& b) {
  int v = 0;
  std::string_view t1, t2;
  if (auto* login = dynamic_cast<CNKTLoginManagementBlock*>(&b)) {
    Sink(login->IsLoginServerOn(v) + login->GetLoginSetting(v) + login->GetLoginOption(v));
    Sink(login->GetLoginText(t1) + login->GetLoginServerTexts(t1, t2));
    for (int i : kIndexes) Sink(login->GetPasswordServer(i, t1, v));
    Sink(t1);
  } else if (auto* realm = dynamic_cast<CNKTCrossRealmBlock*>(&b)) {
    Sink(realm->IsCrossRealmOn(v) + realm->GetCrossRealmCount());
    for (int i : kIndexes) Sink(realm->GetCrossRealm(i, t1, t2, v));
    Sink(t2);
  }
}

void ExerciseHardware(CFileBlock& b) {
  if (auto* arch = dynamic_cast<CNKTSysArchitectureBlock*>(&b)) {
    int count = 0;
    SNKTModuleInfo info;
    Sink(arch->GetUnitCount(count));
    for (int u : kIndexes) {
      Sink(arch->GetModuleCount(u, count));
      for (int m : kIndexes) Sink(arch->GetModule(u, m, info) + info.value3);
    }
    Sink(info.texts[3]);
  } else if (auto* table = dynamic_cast<CNKTInputCorrectionBlock*>(&b)) {
    SNKTCorrectionPoint p;
    for (const auto& child : table->Children()) {
      const auto* c = dynamic_cast<const CNKTIOChInputCorrectionBlock*>(child.get());
      const SNKTChannelKey key = c ? c->GetKey() : SNKTChannelKey{1, 1};
      int v = 0;
      Sink(table->IsCorrectionOn(key, v) + table->GetPointCount(key, v) + table->GetCorrectionSetting(key, v));
      for (int i : kIndexes) Sink(table->GetCorrectionPoint(key, i, p) + p[3]);
    }
  }
}

void ExerciseControl(CFileBlock& b) {
  int count = 0;
  if (auto* ctrl = dynamic_cast<CNKTCtrlBlock*>(&b)) {
    CNKTCtrlInfoBlock::Record info;
    CNKTProgPatternBlock::Record pattern;
    Sink(ctrl->GetCtrlInfoCount(count) + ctrl->GetProgramPatternCount(count));
    for (int i : kIndexes)
      Sink(ctrl->GetCtrlInfo(i, info) + ctrl->GetProgramPattern(i, pattern) + info[71] + pattern[39]);
  } else if (auto* act = dynamic_cast<CNKTCtrlActSumBlock*>(&b)) {
    SNKTCtrlSumEntry e;
    Sink(act->GetSumCount(count));
    for (int i : kIndexes) Sink(act->GetSum(i, e) + e[63]);
  } else if (auto* alarm = dynamic_cast<CNKTCtrlAlarmSumBlock*>(&b)) {
    SNKTCtrlSumEntry e;
    Sink(alarm->GetSumCount(count));
    for (int i : kIndexes) Sink(alarm->GetSum(i, e) + e[63]);
  } else if (auto* backfill = dynamic_cast<CNKTBackfillInfoBlock*>(&b)) {
    char16_t text[97];
    Sink(backfill->GetRecordCount());
    for (int i : kIndexes) {
      const uint8_t* r = backfill->GetRecord(i);
      Sink((r ? r[119] : 0) + backfill->GetRecordText(i, text, 97) + backfill->GetRecordText(i, text, 2));
    }
  }
}

void Exercise(CFileBlock& b) {
  if (auto* log = dynamic_cast<CNKTStartStopLogBlock*>(&b)) ExerciseLog(*log);
  ExerciseSignin(b);
  ExerciseLogin(b);
  ExerciseHardware(b);
  ExerciseControl(b);
  if (auto* compound = dynamic_cast<CCompoundBlock*>(&b))
    for (const auto& child : compound->Children()) Exercise(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMemoryBlockInput input(std::span<const uint8_t>(data, size));
  std::vector<std::unique_ptr<CFileBlock>> blocks;
  int32_t damage = 0;
  ReadBlockSequence(input, GetNktBlockFactory(), blocks, damage);
  const uint8_t key[4] = {0x78, 0x56, 0x34, 0x12};
  for (auto& b : blocks) {
    if (b->Decode(key, 4) != kBlockOk) continue;
    Exercise(*b);
  }
  // A new signature block, as the signature writer makes one.
  if (auto sig = GetNktBlockFactory().Create(SetScrambledBit(kNktSignatureId), 0, true, true, 0x01010100, 0, 0, 0)) {
    if (auto* s = dynamic_cast<CNKTSignatureBlock*>(sig.get()))
      s->SetSignature(1, 2, {}, std::string_view(reinterpret_cast<const char*>(data), size < 200 ? size : 200), "c");
    blocks.push_back(std::move(sig));
  }
  test::CMemoryBlockSerializer out;
  out.Create();
  for (auto& b : blocks) b->Write(out, key, 4);
  out.Close();
  return 0;
}

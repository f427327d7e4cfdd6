/*
 * ReadHeaderFacts gathers from the document what a page header could show, and
 * SwitchOffMissingHeaderItems clears the flag of each item those facts cannot fill. Keeping the
 * two apart lets the clearing rules work on plain values without a document. Flags are only ever
 * cleared, so an item the user left off stays off.
 */
#include "runner/HeaderItems.h"

#include "model/blocks/BatchInfo.h"
#include "model/blocks/FileBlockManager.h"
#include "model/blocks/FileInfo.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"

namespace ost {
namespace {

// Both ends are included; a range whose start lies past its end clears nothing.
void Clear(uint8_t* items, int from, int to) {
  for (int k = from; k <= to; ++k) items[k] = 0;
}

}  // namespace

bool HasSelectedItem(const CGDataDoc& doc) {
  for (int i = 0; i < doc.GetSourceChannelCount(); ++i) {
    const CGKtDefaultChSetting* setting = doc.GetSourceChannelSetting(i);
    if (setting && setting->GetCalibrationValue() > 0) return true;
  }
  return false;
}

SHeaderFacts ReadHeaderFacts(const CGDataDoc& doc) {
  SHeaderFacts f;
  // Without file blocks every pointer below stays null, and the facts read through them take their
  // absent values, such as a record mode of -1.
  const CGFileBlockManager* blocks = doc.HasFileBlocks() ? doc.GetFileBlockManager() : nullptr;
  f.hasFileBlocks = blocks != nullptr;
  const CGBasicFileInfo* first = blocks ? blocks->GetFirstBasicInfo() : nullptr;
  const CGBasicFileInfo* last = blocks ? blocks->GetLastBasicInfo() : nullptr;
  f.hasLastFileInfo = last != nullptr;
  f.recordMode = last ? last->GetRecordMode() : -1;
  f.firstHasStartedBy = first && first->GetStartedByKind();
  f.lastHasStartedBy = last && last->GetStartedByKind();
  const auto& counts = doc.GetChannelCounts();
  f.mathCount = counts[1];
  f.commCount = counts[2];
  f.extCount = counts[3];
  // Only a difference below zero counts as negative; exactly 0 keeps the trigger time.
  f.triggerTimeNegative = static_cast<int64_t>(doc.GetStartSeconds() - doc.GetStartFraction()) < 0;
  f.triggerNoMissing = doc.GetFirstDataNumber() == -1;
  f.hasCalibratedChannel = HasSelectedItem(doc);
  const CGBatchInfo* batch = blocks ? blocks->GetLastBatchInfo() : nullptr;
  // False both when there is no batch information and when the batch is off. The two lines after
  // it rely on this test to know that batch is not null.
  f.batchPresent = batch && batch->IsBatchOn();
  f.batchTextFields = f.batchPresent ? batch->GetTextFieldCount() : 0;
  f.batchComments = f.batchPresent ? batch->GetBatchCommentCount() : 0;
  const CGSignInfo* sign = blocks ? blocks->GetLastSignInfo() : nullptr;
  f.hasSignatureInfo = sign != nullptr;
  f.signatures = sign ? sign->GetSignatureCount() : 0;
  return f;
}

void SwitchOffMissingHeaderItems(const SHeaderFacts& f, uint8_t* items) {
  if (!f.hasLastFileInfo || f.recordMode == -1) items[kItemProcessType] = 0;
  // A count of -1 switches the item off; a count of 0 leaves it as it was.
  if (f.mathCount == -1) items[kItemMathCh] = 0;
  if (f.commCount == -1) items[kItemCommCh] = 0;
  if (f.extCount == -1) items[kItemExtCh] = 0;
  if (f.triggerTimeNegative) items[kItemTriggerTime] = 0;
  if (f.triggerNoMissing) items[kItemTriggerNo] = 0;
  if (!f.hasCalibratedChannel) items[kItemCalibratedCh] = 0;
  if (!f.hasFileBlocks || !f.firstHasStartedBy) items[kItemStartedBy] = 0;
  if (!f.hasFileBlocks || !f.lastHasStartedBy) items[kItemStoppedBy] = 0;
  if (!f.batchPresent) {
    items[kItemBatchNo] = 0;
    items[kItemLotNo] = 0;
    Clear(items, kItemComment1, kItemComment1 + 2);
    Clear(items, kItemTitle1, kItemTitle1 + 23);
  } else {
    // Keeps as many titles as the file has text fields and clears the rest: with 5 fields, items
    // 30 to 34 stay and 35 to 53 go. A negative count is taken as 0, so the clearing cannot start
    // below the first title.
    if (f.batchTextFields < 24) Clear(items, kItemTitle1 + (f.batchTextFields < 0 ? 0 : f.batchTextFields), kItemTitle1 + 23);
    if (f.batchComments < 3) Clear(items, kItemComment1 + (f.batchComments < 0 ? 0 : f.batchComments), kItemComment1 + 2);
  }
  if (!f.hasSignatureInfo) {
    Clear(items, kItemSignature1, kItemSignature1 + 2);
    Clear(items, kItemSignatureComment1, kItemSignatureComment1 + 2);
  } else if (f.signatures < 3) {
    // Signatures and their comments are cleared in step: one signature keeps items 54 and 57 and
    // clears 55, 56, 58 and 59.
    const int s = f.signatures < 0 ? 0 : f.signatures;
    Clear(items, kItemSignature1 + s, kItemSignature1 + 2);
    Clear(items, kItemSignatureComment1 + s, kItemSignatureComment1 + 2);
  }
}

}  // namespace ost

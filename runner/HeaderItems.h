// The page-header and file-header items that a data document cannot supply, switched off before
// a task prints or converts it. Indices are those of the 72 header flags of the print and
// conversion parameters.
#pragma once

#include <cstdint>

namespace ost {

class CGDataDoc;

inline constexpr int kItemProcessType = 1;
inline constexpr int kItemMathCh = 9;
inline constexpr int kItemCommCh = 10;
inline constexpr int kItemExtCh = 11;
inline constexpr int kItemTriggerTime = 17;
inline constexpr int kItemTriggerNo = 18;
inline constexpr int kItemStartedBy = 20;
inline constexpr int kItemStoppedBy = 21;
inline constexpr int kItemCalibratedCh = 23;
inline constexpr int kItemBatchNo = 25;
inline constexpr int kItemLotNo = 26;
inline constexpr int kItemComment1 = 27;  // to Comment3 at 29
inline constexpr int kItemTitle1 = 30;    // to Title24 at 53
inline constexpr int kItemSignature1 = 54;         // to Signature3 at 56
inline constexpr int kItemSignatureComment1 = 57;  // to the third at 59

// What the document offers for the header, as the switch-off table reads it.
struct SHeaderFacts {
  bool hasLastFileInfo = false;
  int recordMode = -1;
  int mathCount = -1;
  int commCount = -1;
  int extCount = -1;
  bool triggerTimeNegative = true;
  bool triggerNoMissing = true;
  bool hasCalibratedChannel = false;
  bool hasFileBlocks = false;
  bool firstHasStartedBy = false;
  bool lastHasStartedBy = false;
  bool batchPresent = false;  // batch on and the file has batch information
  int batchTextFields = 0;
  int batchComments = 0;
  bool hasSignatureInfo = false;
  int signatures = 0;
};

SHeaderFacts ReadHeaderFacts(const CGDataDoc& doc);

// Whether a channel of the document carries what the header item "Calibration Corrected Ch."
// shows: a calibration-correction value above 0.
bool HasSelectedItem(const CGDataDoc& doc);

// Clears in `items` (72 flags) each item the facts cannot fill.
void SwitchOffMissingHeaderItems(const SHeaderFacts& facts, uint8_t* items);

}  // namespace ost

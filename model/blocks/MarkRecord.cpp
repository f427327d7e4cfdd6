/*
 * Turns a message of a data file into a mark, reducing its two fractional time stamps to whole
 * milliseconds on the way.
 */
#include "model/blocks/MarkRecord.h"

#include <algorithm>

namespace ost {

int32_t MillisecondsOf(const SFATime& time) {
  if (time.denominator <= 0) return 0;
  // Multiplying before dividing keeps the fraction: 1/3 gives 333, while 5/4 gives 1250 and is cut
  // to 999.
  const int64_t ms = static_cast<int64_t>(time.numerator) * 1000 / time.denominator;
  return static_cast<int32_t>(std::clamp<int64_t>(ms, 0, 999));
}

SMarkRecord MarkFromMessage(const _SFAMessageInfoEx& message) {
  SMarkRecord m;
  m.sourceIndex = message.entryIndex;
  m.secondaryNumber = message.storedGroupNumber;
  m.messageNumber = message.messageNumber;
  m.seconds = message.scanTime.seconds;
  m.milliseconds = MillisecondsOf(message.scanTime);
  m.readerValue = message.entryValue;
  m.group = message.groupNumber;
  m.dataNumber = message.scanNumber;  // sign-extended
  for (int i = 0; i < kMarkUserUnits; ++i) m.user[i] = message.user[i];
  for (int i = 0; i < kMarkTextUnits; ++i) m.text[i] = message.text[i];
  // The last unit is overwritten so that a text filling the field still ends in zero.
  m.user[kMarkUserUnits - 1] = 0;
  m.text[kMarkTextUnits - 1] = 0;
  m.secondSeconds = message.writtenTime.seconds;
  m.secondMilliseconds = MillisecondsOf(message.writtenTime);
  m.messageKind = message.cause;
  return m;
}

}  // namespace ost

// The codes of the older recorder file library (KT, KTP, KTA and PL) turned into the common codes
// of the reader records. Each function is total: a code not listed gives the stated default.
#pragma once

#include <cstdint>

namespace ost {

// Library errors of the KTP, KTA and PL readers: 0->0, 2->1, 3->2, 4->3, 5->4, 6->5, 13->5,
// 7->6, 8->7, 9->8, 10->9, 11->10, 12->11, 14->18, 15->12, 16->13, 17->14, 18->21, 19->26; else -1.
int32_t MapKtFileError(int32_t code);
// KT library errors: 0->0, -9->4, -8->2, -7->3, -4->1, -2->7, -1->15; else -1.
int32_t MapKtError(int32_t code);

// Start/stop causes. KT, KTP, PL (also message causes): 0->2, 1->8, 2->3, 3->4, -1->1; else 0.
int32_t MapKtStartStopCause(int32_t cause);
// KTA: 0->1, 1->2, 2->3, 3->4, 4->5, 5->6; else 0.
int32_t MapKtaStartStopCause(int32_t cause);

// Start modes. KT/KTP/PL: 0->1, 1->3, 2->2, 3->4, 5->5. KTA: 1-4 unchanged. Else 0.
int32_t MapKtStartMode(int32_t mode);
int32_t MapKtaStartMode(int32_t mode);
// Stop modes. KT/KTP/PL: 0->1, 1->3, 2->2, 3->5, 4->6. KTA: 1-4 unchanged, 5->7. Else 0.
int32_t MapKtStopMode(int32_t mode);
int32_t MapKtaStopMode(int32_t mode);

// Channel storage type of the KT family: 0->2, 1->3, 2->1, 3->4, 4->5; else 0. The value width
// in bytes of a storage type: 1->1, 2->2, 3->4, 4->4, 5->8; else 0.
int32_t MapKtStorageType(int32_t type);
int32_t StorageTypeValueWidth(int32_t storageType);
// Channel kind of the KT family: 0, 1, 2 unchanged, else -1.
int32_t MapKtChannelKind(int32_t kind);
// Scale kind of the KT family: 0, 1, 3, 4, 5 unchanged; else -1.
int32_t MapKtScaleKind(int32_t kind);

// Alarm types. KTP and PL: 0-8 and 21-31 unchanged. KTA: 0-8 unchanged. Else -1.
int32_t MapPlAlarmType(int32_t type);
int32_t MapKtaAlarmType(int32_t type);
// Alarm number bits. KTP and PL: 0->1, 1->2, 2->4, 3->8, else 0. KTA: 1, 2, 4, 8, 15 unchanged,
// else -1.
int32_t MapPlAlarmBit(int32_t number);
int32_t MapKtaAlarmBit(int32_t bit);
// Alarm states of KTP: 0->0, 1, 2, 3->1; else -1.
int32_t MapKtpAlarmState(int32_t state);

// PL list A kind: 0, 1 and 21-30 unchanged; else -1.
int32_t MapPlListAKind(int32_t kind);

// An older library's family flag word in the common layout: the family byte kept when it is
// 0x01-0x10 (else 0), bits 16, 17, 18, 0 and 1 kept, bit 2 moved to bit 19, bits 3-10 moved
// down to bits 2-9.
uint32_t ConvertKtFamilyFlags(uint32_t flags);

}  // namespace ost

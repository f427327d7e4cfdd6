// The common records filled from the answers of the PL/KT-P data image (KtDataImage.h), for the
// PL adapter, which reads the image of a PL file, and the KT-P adapter, which reads the one its
// sectioned file carries. Each function fills the fields the two adapters fill alike into a
// record the caller has cleared; what differs between them the caller sets afterwards.
#pragma once

#include <cstdint>

#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/older/KtFamilyFileAccess.h"
#include "fileaccess/older/lib/KtDataImage.h"

namespace ost {

// Model name, file message, scans and interval, tag flag, display kind, damage state, trigger
// scan and time, file period; the security value and the signature flag -1.
void FillImageDeviceInfo(const SKtDataFileInfo& summary, _SFADeviceInfo* info);
// Family code (ConvertKtFamilyFlags), serial number from the summary, time-correction flag,
// link flag -1, first and last scan with their times, start and stop modes.
void FillImageFileHeader(const SKtDataFileInfo& summary, const SKtFileHeader& header, _SFAFileHeader* out);
void FillImageStartStopCause(const SKtBatchInfo& batch, _SFAStartStopCause* cause);
// Present when the batch flag is set; lot number 0 and no digits without one, else 4 digits.
void FillImageBatchInfo(const SKtBatchInfo& batch, _SFABatchInfo* info);
// A comment whose time was never set gets seconds -1.
void FillImageBatchComment(const SKtBatchComment& comment, _SFABatchComment* out);
// Every field but the scan time and the stored group number (FillKtMessage). The image's
// 0-based message number is what its record format names the message's group.
void FillImageMessage(const SKtMessage& message, int32_t index, _SFAMessageInfo* out);
// Kind and storage type by the channel's width (0 and 16-bit, or 1 and 32-bit), name, the tag as
// comment, unit, decimals, scale kind, span, colour and exponents; the two fields after them
// (reserved and input correction) are the caller's.
void FillImageChannelInfo(const SKtChannelInfo& channel, _SFAChannelInfo* info);
SKtGroupChannelValues ImageGroupChannelValues(const SKtGroupChannel& channel);

// The three events of an alarm record.
enum class KtAlarmEvent { occurrence, acknowledge, release };
// Index, time, channel, state (1 on, 3 acknowledged, 2 off), alarm bit and type, scan number of
// the event; the acknowledge flag is the caller's.
void FillImageAlarm(const SKtAlarmRecord& alarm, int32_t record, KtAlarmEvent event, _SFAAlarmInfo* out);

}  // namespace ost

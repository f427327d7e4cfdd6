// The NKT block id table: each known id (bit 0 clear) and the class made for it, in the order
// the factory searches. Ids not listed are read as placeholders.
#include <iterator>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/nkt/NktBackfillBlock.h"
#include "fileaccess/blocks/nkt/NktChannelBlocks.h"
#include "fileaccess/blocks/nkt/NktControlBlocks.h"
#include "fileaccess/blocks/nkt/NktControlSumBlocks.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nkt/NktEventBlocks.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/blocks/nkt/NktGroupBlocks.h"
#include "fileaccess/blocks/nkt/NktInputCorrection.h"
#include "fileaccess/blocks/nkt/NktLogBlocks.h"
#include "fileaccess/blocks/nkt/NktLoginBlocks.h"
#include "fileaccess/blocks/nkt/NktSigninBlocks.h"
#include "fileaccess/blocks/nkt/NktUnitBlocks.h"
#include "fileaccess/blocks/nkt/NktZepBlocks.h"

namespace ost {
namespace {

// Rows are added as the block classes exist.
const SBlockClassRow kNktRows[] = {
    {0x01000100, &CreateBlockOf<CNKTCommonFileFmtBlock>},
    {0x01000200, &CreateBlockOf<CNKTFileInfoBlock>},
    {0x01000300, &CreateBlockOf<CNKTTimeZoneInfoBlock>},
    {0x02000100, &CreateBlockOf<CNKTStartStopInfoBlock>},
    {0x02001100, &CreateBlockOf<CNKTAlarmBlock>},
    {0x02001200, &CreateBlockOf<CNKTAlarmInfoBlock>},
    {0x02001300, &CreateBlockOf<CNKTAlarmDataBlock>},
    {0x02002100, &CreateBlockOf<CNKTMarksBlock>},
    {0x02002200, &CreateBlockOf<CNKTMarkInfoBlock>},
    {0x02002300, &CreateBlockOf<CNKTMessageBlock>},
    {0x02002400, &CreateBlockOf<CNKTImageBlock>},
    {0x02003100, &CreateBlockOf<CNKTBatchInfoBlock>},
    {0x02004100, &CreateBlockOf<CNKTDispInfoBlock>},
    {0x02004200, &CreateBlockOf<CNKTCommonDispBlock>},
    {0x02005100, &CreateBlockOf<CNKTGroupsBlock>},
    {0x02005200, &CreateBlockOf<CNKTGroupBlock>},
    {0x02005300, &CreateBlockOf<CNKTGroupInfoBlock>},
    {0x02005400, &CreateBlockOf<CNKTGroupChannelBlock>},
    {0x02006100, &CreateBlockOf<CNKTChannelsBlock>},
    {0x02006200, &CreateBlockOf<CNKTChannelBlock>},
    {0x02006300, &CreateBlockOf<CNKTChannelInfoBlock>},
    {0x02006400, &CreateBlockOf<CNKTChannelDispInfoBlock>},
    {0x02007100, &CreateBlockOf<CNKTDataBlock>},
    {0x02007200, &CreateBlockOf<CNKTTimeChangeBlock>},
    {0x02007300, &CreateBlockOf<CNKTTimeChangeInfoBlock>},
    {0x02007400, &CreateBlockOf<CNKTTimeChangeDataBlock>},
    {0x02007500, &CreateBlockOf<CNKTDataInfoBlock>},
    {0x02007600, &CreateBlockOf<CNKTDataScanInfoBlock>},
    {0x02007700, &CreateBlockOf<CNKTSampleDataBlock>},
    {0x02008100, &CreateBlockOf<CNKTMessageBlock>},
    {0x02008200, &CreateBlockOf<CNKTImageBlock>},
    {0x01000400, &CreateBlockOf<CNKTFileAttributeBlock>},
    {0x02000200, &CreateBlockOf<CNKTEncryptionInfoBlock>},
    {0x0200E000, &CreateBlockOf<CNKTSettingInfoBlock>},
    {0x0200C000, &CreateBlockOf<CNKTUserInfoBlock>},
    {0x02009100, &CreateBlockOf<CNKTStartStopLogBlock>},
    {0x02009200, &CreateBlockOf<CNKTStartStopLogInfoBlock>},
    {0x02009300, &CreateBlockOf<CNKTStartStopLogDataBlock>},
    {0x0200A000, &CreateBlockOf<CNKTSignInfoBlock>},
    {0x0200B000, &CreateBlockOf<CNKTSysArchitectureBlock>},
    {0x0200B100, &CreateBlockOf<CNKTSysUnitsBlock>},
    {0x0200B200, &CreateBlockOf<CNKTUnitBlock>},
    {0x0200B300, &CreateBlockOf<CNKTModuleBlock>},
    {0x0200D000, &CreateBlockOf<CNKTLoginManagementBlock>},
    {0x0200D100, &CreateBlockOf<CNKTLoginBaseInfoBlock>},
    {0x0200D200, &CreateBlockOf<CNKTPasswordCertificationBlock>},
    {0x0200D300, &CreateBlockOf<CNKTPasswordServerInfoBlock>},
    {0x0200A100, &CreateBlockOf<CNKTSignatureBlock>},
    {0x0200F000, &CreateBlockOf<CNKTInputCorrectionBlock>},
    {0x0200F100, &CreateBlockOf<CNKTIOChInputCorrectionBlock>},
    {0x02010100, &CreateBlockOf<CNKTCtrlBlock>},
    {0x02010200, &CreateBlockOf<CNKTCtrlMgrBlock>},
    {0x02010300, &CreateBlockOf<CNKTCtrlInfoBlock>},
    {0x02010400, &CreateBlockOf<CNKTProgPatternBlock>},
    {0x02010500, &CreateBlockOf<CNKTProgPatternDataBlock>},
    {0x02011100, &CreateBlockOf<CNKTCtrlActSumBlock>},
    {0x02011200, &CreateBlockOf<CNKTCtrlActSumInfoBlock>},
    {0x02011300, &CreateBlockOf<CNKTCtrlActSumDataBlock>},
    {0x02012100, &CreateBlockOf<CNKTCtrlAlarmSumBlock>},
    {0x02012200, &CreateBlockOf<CNKTCtrlAlarmSumInfoBlock>},
    {0x02012300, &CreateBlockOf<CNKTCtrlAlarmSumDataBlock>},
    {0x02013200, &CreateBlockOf<CNKTZEPSystemConfigBlock>},
    {0x02013100, &CreateBlockOf<CNKTZEPSystemInfoBlock>},
    {0x02015100, &CreateBlockOf<CNKTRebootInfoBlock>},
    {0x03001000, &CreateBlockOf<CNKTBackfillInfoBlock>},
    {0x0200D400, &CreateBlockOf<CNKTCrossRealmBlock>},
    {0x0200D500, &CreateBlockOf<CNKTCrossRealmBaseInfoBlock>},
    {0x0200D600, &CreateBlockOf<CNKTCrossRealmServerInfoBlock>},
    {0, nullptr},
};

}  // namespace

std::span<const SBlockClassRow> NktBlockTable() {
  // The sentinel row above keeps the array non-empty; it is not part of the table.
  return std::span<const SBlockClassRow>(kNktRows, std::size(kNktRows) - 1);
}

}  // namespace ost

#include "fileaccess/blocks/NlBlockFactory.h"

#include "fileaccess/blocks/NlChannelBlocks.h"
#include "fileaccess/blocks/NlFileBlocks.h"
#include "fileaccess/blocks/NlGroupBlocks.h"

namespace ost {
namespace {

const SBlockClassRow kNlRows[] = {
    {kNlFileLinkInfoBlockId, &CreateBlockOf<CNLFileLinkInfoBlock>},
    {kNlFileCommentBlockId, &CreateBlockOf<CNLFileCommentBlock>},
    {kNlChannelDispInfoBlockId, &CreateBlockOf<CNLChannelDispInfoBlock>},
    {kNlChannelsBlockId, &CreateBlockOf<CNLChannelsBlock>},
    {kNlChannelBlockId, &CreateBlockOf<CNLChannelBlock>},
    {kNlGroupChannelBlockId, &CreateBlockOf<CNLGroupChannelBlock>},
    {kNlGroupsBlockId, &CreateBlockOf<CNLGroupsBlock>},
    {kNlGroupBlockId, &CreateBlockOf<CNLGroupBlock>},
    {kNlMarksBlockId, &CreateBlockOf<CNLMarksBlock>},
    {kNlMessageBlockId, &CreateBlockOf<CNLMessageBlock>},
    {kNlChannelInfoBlockId, &CreateBlockOf<CNLChannelInfoBlock>},
    {kNlGroupInfoBlockId, &CreateBlockOf<CNLGroupInfoBlock>},
    {kNlBatchInfoBlockId, &CreateBlockOf<CNLBatchInfoBlock>},
};

}  // namespace

std::span<const SBlockClassRow> NlBlockTable() { return kNlRows; }

CNLBlockFactory& GetNlBlockFactory() {
  static CNLBlockFactory factory;
  return factory;
}

}  // namespace ost

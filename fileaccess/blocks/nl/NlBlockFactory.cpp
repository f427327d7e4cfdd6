/*
 * Pairs NL block ids with functions that create their classes, and builds the one NL factory on
 * that table. An id without a row goes on to the NKT factory.
 */
#include "fileaccess/blocks/nl/NlBlockFactory.h"

#include "fileaccess/blocks/nl/NlChannelBlocks.h"
#include "fileaccess/blocks/nl/NlFileBlocks.h"
#include "fileaccess/blocks/nl/NlGroupBlocks.h"

namespace ost {
namespace {

// An id that NKT also has must keep its row here, or its block would be made as the NKT class.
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
  // A function-local static is built once, even when several threads make the first call together.
  static CNLBlockFactory factory;
  return factory;
}

}  // namespace ost

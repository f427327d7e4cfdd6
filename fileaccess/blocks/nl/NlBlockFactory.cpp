#include "fileaccess/blocks/nl/NlBlockFactory.h"

#include "fileaccess/blocks/nl/NlChannelBlocks.h"
#include "fileaccess/blocks/nl/NlFileBlocks.h"
#include "fileaccess/blocks/nl/NlGroupBlocks.h"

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

constexpr uint32_t kNlHeldIds[] = {kNlChannelsBlockId, kNlGroupsBlockId, kNlMarksBlockId};
constexpr uint32_t kNlPlainIds[] = {
    kNlChannelsBlockId, kNlChannelBlockId,   kNlChannelInfoBlockId,  kNlChannelDispInfoBlockId, kNlGroupsBlockId,
    kNlGroupBlockId,    kNlGroupInfoBlockId, kNlGroupChannelBlockId, kNlMarksBlockId,           kNlMessageBlockId,
};

}  // namespace

std::span<const SBlockClassRow> NlBlockTable() { return kNlRows; }

std::span<const uint32_t> NlHeldBlockIds() { return kNlHeldIds; }

std::span<const uint32_t> NlPlainBlockIds() { return kNlPlainIds; }

CNLBlockFactory& GetNlBlockFactory() {
  static CNLBlockFactory factory;
  return factory;
}

}  // namespace ost

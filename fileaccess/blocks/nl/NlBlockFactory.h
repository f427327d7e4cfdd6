// The block factory of NL files: thirteen ids have NL classes (eight of them are also NKT ids,
// whose NL bodies differ); every other id is made by the NKT factory, which also makes the
// placeholders of unknown ids. The factory holds no state, so one instance serves every thread.
#pragma once

#include <cstdint>
#include <span>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/nl/NlChannelBlocks.h"
#include "fileaccess/blocks/nl/NlFileBlocks.h"
#include "fileaccess/blocks/nl/NlGroupBlocks.h"

namespace ost {

// The NL block id table, in search order.
std::span<const SBlockClassRow> NlBlockTable();

class CNLBlockFactory final : public CTableBlockFactory {
 public:
  CNLBlockFactory() : CTableBlockFactory(NlBlockTable(), &GetNktBlockFactory()) {}
};

// The program's NL block factory, made on first use.
CNLBlockFactory& GetNlBlockFactory();

// The compounds an information read holds until a query finds them (CHeldCompoundBlock): the
// channels, the groups and the marks. And the ids of their trees whose NL classes read and
// decode as the plain single and compound blocks do, the most frequent children first (the list
// is searched for every child).
inline constexpr uint32_t kNlHeldBlockIds[] = {kNlChannelsBlockId, kNlGroupsBlockId, kNlMarksBlockId};
inline constexpr uint32_t kNlPlainBlockIds[] = {
    kNlChannelInfoBlockId, kNlChannelDispInfoBlockId, kNlChannelBlockId,  kNlMessageBlockId, kNlGroupChannelBlockId,
    kNlGroupInfoBlockId,   kNlGroupBlockId,           kNlChannelsBlockId, kNlGroupsBlockId,  kNlMarksBlockId,
};

}  // namespace ost

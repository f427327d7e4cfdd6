#include "model/document/DualSourceAdapter.h"

#include <algorithm>

#include "model/blocks/FileBlock.h"
#include "model/blocks/FileBlockManager.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"

namespace ost {

namespace {

// The position of the last separator of either kind, -1 without one.
int LastSeparator(const CString& path) { return std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\')); }

}  // namespace

CString CDataDocDualSource::GetFolder() const {
  const CGFileBlockManager* blocks = doc_.GetFileBlockManager();
  for (int i = 0; blocks && i < blocks->GetBlockCount(); ++i) {
    const CGFileBlock* block = blocks->GetBlock(i);
    if (!block || block->IsPlaceholder()) continue;
    const CString& path = block->GetPath();
    const int slash = LastSeparator(path);
    return slash >= 0 ? path.Left(slash) : CString();
  }
  return CString();
}

std::vector<CString> CDataDocDualSource::GetFileNames() const {
  std::vector<CString> names;
  const CGFileBlockManager* blocks = doc_.GetFileBlockManager();
  for (int i = 0; blocks && i < blocks->GetBlockCount(); ++i) {
    const CGFileBlock* block = blocks->GetBlock(i);
    if (!block || block->IsPlaceholder()) continue;
    const CString& path = block->GetPath();
    names.push_back(path.Mid(LastSeparator(path) + 1));
  }
  return names;
}

bool CDataDocDualSource::IsDisplayData() const { return doc_.IsDisplayData() != 0; }

bool CDataDocDualSource::GetGroupInfo(int group, CString& name, bool& hasChannels) const {
  const CGGroupDataManager* groups = doc_.GetGroupDataManager();
  const CGZRGroupData* data = groups && group >= 0 && group < kDisplayGroups ? groups->GetGroup(group) : nullptr;
  if (!data) return false;
  name = data->GetName();
  hasChannels = data->HasChannels();
  return true;
}

int CDataDocDualSource::GetCurrentGroupIndex() const {
  const CGGroupDataManager* groups = doc_.GetGroupDataManager();
  return groups ? groups->GetCurrentGroupIndex() : -1;
}

}  // namespace ost

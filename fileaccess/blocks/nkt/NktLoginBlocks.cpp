#include "fileaccess/blocks/nkt/NktLoginBlocks.h"

#include <algorithm>

namespace ost {
namespace {

constexpr SNktField kWordAt0[] = {{0, ENktField::k32}};
constexpr SNktField kWordAt4[] = {{4, ENktField::k32}};

// The children of one id in the order the compounds list them: ascending order key, and of
// equal keys the later child first (the order of taking, each time, the last child with the
// smallest key from what is left).
template <class T>
std::vector<const T*> ListByOrderKey(const CCompoundBlock& parent, uint32_t id) {
  std::vector<const T*> list;
  for (auto it = parent.Children().rbegin(); it != parent.Children().rend(); ++it)
    if ((*it)->GetId() == id)
      if (const T* child = BlockAs<T>(it->get())) list.push_back(child);
  std::stable_sort(list.begin(), list.end(),
                   [](const T* a, const T* b) { return a->GetOrderKey() < b->GetOrderKey(); });
  return list;
}

}  // namespace

std::span<const SNktField> CNKTPasswordCertificationBlock::FixedFields() const { return kWordAt0; }
std::span<const SNktField> CNKTPasswordServerInfoBlock::FixedFields() const { return kWordAt0; }
std::span<const SNktField> CNKTCrossRealmServerInfoBlock::FixedFields() const { return kWordAt4; }

// ---------------------------------------------------------------------------------------------
// Login management

int CNKTLoginManagementBlock::Decode(const uint8_t* key, int keyLength) {
  servers_.clear();
  const int r = CCompoundBlock::Decode(key, keyLength);
  if (r != kBlockOk) return r;
  servers_ = ListByOrderKey<CNKTPasswordServerInfoBlock>(*this, kNktPasswordServerInfoId);
  return kBlockOk;
}

int CNKTLoginManagementBlock::IsLoginServerOn(int& on) const {
  on = 0;
  const auto* base = Child<CNKTLoginBaseInfoBlock>(kNktLoginBaseInfoId);
  if (!base) return kBlockBadArgument;
  on = base->GetLoginServerOn() != 0 ? 1 : 0;
  return kBlockOk;
}

int CNKTLoginManagementBlock::GetLoginSetting(int& setting) const {
  setting = 0;
  const auto* base = Child<CNKTLoginBaseInfoBlock>(kNktLoginBaseInfoId);
  if (!base) return kBlockBadArgument;
  setting = base->GetLoginSetting();
  return kBlockOk;
}

int CNKTLoginManagementBlock::GetLoginText(std::string_view& text) const {
  text = {};
  const auto* cert = Child<CNKTPasswordCertificationBlock>(kNktPasswordCertificationId);
  if (!cert) return kBlockBadArgument;
  return cert->GetText2(text);
}

int CNKTLoginManagementBlock::GetLoginServerTexts(std::string_view& text1, std::string_view& text3) const {
  text1 = text3 = {};
  const auto* cert = Child<CNKTPasswordCertificationBlock>(kNktPasswordCertificationId);
  if (!cert) return kBlockBadArgument;
  cert->GetText1(text1);
  return cert->GetText3(text3);
}

int CNKTLoginManagementBlock::GetLoginOption(int& option) const {
  option = 0;
  const auto* cert = Child<CNKTPasswordCertificationBlock>(kNktPasswordCertificationId);
  if (!cert) return kBlockIndex;
  option = static_cast<int>(cert->GetLoginOption());
  return kBlockOk;
}

int CNKTLoginManagementBlock::GetPasswordServer(int index, std::string_view& text, int& value) const {
  text = {};
  value = 0;
  if (index < 0 || static_cast<size_t>(index) >= servers_.size()) return kBlockIndex;
  const CNKTPasswordServerInfoBlock* server = servers_[static_cast<size_t>(index)];
  server->GetServerText(text);
  value = static_cast<int>(server->GetServerValue());
  return kBlockOk;
}

// ---------------------------------------------------------------------------------------------
// Cross realm

int CNKTCrossRealmBlock::Decode(const uint8_t* key, int keyLength) {
  entries_.clear();
  const int r = CCompoundBlock::Decode(key, keyLength);
  if (r != kBlockOk) return r;
  entries_ = ListByOrderKey<CNKTCrossRealmServerInfoBlock>(*this, kNktCrossRealmServerInfoId);
  return kBlockOk;
}

int CNKTCrossRealmBlock::IsCrossRealmOn(int& on) const {
  on = 0;
  const auto* base = Child<CNKTCrossRealmBaseInfoBlock>(kNktCrossRealmBaseInfoId);
  if (!base) return kBlockBadArgument;
  on = base->GetCrossRealmOn() != 0 ? 1 : 0;
  return kBlockOk;
}

int CNKTCrossRealmBlock::GetCrossRealm(int index, std::string_view& text1, std::string_view& text2, int& value) const {
  text1 = text2 = {};
  value = 0;
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return kBlockIndex;
  const CNKTCrossRealmServerInfoBlock* entry = entries_[static_cast<size_t>(index)];
  entry->GetText1(text1);
  entry->GetText2(text2);
  value = static_cast<int>(entry->GetEntryValue());
  return kBlockOk;
}

}  // namespace ost

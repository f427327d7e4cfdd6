#include "dialogs/HeaderSelectDlg.h"

#include <algorithm>
#include <array>

#include "foundation/lang/LangStrings.h"
#include "model/blocks/BatchInfo.h"
#include "model/blocks/FileBlock.h"
#include "model/blocks/FileInfo.h"
#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "ui/dialog/DialogTemplate.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {
namespace {

constexpr unsigned kCaptionText = 10203;
constexpr unsigned kCommentText = 2304, kTitleText = 2306, kSignatureText = 2352;
constexpr int kInnerIdOffset = 100;  // a group's inner group: its id + 100

struct SGroupDef {
  int id;
  unsigned caption;
};
constexpr SGroupDef kGroups[] = {
    {kHeaderBasicGroupId, 2201},   {kHeaderBatchGroupId, 2301},   {kHeaderBatchTextGroupId, 2305},
    {kHeaderSignatureGroupId, 2351}, {kHeaderCommentGroupId, 2361},
};

// The Basic Info. items in their order (control id, string id).
constexpr std::pair<int, unsigned> kBasicItems[] = {
    {1031, 2540}, {1032, 2203}, {1033, 2204}, {1034, 2205}, {1035, 2206}, {1036, 2207}, {1037, 2208}, {1038, 2209},
    {1039, 2210}, {1041, 2221}, {1040, 2223}, {1042, 2222}, {1043, 2224}, {1044, 2225}, {1045, 2226}, {1046, 2227},
    {1047, 2228}, {1048, 2229}, {1049, 2230}, {1050, 2241}, {1051, 2242}, {1052, 2243}, {1053, 2244},
};

CString Numbered(unsigned textId, int number) {
  CString text;
  text.Format(u"%s%d", LoadLangString(textId).c_str(), number);
  return text;
}

void EndWith(CGPrimitive* element, int, void* data) {
  const int id = *static_cast<int*>(data);
  auto* dialog = dynamic_cast<CZRHeaderSelectDlg*>(CDialog::FromHandle(element->GetHostWindow()));
  if (!dialog) return;
  if (id == kHeaderOkId)
    dialog->PressOk();
  else
    dialog->EndDialog(IDCANCEL);
}

CHeaderSelectPort& Port() {
  static CHeaderSelectPort port;
  return port;
}

int Scaled(int normal) { return CGFontSizeType::IsLarge() ? normal * 2 : normal; }

}  // namespace

int HeaderItemByte(int id) {
  if (id >= 1031 && id <= 1053) return id - 1030;
  if (id >= 1055 && id <= 1059) return id - 1055 + 25;
  if (id >= 1060 && id <= 1083) return id - 1060 + 30;
  if (id >= 1085 && id <= 1090) return id - 1085 + 54;
  if (id >= 1091 && id <= 1098) return id - 1091 + 60;
  return -1;
}

CGZRHeaderSelectRoot::CGZRHeaderSelectRoot(CGCore* parent, CGDataDoc* doc)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1), doc_(doc), fontSize_(CGGetBaseFontSize()) {}

int CGZRHeaderSelectRoot::SetFontSize(int size) {
  fontSize_ = size;
  return CGSkRoot::SetFontSize(size);
}

CGPrimitive* CGZRHeaderSelectRoot::Control(int id) const {
  return CGCast<CGPrimitive>(const_cast<CGZRHeaderSelectRoot*>(this)->FindById(id));
}

bool CGZRHeaderSelectRoot::IsItemShown(int id) const {
  const CGPrimitive* item = Control(id);
  for (const CGCore* node = item; node && node != this; node = node->GetParent())
    if (auto* p = CGCast<CGPrimitive>(const_cast<CGCore*>(node)); p && !(p->GetState() & CG_STATE_VISIBLE))
      return false;
  return item != nullptr;
}

void CGZRHeaderSelectRoot::Build() {
  if (Control(kHeaderBasicGroupId) || !doc_) return;
  const int font = CGGetBaseFontSize();
  std::array<CGCore*, 5> inner{};
  for (size_t g = 0; g < std::size(kGroups); ++g) {
    auto* box = new CGSkGroupBox(this, kGroups[g].id, CG_STATE_ACTIVE, 0, 0, 612, 40, 1, CG_INHERIT_COLOR, font,
                                 kGroups[g].caption);
    inner[g] = new CGSkGroup(box, kGroups[g].id + kInnerIdOffset, CG_STATE_ACTIVE, 0, 0, 612, 20);
  }
  const auto item = [&](int group, int id, const CString& text) {
    return new CGSkTogIconButton(inner[group], id, CG_STATE_ACTIVE, 0, 0, 200, 20, 0, 0x02000000, font, text.c_str(),
                                 0, 0, 0, 0, 0);
  };
  for (auto [id, text] : kBasicItems) item(0, id, LoadLangString(text));
  item(1, 1055, LoadLangString(2302));
  item(1, 1056, LoadLangString(2303));
  for (int i = 0; i < 3; ++i) item(1, 1057 + i, Numbered(kCommentText, i + 1));
  for (int i = 0; i < 24; ++i) item(2, 1060 + i, Numbered(kTitleText, i + 1));
  for (int i = 0; i < 3; ++i) item(3, 1085 + i, Numbered(kSignatureText, i + 1));
  for (int i = 0; i < 3; ++i) item(3, 1088 + i, Numbered(kCommentText, i + 1));
  for (int i = 0; i < 8; ++i) item(4, 1091 + i, Numbered(kCommentText, i + 1));
  static const int kOk = kHeaderOkId, kCancel = kHeaderCancelId;
  new CGSkPushButton(this, kHeaderOkId, CG_STATE_ACTIVE, 0, 0, 100, 20, font, 2802u);
  Control(kHeaderOkId)->AddEventHandler(CG_EVENT_CLICKED, &EndWith, sizeof kOk, &kOk);
  new CGSkPushButton(this, kHeaderCancelId, CG_STATE_ACTIVE, 0, 0, 100, 20, font, 2803u);
  Control(kHeaderCancelId)->AddEventHandler(CG_EVENT_CLICKED, &EndWith, sizeof kCancel, &kCancel);

  // What the last file can fill.
  const auto show = [&](int id, bool shown) {
    if (CGPrimitive* e = Control(id)) e->SetState(shown ? CG_STATE_ACTIVE : 0);
  };
  const CGFileBlockManager* blocks = doc_->GetFileBlockManager();
  const int count = blocks ? blocks->GetBlockCount() : 0;
  const CGFileBlock* last = count > 0 ? blocks->GetBlock(count - 1) : nullptr;
  const CGBasicFileInfo* basic = last ? last->GetBasicFileInfo() : nullptr;
  show(1031, basic && basic->GetRecordMode() != -1);
  const std::array<int32_t, 6>& kinds = doc_->GetChannelCounts();
  show(1039, kinds[1] != -1);
  show(1040, kinds[2] != -1);
  show(1041, kinds[3] != -1);
  show(1042, kinds[4] != -1 && kinds[5] != -1);
  const SFATime trigger = basic ? basic->GetTriggerTime() : SFATime{-1, -1, 1000};
  show(1047, trigger.seconds >= 0 && trigger.numerator >= 0);
  show(1048, basic && basic->GetTriggerScan() != -1);
  show(1052, basic && basic->GetExistFlag() != -1);
  bool corrected = false;
  if (CGChannelManager* channels = doc_->GetChannelManager())
    for (int i = 0; i < channels->GetChannelCount() && !corrected; ++i)
      if (const auto* setting = channels->GetChannelSetting(i)) corrected = setting->GetCalibrationValue() != -1;
  show(1053, corrected);
  const bool started = basic && basic->GetStartedByKind() != 0;
  show(1050, started);
  show(1051, started);

  const CGBatchInfo* batch = last ? last->GetBatchInfo() : nullptr;
  const bool batchOn = batch && batch->IsBatchOn();
  show(kHeaderBatchGroupId, batchOn);
  show(kHeaderBatchTextGroupId, batchOn);
  if (batch) {
    const int fields = std::clamp(batch->GetTextFieldCount(), 0, 24);
    for (int i = 0; i < 24; ++i) show(1060 + i, i < fields);
  }

  const CGSignInfo* sign = last ? last->GetSignInfo() : nullptr;
  show(kHeaderSignatureGroupId, sign != nullptr);
  if (sign) {
    for (int i = 0; i < std::min(sign->GetSignatureCount(), 3); ++i) {
      _SFASignatureInfo record{};
      if (!sign->GetSignature(i, record) || record.levelNamed != 1 || record.levelName[0] == 0) continue;
      const CString title(record.levelName, static_cast<int>(WideLength(record.levelName, 24)));
      Control(1085 + i)->SetText(title);
      Control(1088 + i)->SetText(title + u" " + LoadLangString(kCommentText));
    }
  }

  const CGFileComment* comments = last ? last->GetFileComment() : nullptr;
  show(kHeaderCommentGroupId, comments && comments->IsLoaded());
  if (comments && comments->IsLoaded())
    for (int i = 0; i < std::min(comments->GetCommentCount(), 8); ++i) {
      const char16_t* title = comments->GetCommentTitle(i);
      if (title && *title) Control(1091 + i)->SetText(CString(title, static_cast<int>(WideLength(title, 24))));
    }

  // The document's flags on every shown item.
  uint8_t flags[kHeaderFlagCount] = {};
  doc_->GetHeaderItems(flags);
  for (int id = 1031; id <= 1098; ++id)
    if (HeaderItemByte(id) >= 0 && IsItemShown(id)) Control(id)->SetValue(flags[HeaderItemByte(id)] ? 1 : 0);
}

void CGZRHeaderSelectRoot::Layout() {
  const int s = Scaled(6);
  const int base = CGGetBaseFontSize();
  int y = s;
  for (const SGroupDef& g : kGroups) {
    CGPrimitive* box = Control(g.id);
    CGPrimitive* inner = Control(g.id + kInnerIdOffset);
    if (!box || !inner || !(box->GetState() & CG_STATE_VISIBLE)) continue;
    int shown = 0;
    int x = 0, row = 0;
    for (CGCore* c = inner->GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* item = CGCast<CGPrimitive>(c);
      if (!item || !(item->GetState() & CG_STATE_VISIBLE)) continue;
      if (x > Scaled(600)) {
        x = 0;
        ++row;
      }
      item->SetPosSize(x, Scaled(3) + row * Scaled(23), Scaled(200), Scaled(20));
      x += Scaled(203);
      ++shown;
    }
    const int rows = (shown + 2) / 3;
    const int height = base + Scaled(3) * (rows + 1) + Scaled(20) * rows;
    box->SetPosSize(s, y, Scaled(612), height);
    inner->SetPosSize(0, base, Scaled(612), height - base);
    y += height + s;
  }
  y += Scaled(3);
  const bool large = CGFontSizeType::IsLarge();
  const SIZE button = large ? SIZE{400, 40} : SIZE{100, 20};
  if (CGPrimitive* ok = Control(kHeaderOkId)) ok->SetPosSize(Scaled(306) - button.cx, y, button.cx, button.cy);
  if (CGPrimitive* cancel = Control(kHeaderCancelId)) cancel->SetPosSize(Scaled(318), y, button.cx, button.cy);
  client_ = SIZE{Scaled(624), y + Scaled(29)};
  CGSkRoot::Layout();
}

void CGZRHeaderSelectRoot::StoreItems() {
  if (!doc_) return;
  uint8_t flags[kHeaderFlagCount] = {};
  for (int id = 1031; id <= 1098; ++id) {
    const int byte = HeaderItemByte(id);
    if (byte < 0 || !IsItemShown(id)) continue;
    CGPrimitive* item = Control(id);
    if ((item->GetState() & CG_STATE_ACTIVE) != CG_STATE_ACTIVE) continue;
    int on = 0;
    item->GetValue(&on);
    flags[byte] = on ? 1 : 0;
  }
  doc_->SetHeaderItems(flags);
  doc_->SetModifiedFlag(true);
}

CZRHeaderSelectDlg::CZRHeaderSelectDlg(CGDataDoc& doc)
    : CDialog(DLG_HEADER_SELECT, nullptr), root_(new CGZRHeaderSelectRoot(CGRootMaster::GetInstance(), &doc)) {}

CZRHeaderSelectDlg::~CZRHeaderSelectDlg() { delete root_; }

bool CZRHeaderSelectDlg::OnInitDialog() {
  AttachRoot(root_);
  // The toggles take the font of the size mode as they are made.
  CGSetBaseFontSize(ApplyBaseFontSize(nullptr));
  root_->Build();
  ApplyBaseFontSize(root_);
  root_->Layout();
  SetCaption(kCaptionText);
  ApplyUiFont();
  const SIZE client = root_->GetClientSize();
  SetClientSize(client.cx, client.cy);
  root_->SetPosSize(0, 0, client.cx, client.cy);
  return true;
}

void CZRHeaderSelectDlg::OnOK() {
  root_->StoreItems();
  EndDialog(IDOK);
}

int CHeaderSelectPort::Run(HWND, CGDataDoc& doc) {
  CZRHeaderSelectDlg dialog(doc);
  return dialog.DoModal();
}

void InstallHeaderSelectDialog() { SetHeaderSelectDialog(&Port()); }

}  // namespace ost

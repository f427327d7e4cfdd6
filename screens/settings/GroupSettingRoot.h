// The root of the Display Group Setting screen: one tab page per display group and, on the page
// of the shown group, the group editor (the group's name above the 50-row display setting), with
// OK, Cancel, Scale Calc, Copy and Paste under the pages. The opening's edits (names, places,
// the channel table) live in a CGGroupSettingEdits the dialog holds; the root swaps a group's
// records in and out of the sheet as the pages change, and keeps its copy buffer between
// openings (it is parked in the root master's stock). The dialog shell ends the modal loop
// through the end function it installs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "screens/settings/GroupSettingEdits.h"
#include "screens/settings/ScaleCalculation.h"
#include "screens/settings/ZRDisplaySetting.h"
#include "ui/skin/LangRoot.h"

namespace ost {

class CGPageController;
class CGKtDefaultChSetting;

// Element ids of the screen.
inline constexpr int kGroupNameLabelId = 2850;
inline constexpr int kGroupNameFieldId = 1040;
inline constexpr int kGroupEditorId = 2851;
inline constexpr int kGroupOkId = 2852;
inline constexpr int kGroupCancelId = 2853;
inline constexpr int kGroupCopyId = 2854;
inline constexpr int kGroupPasteId = 2855;
inline constexpr int kGroupScaleCalcId = 2856;
// Sent to the open roots when the UI language is switched.
inline constexpr int kLanguageSwitchedNotification = 295;

class CGGroupSettingRoot : public CGMLLangRoot {
  CG_CLASS(CGGroupSettingRoot, CGMLLangRoot)

 public:
  // Results the end function gets.
  static constexpr int kEndOk = 1;
  static constexpr int kEndCancel = 2;
  using EndFunction = void (*)(void* context, int result);
  // The channel choice of a click on a channel cell: the placeable channels' indices and labels
  // in the name mode, the current index; answers the chosen index (-1 none) and whether the
  // user confirmed. Installed by the shell (the channel selection dialog).
  using ChannelChooser = int (*)(int nameMode, const std::vector<int>& indices, const std::vector<CString>& labels,
                                 int current, bool* confirmed);
  using ScaleCalcFunction = void (*)(CGGroupSettingRoot* root);

  explicit CGGroupSettingRoot(CGCore* parent);
  // Waits until no progress window watches the scale calculation before anything is freed.
  ~CGGroupSettingRoot() override;

  // Once per root: the hooks, the text table, the frame with the buttons and the 200 pages.
  void BuildScreen();
  void Build() override { BuildScreen(); }
  // ---- One opening
  void SetEdits(CGGroupSettingEdits* edits) { edits_ = edits; }
  CGGroupSettingEdits* GetEdits() const { return edits_; }
  void SetEndFunction(EndFunction end, void* context);
  void SetChannelNameMode(int mode) { nameMode_ = mode; }
  int GetChannelNameMode() const { return nameMode_; }
  // Paste disabled until the opening's first Copy.
  void BeginOpening();
  void ShowGroup(int group);
  int GetSelectedGroup() const { return selectedGroup_; }

  // ---- The buttons and the pages
  void OnOK();
  void OnCancel();
  void OnCopy();
  void OnPaste();
  void OnPageChanging();
  void OnPageChanged();
  void OnGroupNameChanged();
  void LoadRows(int group);
  void StoreRows(int group);
  void SetPageHint(int group, const CString& name);
  int GetCopyCount() const { return copyCount_; }

  // ---- Hooks of the display setting
  static void SetChannelChooser(ChannelChooser chooser);
  static void SetScaleCalcFunction(ScaleCalcFunction function);
  static int SelectChannel(int count, CGKtDefaultChSetting* const* table, int current);
  static double GetChannelLowerDefault(const CGKtDefaultChSetting* channel);
  static double GetChannelUpperDefault(const CGKtDefaultChSetting* channel);

  // ---- Framework operations
  void Draw(CDC* dc) override;
  void Layout() override;
  // The UI language was switched (notification 295): texts, fonts, repaint; others ignored.
  void OnNotify(int code, void* data) override;
  void RegisterTexts() override;
  void ApplyLanguage() override;
  void ApplyFontSize() override;

  // ---- Parts
  CGZRDisplaySetting* Sheet() const;
  CGPageController* Pages() const { return pages_; }
  CGPrimitive* NameField() const;
  CGPrimitive* Editor() const;
  // The scale calculation and its progress (the progress window watches it).
  CScaleCalculation& ScaleCalc() { return *scaleCalc_; }

 private:
  void BuildGroupEditor(int group);
  void End(int result);
  static void OnButton(CGPrimitive* element, int code, void* data);
  static void OnPageEvent(CGPrimitive* element, int code, void* data);
  static void OnNameEvent(CGPrimitive* element, int code, void* data);

  CGGroupSettingEdits* edits_ = nullptr;
  int nameMode_ = 0;
  int selectedGroup_ = 0;
  int copyCount_ = 0;
  std::vector<SChannelDispParam> copyBuffer_;
  int fontSize_ = 12;
  CGPrimitive* frame_ = nullptr;
  CGPrimitive* buttonRow_ = nullptr;
  CGPageController* pages_ = nullptr;
  EndFunction end_ = nullptr;
  void* endContext_ = nullptr;
  std::unique_ptr<CScaleCalculation> scaleCalc_;
};

}  // namespace ost

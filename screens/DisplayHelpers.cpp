/*
 * Provides three independent helpers: clearing pending input from the message queue, switching all
 * channels of the current group on or off, and sending a time position to a window by WM_COPYDATA.
 * The last one builds a little-endian record first, then delivers it by message or through an
 * installed route.
 */
#include "screens/DisplayHelpers.h"

#include <array>

#include "foundation/ByteView.h"
#include "graph/engine/NgWaveformIF.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "model/document/Groups.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

constexpr UINT kUniChar = 0x0109;  // WM_UNICHAR, the last key message
constexpr int kToggleRecords = 50;
constexpr int kNotifyDisplayChanged = 4;

void RemoveAll(UINT first, UINT last) {
  MSG msg{};
  while (PeekMessage(&msg, nullptr, first, last, PM_REMOVE)) {
  }
}

template <class T>
T* FindAbove(CGCore* element) {
  for (CGCore* e = element; e; e = e->GetParent())
    if (T* found = CGCast<T>(e)) return found;
  return nullptr;
}

}  // namespace

// A waiting button release is peeked without being removed, dispatched once, and then taken out by
// the mouse range below, which includes WM_LBUTTONUP. WM_MOUSEMOVE lies just below that range and
// stays queued.
int PumpBusyMessages() {
  MSG msg{};
  if (PeekMessage(&msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  RemoveAll(WM_KEYDOWN, kUniChar);
  RemoveAll(WM_LBUTTONDOWN, WM_MOUSEHWHEEL);
  RemoveAll(WM_TIMER, WM_TIMER);
  return 0;
}

// Hides the channels only if all of them are shown; otherwise it shows all. With 10 places, 10
// shown become 0, while 3 shown become 10.
void ToggleAllChannelsOfGroup(CGPrimitive* button) {
  CGNgWaveformIF* area = FindAbove<CGNgWaveformIF>(button);
  CGRoot* root = FindAbove<CGRoot>(button);
  CGDataDoc* doc = root ? CGCast<CGDataDoc>(root->GetParent()) : nullptr;
  if (!area || !doc) return;
  CGGroupDataManager* manager = doc->GetGroupDataManager();
  CGZRGroupData* group = manager ? manager->GetCurrentGroup() : nullptr;
  if (!group) return;

  std::array<SGroupPlaceState, kToggleRecords> states{};
  std::array<SGroupChannelRecord, kToggleRecords> settings{};
  int stateCount = 0;
  int settingCount = 0;
  group->GetChannelInfoLists(kToggleRecords, states.data(), stateCount, kToggleRecords, settings.data(), settingCount);
  stateCount = std::clamp(stateCount, 0, kToggleRecords);
  if (stateCount == 0) return;

  int shown = 0;
  for (int i = 0; i < stateCount; ++i)
    if (states[static_cast<size_t>(i)].shown & 0xFF) ++shown;
  const bool allShown = shown == stateCount;
  int axis = -1;
  int channel = -1;
  if (allShown) {
    axis = -1;
    channel = -1;
  } else if (shown == 0) {
    axis = -1;
    channel = 0;
  } else {
    // A partly shown group takes over the area's current selection.
    area->GetSelection(&axis, &channel);
  }
  // The first byte of each record: 1 shows the channel, 0 hides it.
  for (int i = 0; i < stateCount; ++i) {
    uint16_t& s = states[static_cast<size_t>(i)].shown;
    // Only the low byte changes: 0x0100 becomes 0x0101 when the channel is shown.
    s = static_cast<uint16_t>((s & 0xFF00) | (allShown ? 0 : 1));
  }
  // The axis and the channel states are stored before the notifications, so that listeners read
  // the new values.
  doc->GetDisplayParams().GetYAxisParam().SetGroupAxis(manager->GetCurrentGroupIndex(), axis, channel);
  group->SetChannelInfoLists(stateCount, states.data(), std::clamp(settingCount, 0, kToggleRecords), settings.data());
  doc->Notify(kNotifyDisplayChanged, nullptr);
  NotifySuperimposedDocument(doc, kNotifyDisplayChanged);
}

// Bytes 20 to 23 are not written here, and only the low 32 bits of second are kept: 0x100000005 is
// stored as 5.
std::vector<uint8_t> BuildTimePositionRecord(const std::array<uint8_t, 16>& value, int32_t first, int64_t second,
                                             uint64_t sender) {
  ByteWriter w(kTimePositionRecordBytes, Endian::kLittle);
  w.bytesAt(0, value.data(), value.size());
  w.i32At(16, first);
  w.u64At(24, sender);
  w.u32At(32, static_cast<uint32_t>(second));
  return w.take();
}

namespace {
ForeignCopyDataRoute& ForeignRoute() {
  static ForeignCopyDataRoute route;
  return route;
}
}  // namespace

void InstallForeignCopyDataRoute(ForeignCopyDataRoute route) { ForeignRoute() = std::move(route); }

LRESULT SendTimePositionCopyData(HWND window, int code, const std::array<uint8_t, 16>& value, int32_t first,
                                 int64_t second, uint64_t sender, uint32_t timeoutMs) {
  const std::vector<uint8_t> record = BuildTimePositionRecord(value, first, second, sender);
  // A non-null handle that is not a window goes to the route, if one is installed; a false return
  // from the route gives 0.
  if (window && !IsWindow(window) && ForeignRoute()) {
    LRESULT answer = 0;
    return ForeignRoute()(window, code, sender, record, answer) ? answer : 0;
  }
  COPYDATASTRUCT data;
  // The cast through uint32_t prevents sign extension: code -1 is sent as 0xFFFFFFFF.
  data.dwData = static_cast<uintptr_t>(static_cast<uint32_t>(code));
  data.cbData = static_cast<uint32_t>(record.size());
  data.lpData = record.data();
  uintptr_t result = 0;
  // A return value of 0 can mean a failure, a timeout or the receiver's own answer.
  if (!SendMessageTimeout(window, WM_COPYDATA, static_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data),
                          SMTO_NORMAL, timeoutMs, &result))
    return 0;
  return static_cast<LRESULT>(result);
}

}  // namespace ost

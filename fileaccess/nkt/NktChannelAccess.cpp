// Groups, channels and samples of the NKT reader.
#include <cmath>
#include <cstring>
#include <new>

#include "fileaccess/blocks/nkt/NktChannelBlocks.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/blocks/nkt/NktGroupBlocks.h"
#include "fileaccess/blocks/nkt/NktInputCorrection.h"
#include "fileaccess/blocks/nkt/NktUnitBlocks.h"
#include "fileaccess/nkt/NktBlockRecords.h"
#include "fileaccess/nkt/NktCodeMappings.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "fileaccess/nkt/NktReaderParts.h"
#include "foundation/RecorderText.h"
#include "platform/WideFormat.h"

namespace ost {

using nkt::Mapped;
using nkt::Widen;

namespace {

// The places of the single default group of a file without groups.
constexpr int32_t kDefaultGroupPlaces = 20;
// The group count answered for any file with a groups block, however many groups the block holds.
// A caller walks indexes 0 to 59, and GetGroupInfo answers kFaOk with `present` not set for a
// number the block does not have.
constexpr int32_t kGroupsOfAGroupsBlock = 60;
// The file-information version whose channels have no logarithmic setting.
constexpr uint32_t kPlainSpanFileVersion = 0x01010100;

}  // namespace

// --- channels -------------------------------------------------------------------------------

int32_t CNKTFileAccess::GetStorageType(int32_t channel, int32_t* type) const {
  // `type` is written only once the entry has been read, so on an error result the caller's value
  // is unchanged.
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  if (!data) return kFaBadArgument;
  SNKTDataScan entry;
  const int32_t r = Mapped(data->GetEntry(channel, entry));
  if (r != kFaOk) return r;
  // A channel of one byte a value (bit 10) with a width hands out one byte a value, whatever the
  // width says: an 8-bit value.
  if ((entry.format & 0xFF) != 0 && entry.HasByteValues()) {
    *type = 1;
    return kFaOk;
  }
  // A width of 0 comes here even when bit 10 is set, because the test above asks for a nonzero
  // width, and so gives 7. A width of 4 gives 4 for a float entry and 3 otherwise. A width without
  // a case, such as 3, or 1 without bit 10, gives 0 and still returns kFaOk.
  switch (entry.format & 0xFF) {
    case 0: *type = 7; break;  // no values: a two-state channel read from its status
    case 2: *type = 2; break;
    case 4: *type = entry.IsFloat() ? 4 : 3; break;
    case 8: *type = 6; break;
    default: *type = 0; break;
  }
  return kFaOk;
}

// Turns the stored span of a channel into real limits and a scale kind: 1 for linear, 2 for
// logarithmic with the span stored as values, 4 for logarithmic with the span stored as exponents.
// GetChannelInfo and GetGroupChannel both take their limits from here, so the two records agree.
// On failure `range` may be partly filled.
int32_t CNKTFileAccess::GetChannelRange(int32_t channel, SChannelRange& range) const {
  const auto* channels = FindBlockAs<CNKTChannelsBlock>(kNktChannelsBlockId);
  if (!channels) return kFaBadArgument;
  uint8_t places = 0;
  int32_t r = Mapped(channels->GetDecimalPlaces(channel, places));
  if (r != kFaOk) return r;
  range.decimals = places;
  const auto* fileInfo = FindBlockAs<CNKTFileInfoBlock>(kNktFileInfoBlockId);
  const uint32_t fileVersion = fileInfo ? fileInfo->GetVersion() : 0x02010100;
  int logarithmic = 0, spanIsValue = 1;
  if (fileVersion != kPlainSpanFileVersion) {
    const int b = channels->IsLogDisplay(channel, logarithmic);
    // A display information layout without the flag (version 1) is not logarithmic.
    if (b == kBlockVersion)
      logarithmic = 0;
    else if ((r = Mapped(b)) != kFaOk)
      return r;
    // The span form is asked only of a logarithmic channel. A linear one keeps `spanIsValue` at 1
    // and cannot fail because of this call.
    if (logarithmic && (r = Mapped(channels->GetLogSpanForm(channel, spanIsValue))) != kFaOk) return r;
  }
  double s1 = 0, s2 = 0;
  r = Mapped(channels->GetSpanValue1(channel, s1));
  if (r == kFaOk) r = Mapped(channels->GetSpanValue2(channel, s2));
  if (r != kFaOk) return r;
  if (!logarithmic) {
    // Linear spans are stored without their decimal point: with 2 decimal places a stored 1500
    // becomes 1500 * 0.01 = 15.
    const double scale = std::pow(10.0, -static_cast<double>(places));
    range.scaleKind = 1;
    range.lower = s1 * scale;
    range.upper = s2 * scale;
    range.lowerDecade = range.upperDecade = 0;
  } else {
    // In the exponent form, stored numbers -2 and 3 give kind 4, limits 0.01 and 1000, and decades
    // -2 and 3. In the value form the stored numbers are the limits themselves.
    range.scaleKind = spanIsValue ? 2 : 4;
    range.lower = spanIsValue ? s1 : std::pow(10.0, s1);
    range.upper = spanIsValue ? s2 : std::pow(10.0, s2);
    range.lowerDecade = TruncateToInt32(s1);
    range.upperDecade = TruncateToInt32(s2);
  }
  return kFaOk;
}

// FillChannelInfo writes the record step by step and can stop halfway. When it stops with
// kFaNotSupported, the half-filled record is cleared here. After other errors the fields filled so
// far stay, so callers must go by the result and not by the fields.
int32_t CNKTFileAccess::GetChannelInfo(int32_t channel, _SFAChannelInfo* info) {
  const int32_t r = FillChannelInfo(channel, info);
  if (r == kFaNotSupported && info) ClearRecord(*info);
  return r;
}

int32_t CNKTFileAccess::FillChannelInfo(int32_t channel, _SFAChannelInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  const auto* channels = FindBlockAs<CNKTChannelsBlock>(kNktChannelsBlockId);
  if (!channels) return kFaBadArgument;
  // The key ties the blocks together: most calls below take the channel index, but the input
  // corrections are looked up by key.
  SNKTChannelKey key;
  int32_t r = Mapped(channels->GetKey(channel, key));
  if (r != kFaOk) return r;
  info->channelKind = MapNktChannelKind(key.kind);
  // Number 7 is named CHA007 for kind 1, CHC007 for kind 3 and CH0007 for other kinds. The digits
  // are a minimum width, so a longer number is written in full.
  const char16_t* nameFormat = info->channelKind == 1 ? u"CHA%03d" : info->channelKind == 3 ? u"CHC%03d" : u"CH%04d";
  const std::u16string name = FormatWide(nameFormat, static_cast<int>(key.number));
  CopyToWideBuffer(name, info->name, static_cast<int>(std::size(info->name)));

  // This needs the data block, so a file with a channels block but no data block gives no channel
  // information. The same index is used for both blocks, which relies on data entries and channels
  // being in the same order.
  r = GetStorageType(channel, &info->storageType);
  if (r != kFaOk) return r;
  info->twoState = info->storageType == 7 ? 1 : 0;

  std::string_view tag, comment, unit, text1, text2;
  // The chain keeps the first failing result and skips the calls after it. The texts are copied
  // into the record only when all six reads succeed, while `displayValue` is written directly by
  // its own call.
  r = Mapped(channels->GetTagNumber(channel, tag));
  if (r == kFaOk) r = Mapped(channels->GetTagComment(channel, comment));
  if (r == kFaOk) r = Mapped(channels->GetUnit(channel, unit));
  if (r == kFaOk) r = Mapped(channels->GetChannelByte(channel, info->displayValue));
  if (r == kFaOk) r = Mapped(channels->GetDisplayText1(channel, text1));
  if (r == kFaOk) r = Mapped(channels->GetDisplayText2(channel, text2));
  if (r != kFaOk) return r;
  Widen(tag, info->tag);
  Widen(comment, info->comment);
  Widen(unit, info->unit);
  Widen(text1, info->displayText1);
  Widen(text2, info->displayText2);

  SChannelRange range;
  r = GetChannelRange(channel, range);
  if (r != kFaOk) return r;
  info->decimalPlaces = range.decimals;
  info->scaleKind = range.scaleKind;
  info->spanLower = range.lower;
  info->spanUpper = range.upper;
  info->lowerExponent = range.lowerDecade;
  info->upperExponent = range.upperDecade;

  uint32_t color = 0;
  r = Mapped(channels->GetColor(channel, color));
  if (r != kFaOk) return r;
  info->color = static_cast<int32_t>(color);

  // -1 tells a file without an input correction block from a channel whose correction is off,
  // which gives the block's own answer.
  info->inputCorrection = -1;
  if (const auto* corrections = FindBlockAs<CNKTInputCorrectionBlock>(kNktInputCorrectionId)) {
    int on = 0;
    r = Mapped(corrections->IsCorrectionOn(key, on));
    if (r != kFaOk) return r;
    info->inputCorrection = on;
  }
  info->reserved = -1;
  return kFaOk;
}

// Results of the block calls are returned as block codes here and in GetInputCorrectionPoint,
// without passing through Mapped. The three outputs are written one at a time, so when a later
// call fails the earlier ones already hold new values.
int32_t CNKTFileAccess::GetInputCorrection(int32_t channel, int32_t* on, int32_t* setting, int32_t* pointCount) {
  if (!on || !setting || !pointCount) return kFaBadArgument;
  const auto* channels = FindBlockAs<CNKTChannelsBlock>(kNktChannelsBlockId);
  const auto* corrections = FindBlockAs<CNKTInputCorrectionBlock>(kNktInputCorrectionId);
  if (!channels || !corrections) return kFaBadArgument;
  SNKTChannelKey key;
  int r = channels->GetKey(channel, key);
  if (r != kBlockOk) return r;
  int flag = 0, value = 0, count = 0;
  r = corrections->IsCorrectionOn(key, flag);
  if (r != kBlockOk) return r;
  *on = flag;
  r = corrections->GetCorrectionSetting(key, value);
  if (r != kBlockOk) return r;
  *setting = value;
  r = corrections->GetPointCount(key, count);
  if (r != kBlockOk) return r;
  *pointCount = count;
  return kBlockOk;
}

int32_t CNKTFileAccess::GetInputCorrectionPoint(int32_t channel, int32_t point, int32_t values[4]) {
  if (!values) return kFaBadArgument;
  const auto* channels = FindBlockAs<CNKTChannelsBlock>(kNktChannelsBlockId);
  const auto* corrections = FindBlockAs<CNKTInputCorrectionBlock>(kNktInputCorrectionId);
  if (!channels || !corrections) return kFaBadArgument;
  SNKTChannelKey key;
  int r = channels->GetKey(channel, key);
  if (r != kBlockOk) return r;
  SNKTCorrectionPoint p{};
  r = corrections->GetCorrectionPoint(key, point, p);
  if (r != kBlockOk) return r;
  // The loop runs over the point's own size. The 4 in the parameter is not checked by the
  // language, so the caller's array and the size of SNKTCorrectionPoint have to stay in step.
  for (size_t i = 0; i < p.size(); ++i) values[i] = p[i];
  return kBlockOk;
}

// --- groups ---------------------------------------------------------------------------------

int32_t CNKTFileAccess::GetGroupCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  *count = FindBlock(kNktGroupsBlockId) ? kGroupsOfAGroupsBlock : 1;
  return kFaOk;
}

int32_t CNKTFileAccess::GetChannelsPerGroup(int32_t* count) {
  if (!count) return kFaBadArgument;
  *count = kDefaultGroupPlaces;
  return kFaOk;
}

// Turns a zero-based group index into the position of its entry in the groups block. The result is
// kFaOk even when nothing is found, so callers test `position` for -1 instead. If a number occurs
// twice, the first entry wins.
int32_t CNKTFileAccess::FindGroupIndex(int32_t group, int32_t* position) const {
  *position = -1;
  const auto* groups = FindBlockAs<CNKTGroupsBlock>(kNktGroupsBlockId);
  if (!groups) return kFaOk;
  int count = 0;
  if (groups->GetGroupCount(count) != kBlockOk) return kFaOk;
  for (int p = 0; p < count; ++p) {
    // Stored numbers start at 1, so group 4 looks for number 5. Both sides are widened to 64 bits
    // so that adding 1 to the largest int32_t cannot overflow and the unsigned number compares
    // correctly. An entry whose number cannot be read is passed over.
    uint32_t number = 0;
    if (groups->GetGroupNumber(p, number) == kBlockOk &&
        static_cast<int64_t>(number) == static_cast<int64_t>(group) + 1) {
      *position = p;
      return kFaOk;
    }
  }
  return kFaOk;
}

int32_t CNKTFileAccess::GetGroupInfo(int32_t group, _SFAGroupInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  if (const auto* groups = FindBlockAs<CNKTGroupsBlock>(kNktGroupsBlockId)) {
    int32_t p = -1;
    FindGroupIndex(group, &p);
    // A number the block lacks is not an error: the caller gets the cleared record, and `present`
    // is what tells it from a real group.
    if (p < 0) return kFaOk;
    uint32_t number = 0;
    int places = 0;
    std::string_view name;
    // All three values are read before the record is touched, so a failure leaves it cleared.
    int32_t r = Mapped(groups->GetGroupNumber(p, number));
    if (r == kFaOk) r = Mapped(groups->GetPlaceCount(p, places));
    if (r == kFaOk) r = Mapped(groups->GetGroupName(p, name));
    if (r != kFaOk) return r;
    info->groupNumber = static_cast<int32_t>(number);
    info->channelCount = places;
    Widen(name, info->name);
    info->present = 1;
    return kFaOk;
  }
  // One default group of every channel, up to its places.
  info->groupNumber = 1;
  info->present = 1;
  CopyToWideBuffer(u"GROUP 1", info->name, static_cast<int>(std::size(info->name)));
  int count = 0;
  const auto* channels = FindBlockAs<CNKTChannelsBlock>(kNktChannelsBlockId);
  if (!channels || channels->GetChannelCount(count) != kBlockOk) count = 0;
  // A file of 35 channels gives 20 here and one of 6 gives 6. An absent or unreadable channels
  // block gives 0.
  info->channelCount = std::min(count, kDefaultGroupPlaces);
  return kFaOk;
}

void CNKTFileAccess::PlaceTripLines(int32_t group, bool logarithmic, double r1, double r2, double z1, double z2,
                                    _SFAScaleMark (&marks)[kFaScaleMarkCount]) const {
  // The defaults go in first because each early return below leaves them as the answer. The stored
  // trip lines replace them only when the group is found and its switches, colors and positions
  // can all be read.
  SetDefaultScaleMarks(r1, r2, marks);
  const auto* groups = FindBlockAs<CNKTGroupsBlock>(kNktGroupsBlockId);
  int32_t p = -1;
  FindGroupIndex(group, &p);
  if (!groups || p < 0) return;
  std::array<int, kNktTripLines> on{};
  std::array<uint32_t, kNktTripLines> colors{};
  std::array<double, kNktTripLines> positions{};
  if (groups->GetTripLineOn(p, on) != kBlockOk || groups->GetTripLineColors(p, colors) != kBlockOk ||
      groups->GetTripLinePositions(p, positions) != kBlockOk)
    return;
  // The arrays hold kNktTripLines entries but are indexed up to kFaScaleMarkCount, so the latter
  // must not grow beyond the former.
  for (int n = 0; n < kFaScaleMarkCount; ++n) {
    double value = 0;
    if (!PlaceNktTripLine(positions[static_cast<size_t>(n)], z1, z2, r1, r2, logarithmic, value)) {
      marks[n].shown = 0;
      continue;
    }
    // A line that is switched off is hidden but keeps the default color and position. A line that
    // PlaceNktTripLine refuses is hidden as well, even if it is switched on.
    marks[n].shown = on[static_cast<size_t>(n)];
    if (on[static_cast<size_t>(n)]) {
      marks[n].color = colors[static_cast<size_t>(n)];
      marks[n].position = value;
    }
  }
}

// The clearing runs after FillGroupChannel has returned, hence after its Tail has written its
// fields. With kFaNotSupported those fields are therefore cleared too, whereas other errors leave
// them at the Tail values.
int32_t CNKTFileAccess::GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) {
  const int32_t r = FillGroupChannel(group, place, info);
  if (r == kFaNotSupported && info) ClearRecord(*info);
  return r;
}

int32_t CNKTFileAccess::FillGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  info->twoValuedSetting = -1;
  // The fields only other formats fill, set whatever the answer.
  struct Tail {
    _SFAGroupChannelInfo& record;
    // The destructor runs at every return below, which keeps these fields the same on success and
    // on failure. It is declared after the check of `info`, so it does not run for a null record.
    ~Tail() {
      record.displayValue = -1;
      record.extraFlag = 0;
      record.extraCode = 0;
      std::fill(std::begin(record.extraText), std::end(record.extraText), u'\0');
      record.displayFactor = 1.0;
      record.displayByte = 0;
    }
  } tail{*info};

  const auto* channels = FindBlockAs<CNKTChannelsBlock>(kNktChannelsBlockId);
  if (!channels) return kFaBadArgument;
  // Without a groups block the place is the channel index itself, which matches the default group
  // of all channels in order. With one, the place is looked up in the group and its key is turned
  // into an index.
  int32_t channel = place;
  if (const auto* groups = FindBlockAs<CNKTGroupsBlock>(kNktGroupsBlockId)) {
    int32_t p = -1;
    FindGroupIndex(group, &p);
    // A group that is not found leaves -1, and the block accessors called by GetChannelRange
    // decide the answer for that index.
    channel = -1;
    if (p >= 0) {
      SNKTChannelKey key;
      int32_t r = Mapped(groups->GetPlace(p, place, key));
      if (r != kFaOk) return r;
      int index = 0;
      r = Mapped(channels->FindChannelByKey(key, index));
      if (r != kFaOk) return r;
      channel = index;
    }
  }
  SChannelRange range;
  int32_t r = GetChannelRange(channel, range);
  if (r != kFaOk) return r;
  info->spanLower = range.lower;
  info->spanUpper = range.upper;
  info->logDisplay = range.scaleKind != 1 ? 1 : 0;
  uint16_t z1 = 0, z2 = 0;
  r = Mapped(channels->GetZone(channel, z1, z2));
  if (r != kFaOk) return r;
  info->zoneLower = z1;
  info->zoneUpper = z2;
  // The trip lines need both the span and the zone, so this call must follow the two reads above.
  PlaceTripLines(group, range.scaleKind != 1, range.lower, range.upper, z1, z2, info->marks);
  uint32_t color = 0;
  uint16_t display = 0;
  int flag = -1;
  r = Mapped(channels->GetColor(channel, color));
  if (r == kFaOk) r = Mapped(channels->GetDisplayFlag(channel, display));
  if (r == kFaOk) r = Mapped(channels->GetGroupFlag(channel, flag));
  if (r != kFaOk) return r;
  info->channelColor = color;
  info->displayFlag = display != 0 ? 1 : 0;
  info->channelNumber = channel;
  info->placeFlag = 1;
  // Only 0 and 1 are passed on as a setting. Any other flag is reported as -1, the same as not
  // set.
  info->twoValuedSetting = flag == 0 || flag == 1 ? flag : -1;
  return kFaOk;
}

// --- samples --------------------------------------------------------------------------------

int32_t CNKTFileAccess::ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                          int32_t* scansRead) {
  if (!scansRead) return kFaBadArgument;
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  if (!data) return kFaBadArgument;
  // The lock is held from here to the return, so another thread cannot replace the window between
  // the test and the copy. GatherFirst, NoteRead and GatherWindow change the window without
  // locking and rely on their caller holding this lock.
  std::lock_guard<std::mutex> lock(valueWindowLock_);
  GatherFirst(*data, firstScan, scanCount);
  const SValueWindow& w = valueWindow_;
  // The window answers only for exactly the first scan and count it was made for. A zero width
  // marks a channel it does not hold, and a null buffer or a bad index also falls through to the
  // direct read, which gives the result.
  if (w.gathered && buffer && firstScan == w.first && scanCount == w.count && channel >= 0 &&
      static_cast<size_t>(channel) < w.perScan.size() && w.perScan[static_cast<size_t>(channel)] != 0) {
    const auto c = static_cast<size_t>(channel);
    std::memcpy(buffer, w.bytes.data() + w.at[c], w.perScan[c] * static_cast<size_t>(w.read));
    *scansRead = w.read;
    return kFaOk;
  }
  // A channel without values (storage type 7) is read from its status words, one byte a value.
  const int32_t r = ReadNktChannelValues(*data, channel, true, firstScan, scanCount, buffer, scansRead);
  if (r == kFaOk) NoteRead(channel, firstScan, scanCount, *scansRead);
  return r;
}

// Decides when gathering pays. Reading channel 0 for a new range only notes it; reading channel 1
// for the same range then gathers all channels, and channel 2 is served from memory. Reading
// channel 0 twice, say its values and then its status, gathers nothing.
void CNKTFileAccess::NoteRead(int32_t channel, int32_t first, int32_t count, int32_t read) {
  SValueWindow& w = valueWindow_;
  if (first != w.first || count != w.count) {
    w.first = first;
    w.count = count;
    w.channel = channel;
    w.gathered = false;
    return;
  }
  if (w.gathered || channel == w.channel || read <= 0) return;
  GatherWindow(first, read);
}

// For sample data read on demand the window is gathered before the first channel is read, without
// waiting for a second one as NoteRead does. A range already tried is not tried again.
void CNKTFileAccess::GatherFirst(const CNKTDataBlock& data, int32_t first, int32_t count) {
  const CNKTSampleDataBlock* sample = data.SampleData();
  SValueWindow& w = valueWindow_;
  if (!sample || !sample->ReadsOnDemand() || (first == w.first && count == w.count)) return;
  w.first = first;
  w.count = count;
  w.channel = -1;
  w.gathered = false;
  // The window is keyed by the count asked but filled with the scans there are. Asking 1000 scans
  // where 400 remain stores count 1000 and read 400, so the same request for the next channel
  // still matches.
  const size_t n = NktScansToRead(data, first, count);
  if (n > 0) GatherWindow(first, static_cast<int32_t>(n));
}

void CNKTFileAccess::GatherWindow(int32_t first, int32_t read) {
  // The window holds at most this much; larger reads are answered channel by channel.
  constexpr size_t kMostBytes = size_t{8} << 20;
  SValueWindow& w = valueWindow_;
  // Tried once a window: a window that cannot be gathered is read channel by channel.
  w.gathered = true;
  // Emptying both tables first means that a return before they are filled leaves nothing to serve,
  // since the readers check the table size before using the window.
  w.perScan.clear();
  w.codesPerScan.clear();
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  const CNKTSampleDataBlock* sample = data ? data->SampleData() : nullptr;
  if (!sample) return;
  const size_t m = static_cast<size_t>(sample->ValuesPerScan());
  const size_t channels = static_cast<size_t>(sample->GetChannelCount());
  const auto scans = static_cast<size_t>(read);
  // Each channel's bytes as a read of the values of all its scans gives them: only channels
  // that read their value bytes as stored, every other one is read on its own. Every channel
  // has its codes and kinds.
  std::vector<size_t>& widths = w.perScan;
  widths.assign(channels, 0);
  w.codesPerScan.assign(channels, 0);
  size_t total = 0, totalCodes = 0;
  for (size_t c = 0; c < channels; ++c) {
    SNKTDataScan e;
    // An entry that cannot be read keeps both sizes at 0, so a request for it goes to the direct
    // read and gets that result.
    if (data->GetEntry(static_cast<int>(c), e) != kBlockOk) continue;
    w.codesPerScan[c] = m;
    totalCodes += m * scans;
    const uint32_t width = e.ValueBytes();
    if (e.HasByteValues() || width == 2 || width == 4 || width == 8) {
      widths[c] = width * m;
      total += widths[c] * scans;
    }
    // The second term counts the two-byte codes and one kind byte for the channels so far. With
    // one value a scan, 10000 scans and 4-byte values, a channel costs 70000 bytes: 119 channels
    // take 8330000 and fit, the 120th makes 8400000 and passes the limit of 8388608.
    if (total + (2 * m + 1) * scans * (c + 1) > kMostBytes) {
      widths.clear();
      w.codesPerScan.clear();
      return;
    }
  }
  std::vector<CNKTSampleDataBlock::SChannelOut> outs;
  try {
    w.bytes.resize(total);
    w.codes.resize(totalCodes);
    w.kinds.resize(channels * scans);
    outs.resize(channels);
  } catch (const std::bad_alloc&) {
    widths.clear();
    w.codesPerScan.clear();
    return;
  }
  w.at.assign(channels, 0);
  w.codesAt.assign(channels, 0);
  w.kindsAt.assign(channels, 0);
  size_t at = 0, codesAt = 0;
  for (size_t c = 0; c < channels; ++c) {
    // Offsets are running sums. Widths of 4, 0 and 2 over 100 scans start at 0, 400 and 400; the
    // channel of width 0 shares an offset, but its zero keeps it from being served. The pointers
    // are taken after all resizing, as a later resize could move the buffers.
    w.at[c] = at;
    at += widths[c] * scans;
    w.codesAt[c] = codesAt;
    codesAt += w.codesPerScan[c] * scans;
    w.kindsAt[c] = c * scans;
    CNKTSampleDataBlock::SChannelOut& o = outs[c];
    o.channel = w.codesPerScan[c] ? static_cast<int>(c) : -1;
    o.codes = w.codes.data() + w.codesAt[c];
    o.kinds = w.kinds.data() + w.kindsAt[c];
    // Without a value pointer the channel gives only codes and kinds, and its values are read on
    // their own.
    if (widths[c]) o.values = w.bytes.data() + w.at[c];
  }
  // Every record read once, every channel from it while it is in the cache; when the file no
  // longer holds them, every channel is read on its own.
  const bool whole = sample->ReadChannels(first, read, NktStatusTable().codes, outs) == kBlockOk;
  for (size_t c = 0; c < channels; ++c)
    if (!whole || !outs[c].read) widths[c] = w.codesPerScan[c] = 0;
  w.read = read;
}

int32_t CNKTFileAccess::ReadStatusWords(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                                        int32_t* scansRead, const SNktStatusTable& codes) {
  if (!scansRead) return kFaBadArgument;
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  if (!data) return kFaBadArgument;
  std::lock_guard<std::mutex> lock(valueWindowLock_);
  GatherFirst(*data, firstScan, scanCount);
  // The table is compared by address, so only the very object NktStatusTable returns is served
  // from the window. Reads with the other table go to the data each time, yet they still count in
  // NoteRead and can start a gathering.
  const SValueWindow& w = valueWindow_;
  // The window holds the codes of ReadStatusCodes.
  if (w.gathered && buffer && &codes == &NktStatusTable() && firstScan == w.first && scanCount == w.count &&
      channel >= 0 && static_cast<size_t>(channel) < w.codesPerScan.size() &&
      w.codesPerScan[static_cast<size_t>(channel)] != 0) {
    const auto c = static_cast<size_t>(channel);
    std::memcpy(buffer, w.codes.data() + w.codesAt[c],
                w.codesPerScan[c] * static_cast<size_t>(w.read) * sizeof(uint16_t));
    *scansRead = w.read;
    return kFaOk;
  }
  const int32_t r = ReadNktStatusWords(*data, channel, firstScan, scanCount, buffer, scansRead, codes);
  if (r == kFaOk) NoteRead(channel, firstScan, scanCount, *scansRead);
  return r;
}

int32_t CNKTFileAccess::ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                                        int32_t* scansRead) {
  return ReadStatusWords(channel, firstScan, scanCount, buffer, scansRead, NktStatusTable());
}

int32_t CNKTFileAccess::ReadStatusCodesEx(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                                          int32_t* scansRead) {
  return ReadStatusWords(channel, firstScan, scanCount, buffer, scansRead, NktStatusTableEx());
}

int32_t CNKTFileAccess::ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                               int32_t* scansRead) {
  if (!scansRead) return kFaBadArgument;
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  if (!data) return kFaBadArgument;
  std::lock_guard<std::mutex> lock(valueWindowLock_);
  GatherFirst(*data, firstScan, scanCount);
  const SValueWindow& w = valueWindow_;
  if (w.gathered && buffer && firstScan == w.first && scanCount == w.count && channel >= 0 &&
      static_cast<size_t>(channel) < w.codesPerScan.size() && w.codesPerScan[static_cast<size_t>(channel)] != 0) {
    // Kinds take one byte a scan even for min/max data, so the size is not multiplied by the
    // values per scan. The codes' table serves as the test because kinds are gathered for the same
    // channels.
    std::memcpy(buffer, w.kinds.data() + w.kindsAt[static_cast<size_t>(channel)], static_cast<size_t>(w.read));
    *scansRead = w.read;
    return kFaOk;
  }
  const int32_t r = ReadNktStatusKinds(*data, channel, firstScan, scanCount, buffer, scansRead);
  if (r == kFaOk) NoteRead(channel, firstScan, scanCount, *scansRead);
  return r;
}

void CNKTFileAccess::ReadChannelsOfScans(int32_t firstScan, int32_t scanCount, SFAChannelScans* channels,
                                         int32_t channelCount) {
  // Reads all the asked channels in one pass over the records, straight into the callers' buffers
  // and without the value window. Channels the pass does not deliver are read singly at the end.
  // No lock is taken here; holding valueWindowLock_ across those single reads would deadlock if
  // they reach the readers that lock it.
  if (!channels || channelCount <= 0) return;
  if (!channelsTogether_) {
    IFileAccess::ReadChannelsOfScans(firstScan, scanCount, channels, channelCount);
    return;
  }
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  const CNKTSampleDataBlock* sample = data ? data->SampleData() : nullptr;
  const size_t n = data ? NktScansToRead(*data, firstScan, scanCount) : 0;
  std::vector<CNKTSampleDataBlock::SChannelOut> outs;
  if (sample && n > 0) {
    try {
      outs.resize(static_cast<size_t>(channelCount));
    } catch (const std::bad_alloc&) {
      // An empty `outs` is the common sign for falling back: also without sample data, without
      // scans or after a failed pass, the last loop then reads each channel by itself.
      outs.clear();
    }
    for (size_t i = 0; i < outs.size(); ++i) {
      const SFAChannelScans& c = channels[i];
      CNKTSampleDataBlock::SChannelOut& o = outs[i];
      o.channel = c.channel;
      o.codes = c.codes;
      o.values = c.values;
      o.kinds = c.kinds;
      // The value streams only for a caller that asks them of the values per scan there are.
      if (c.valuesPerScan == sample->ValuesPerScan() && c.valueBytes > 0) {
        o.codeBytes = c.codeBytes;
        o.streams[0] = c.valueStreams[0];
        o.streams[1] = c.valueStreams[1];
        o.streamBytes = static_cast<size_t>(c.valueBytes);
      } else if (c.codeBytes || c.valueStreams[0]) {
        o.channel = -1;  // read one by one
      }
    }
    // The codes of ReadStatusCodes: its table reads bits 8-14 alone.
    if (!outs.empty() && sample->ReadChannels(firstScan, static_cast<int>(n), NktStatusTable().codes, outs) != kBlockOk)
      outs.clear();
  }
  const auto read = static_cast<int32_t>(n);
  for (int32_t i = 0; i < channelCount; ++i) {
    SFAChannelScans& c = channels[i];
    if (static_cast<size_t>(i) >= outs.size() || !outs[static_cast<size_t>(i)].read) {
      ReadChannelScansOneByOne(*this, firstScan, scanCount, c);
      continue;
    }
    // Results are set only for the outputs the caller asked for. The plain and the byte stream
    // forms of codes, and likewise of values, share one result and one count.
    if (c.codes || c.codeBytes) c.codesResult = kFaOk, c.codesRead = read;
    if (c.values || c.valueStreams[0]) c.valuesResult = kFaOk, c.valuesRead = read;
    if (c.kinds) c.kindsResult = kFaOk, c.kindsRead = read;
  }
}

int32_t CNKTFileAccess::ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) {
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  if (!data) return kFaBadArgument;
  return ReadNktScanTimes(*data, firstScan, scanCount, times, scansRead, timeOffset_);
}

// --- units and modules ----------------------------------------------------------------------

int32_t CNKTFileAccess::GetUnitCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  const auto* system = FindBlockAs<CNKTSysArchitectureBlock>(kNktSysArchitectureId);
  if (!system) return kFaBadArgument;
  int n = 0;
  const int32_t r = Mapped(system->GetUnitCount(n));
  // `count` is written only on success, here and in GetModuleCount, so a caller's preset survives
  // a failure.
  if (r == kFaOk) *count = n;
  return r;
}

int32_t CNKTFileAccess::GetModuleCount(int32_t unit, int32_t* count) {
  if (!count) return kFaBadArgument;
  const auto* system = FindBlockAs<CNKTSysArchitectureBlock>(kNktSysArchitectureId);
  if (!system) return kFaBadArgument;
  int n = 0;
  const int32_t r = Mapped(system->GetModuleCount(unit, n));
  if (r == kFaOk) *count = n;
  return r;
}

int32_t CNKTFileAccess::GetModuleInfo(int32_t unit, int32_t module, int32_t values[3], char16_t texts[4][40]) {
  if (!values || !texts) return kFaBadArgument;
  const auto* system = FindBlockAs<CNKTSysArchitectureBlock>(kNktSysArchitectureId);
  if (!system) return kFaBadArgument;
  SNKTModuleInfo m;
  const int32_t r = Mapped(system->GetModule(unit, module, m));
  if (r != kFaOk) return r;
  values[0] = m.value1;
  values[1] = m.value2;
  values[2] = m.value3;
  // Each `texts[i]` is still an array of 40 characters, as only the outer dimension decays to a
  // pointer. The outer 4 is not checked, so the number of texts in SNKTModuleInfo must not exceed
  // it.
  for (size_t i = 0; i < m.texts.size(); ++i) Widen(m.texts[i], texts[i]);
  return kFaOk;
}

}  // namespace ost

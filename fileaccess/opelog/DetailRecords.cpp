// The detail kinds: their layouts, which field each line shows, and the table of codes.
#include "fileaccess/opelog/DetailRecords.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "foundation/ByteOrder.h"

namespace ost {

namespace {

// How a field's value is written after the TAB.
enum class Form : uint8_t {
  kI8,           // "%d" of a signed byte
  kU8,           // "%d" of an unsigned byte
  kU16,          // "%d" of an unsigned 16-bit number
  kI32,          // "%d" of a signed 32-bit number
  kU8OrAll,      // "All" for 0, else as kU8
  kText,         // a text field
  kChannel,      // a channel id
  kU8Change,     // two bytes, before then after
  kU16Change,    // two 16-bit numbers, before then after
  kTextChange,   // two text fields, before then after
  kU16Pair,      // two 16-bit numbers at `at` and `at2`, joined by "/"
  kMessageTime,  // int64 seconds, int32 numerator, int32 denominator, joined by ":"
  kYmd,          // the due-date change of a schedule (years at 2/4, months 6/7, days 8/9)
};

// The initialisers are positional, so a form that uses only `at2` still has to write a 0 for
// `width`. For kTextChange give the first text an explicit width, because a 0 would run it through
// the second text to the end of the area.
struct SField {
  const char* name;
  Form form;
  uint8_t at;
  uint8_t width = 0;   // text width; 0: to the end of the area
  uint8_t at2 = 0;     // the second number or text
  uint8_t width2 = 0;  // the second text's width; 0: to the end of the area
};

// The field index shown on each line of a record, -1 for an empty line; answers the count.
constexpr int kMaxLines = 16;
using PlacesFn = int (*)(DetailArea detail, int8_t* places);

// `name` is the prefix of each line. When `places` is null the order of `fields` is the order of
// the lines; when it is set, the function returns indexes into `fields`, so moving a field means
// changing the function too.
struct SKind {
  const char* name;
  std::span<const SField> fields;
  PlacesFn places = nullptr;  // null: line i shows field i
};

// `at` must be below kDetailAreaSize, or the subtraction for an open-ended field would wrap
// around. The static_assert over kAllKinds enforces this for the layouts at compile time.
std::span<const uint8_t> FieldBytes(DetailArea d, uint8_t at, uint8_t width) {
  const size_t size = width ? width : kDetailAreaSize - at;
  return d.subspan(at, size);
}

// Appends without clearing, because AppendLine has already written the name and the TAB. There are
// no bounds checks here: the layout of each field was checked when the program was compiled, so
// `d` only has to be a full area.
void AppendValue(std::string& out, const SField& f, DetailArea d) {
  const uint8_t* p = d.data();
  switch (f.form) {
    // The cast makes bytes 0x80 to 0xFF negative, so 0xFF is written as -1; under kU8 the same
    // byte is written as 255.
    case Form::kI8: FormatDetailInt(out, static_cast<int8_t>(p[f.at])); break;
    case Form::kU8: FormatDetailInt(out, p[f.at]); break;
    case Form::kU16: FormatDetailInt(out, LoadLE16(p + f.at)); break;
    case Form::kI32: FormatDetailInt(out, static_cast<int32_t>(LoadLE32(p + f.at))); break;
    case Form::kU8OrAll:
      if (p[f.at] == 0)
        out += "All";
      else
        FormatDetailInt(out, p[f.at]);
      break;
    case Form::kText: FormatDetailText(out, FieldBytes(d, f.at, f.width)); break;
    case Form::kChannel: FormatChannelId(out, LoadLE32(p + f.at)); break;
    // Both bytes are loaded as one little-endian number, which puts the byte at `at` (before) in
    // the low half and the next one (after) in the high half. Bytes 01 00 give 1, then the arrow,
    // then 0.
    case Form::kU8Change: FormatU8Change(out, LoadLE16(p + f.at)); break;
    // Four bytes are split the same way: the low 16 bits are the number at `at`, the high 16 bits
    // the one at `at` + 2.
    case Form::kU16Change: FormatU16Change(out, LoadLE32(p + f.at)); break;
    case Form::kTextChange: FormatTextChange(out, FieldBytes(d, f.at, f.width), FieldBytes(d, f.at2, f.width2)); break;
    case Form::kU16Pair:
      FormatDetailInt(out, LoadLE16(p + f.at));
      out += '/';
      FormatDetailInt(out, LoadLE16(p + f.at2));
      break;
    case Form::kMessageTime: {
      // The longest result is 20 characters for the int64, 11 for each int32 and two colons, 44 in
      // all. It fits with its terminator, so `n` is the full length and can be used for the append
      // below.
      char text[64];
      const int n =
          std::snprintf(text, sizeof text, "%" PRId64 ":%d:%d", static_cast<int64_t>(LoadLE64(p + f.at)),
                        static_cast<int32_t>(LoadLE32(p + f.at + 8)), static_cast<int32_t>(LoadLE32(p + f.at + 12)));
      out.append(text, static_cast<size_t>(n));
      break;
    }
    // This form ignores `f.at` and reads fixed places. Side 0 takes its year from byte 2, its
    // month from 6 and its day from 8; side 1 uses 4, 7 and 9. Numbers are not padded, so a date
    // comes out like 2024/3/5.
    case Form::kYmd:
      for (int side = 0; side < 2; ++side) {
        if (side) out += "\t>\t";
        FormatDetailInt(out, LoadLE16(p + 2 + 2 * side));
        out += '/';
        FormatDetailInt(out, p[6 + side]);
        out += '/';
        FormatDetailInt(out, p[8 + side]);
      }
      break;
  }
}

// Builds one whole line, for example SNKTOpeDetailError::errNo, a TAB and then the value. Nothing
// is added at the end, and `out` must already be empty if the line is to stand alone.
void AppendLine(std::string& out, const SKind& kind, const SField& field, DetailArea d) {
  out += kind.name;
  out += "::";
  out += field.name;
  out += '\t';
  AppendValue(out, field, d);
}

// The kind is a template argument, so each kind gets its own function with one common signature,
// and a plain function pointer in the table is enough to select the layout. This needs the SKind
// constants to have static storage, as they do at namespace scope.
template <const SKind& K>
void FormatKindLine(std::string& out, DetailArea d, int32_t line) {
  // Clearing comes first so that each early or empty exit leaves an empty string instead of the
  // text of a previous call.
  out.clear();
  // No kind has more than kMaxLines lines, and a negative number must not reach the index into
  // `places`.
  if (line < 0 || line >= kMaxLines) return;
  int field = -1;
  if constexpr (K.places != nullptr) {
    int8_t places[kMaxLines];
    // The array is not initialised, so an entry may be read only below the count that the function
    // returned. An entry of -1 falls through to an empty line.
    if (line < K.places(d, places)) field = places[line];
  } else if (static_cast<size_t>(line) < K.fields.size()) {
    // Lines past the last field leave `field` at -1. That is how a kind can have more lines in the
    // table than it has fields.
    field = line;
  }
  if (field >= 0) AppendLine(out, K, K.fields[static_cast<size_t>(field)], d);
}

// Runs the same `places` function as FormatKindLine, so the count and the lines cannot disagree
// for a record. Use it only with kinds that have such a function, since the pointer is called
// without a test.
template <const SKind& K>
int32_t CountKindLines(DetailArea d) {
  int8_t places[kMaxLines];
  return K.places(d, places);
}

// Lines after `fixed` fixed ones: one per set bit among the low `bits` of the mask byte, lowest
// first; line fixed + b shows field fixed + b for the b-th bit.
int MaskedPlaces(int8_t* places, int fixed, uint8_t mask, int bits) {
  // Lines are closed up, with no gaps for clear bits. With `fixed` 2, `bits` 7 and mask 0x05 the
  // places are 0, 1, 2, 4 and the answer is 4. The caller's array must hold `fixed` + `bits`
  // entries; the largest use here needs 9 of the 16.
  int n = 0;
  for (int i = 0; i < fixed; ++i) places[n++] = static_cast<int8_t>(i);
  for (int b = 0; b < bits; ++b)
    if (mask & (1u << b)) places[n++] = static_cast<int8_t>(fixed + b);
  return n;
}

// --- layouts ----------------------------------------------------------------------------------
// Fields are listed in the order of the lines that show them.

constexpr SField kErrorFields[] = {{"errNo", Form::kI32, 0}};
constexpr SKind kError{"SNKTOpeDetailError", kErrorFields};

constexpr SField kADCalibFields[] = {{"unitNo", Form::kU8, 0}, {"slotNo", Form::kU8, 1}};
constexpr SKind kADCalib{"SNKTOpeDetailADCalib", kADCalibFields};

constexpr SField kAOModuleCalibFields[] = {
    {"unitNo", Form::kU8, 0}, {"slotNo", Form::kU8, 1}, {"name", Form::kText, 2}};
// The name has no width, so it may fill the area from byte 2 to its end.
constexpr SKind kAOModuleCalib{"SNKTOpeDetailAOModuleCalib", kAOModuleCalibFields};

constexpr SField kUserInfoFields[] = {{"userNo", Form::kU16, 0}};
constexpr SKind kUserInfo{"SNKTOpeDetailUserInfo", kUserInfoFields};

constexpr SField kModeChangeFields[] = {{"kind", Form::kU8, 0}};
constexpr SKind kModeChange{"SNKTOpeDetailModeChange", kModeChangeFields};

constexpr SField kTimeRevFields[] = {{"diff", Form::kText, 0}};
constexpr SKind kTimeRev{"SNKTOpeDetailTimeRev", kTimeRevFields};

constexpr SField kAlarmAckFields[] = {
    {"chId", Form::kChannel, 0}, {"level", Form::kI8, 4}, {"comment", Form::kText, 5, 80}};
// The comment text is held to 80 bytes, 5 to 84; whatever follows in the area is not shown.
constexpr SKind kAlarmAck{"SNKTOpeDetailAlarmAck", kAlarmAckFields};

constexpr SField kRecoverFields[] = {{"kind", Form::kI8, 0}};
constexpr SKind kRecover{"SNKTOpeDetailRecover", kRecoverFields};

constexpr SField kManualSaveFields[] = {{"kind", Form::kI8, 0}};
constexpr SKind kManualSave{"SNKTOpeDetailManualSave", kManualSaveFields};

constexpr SField kTextFieldFields[] = {{"fieldNo", Form::kU8, 0}};
constexpr SKind kTextField{"SNKTOpeDetailTextField", kTextFieldFields};

constexpr SField kRateChangeFields[] = {{"timeDiv", Form::kText, 0}};
constexpr SKind kRateChange{"SNKTOpeDetailRateChange", kRateChangeFields};

constexpr SField kTimerResetFields[] = {{"timerNo", Form::kU8, 0}};
constexpr SKind kTimerReset{"SNKTOpeDetailTimerReset", kTimerResetFields};

constexpr SField kComChFields[] = {{"chId", Form::kChannel, 0}, {"kind", Form::kI8, 4}, {"val", Form::kText, 5}};
constexpr SKind kComCh{"SNKTOpeDetailComCh", kComChFields};

constexpr SField kRelayFields[] = {{"chId", Form::kChannel, 0}, {"val", Form::kText, 4}};
// The channel id takes four bytes, so the value text starts at 4 and runs to the end of the area.
constexpr SKind kRelay{"SNKTOpeDetailRelay", kRelayFields};

constexpr SField kSWFields[] = {{"swNo", Form::kU16, 0}, {"val", Form::kText, 2}};
constexpr SKind kSW{"SNKTOpeDetailSW", kSWFields};

constexpr SField kGenerateKeyFields[] = {{"kind", Form::kI8, 0}};
constexpr SKind kGenerateKey{"SNKTOpeDetailGenerateKey", kGenerateKeyFields};

constexpr SField kCertificationFields[] = {{"kind", Form::kI8, 0}, {"initKind", Form::kI8, 1}};
constexpr SKind kCertification{"SNKTOpeDetailCertification", kCertificationFields};

// The groups and the exceptions of an initialisation.
constexpr SField kInitializeFields[] = {{"initKind", Form::kU16Pair, 0, 0, 2}};
// The pair is read from bytes 0 and 2, so 3 and 1 are shown as 3/1. The zero between the two
// offsets is the unused width.
constexpr SKind kInitialize{"SNKTOpeDetailInitialize", kInitializeFields};

constexpr SField kSigninFields[] = {{"level", Form::kU8, 0}, {"fileName", Form::kText, 1}};
constexpr SKind kSignin{"SNKTOpeDetailSignin", kSigninFields};

constexpr SField kTimerResetR3Fields[] = {{"timerBit", Form::kI32, 0}};
// The whole 32-bit mask is written as one signed decimal number, so bits 0 and 2 together appear
// as 5.
constexpr SKind kTimerResetR3{"SNKTOpeDetailTimerResetR3", kTimerResetR3Fields};

constexpr SField kExpirationFields[] = {{"scNo", Form::kU16, 0}, {"title", Form::kText, 2}};
constexpr SKind kExpiration{"SNKTOpeDetailExpiration", kExpirationFields};

constexpr SField kAOManualOutputFields[] = {{"chId", Form::kChannel, 0}, {"val", Form::kText, 4}};
constexpr SKind kAOManualOutput{"SNKTOpeDetailAOManualOutput", kAOManualOutputFields};

constexpr SField kSepaInitFields[] = {{"kind", Form::kI32, 0}};
constexpr SKind kSepaInit{"SNKTOpeDetailSepaInit", kSepaInitFields};

constexpr SField kConfChangeFields[] = {{"kind", Form::kU16, 0}, {"fileName", Form::kText, 2}};
constexpr SKind kConfChange{"SNKTOpeDetailConfChange", kConfChangeFields};

constexpr SField kFolderChangeFields[] = {{"chgFolder", Form::kTextChange, 0, 24, 24, 24}};
// Two names of 24 bytes each, 0 to 23 before and 24 to 47 after. A name that fills its 24 bytes
// needs no terminator, because the width stops it.
constexpr SKind kFolderChange{"SNKTOpeDetailFolderChange", kFolderChangeFields};

constexpr SField kAddressChangeFields[] = {{"snd", Form::kI8, 0}};
constexpr SKind kAddressChange{"SNKTOpeDetailAddressChange", kAddressChangeFields};

constexpr SField kLoginChangeFields[] = {{"userNo", Form::kU16, 0}};
constexpr SKind kLoginChange{"SNKTOpeDetailLoginChange", kLoginChangeFields};

constexpr SField kModuleFields[] = {{"unitNo", Form::kU8, 0},
                                    {"slotNo", Form::kU8, 1},
                                    {"version", Form::kText, 2, 16},
                                    {"name", Form::kText, 18, 16},
                                    {"serial", Form::kText, 34}};
// Version takes bytes 2 to 17 and name 18 to 33, each cut at its width; serial has the rest of the
// area. Three codes in the table share this layout.
constexpr SKind kModule{"SNKTOpeDetailModule", kModuleFields};

constexpr SField kModuleCalibFields[] = {
    {"unitNo", Form::kU8, 4}, {"slotNo", Form::kU8, 5}, {"date", Form::kI32, 0}, {"userName", Form::kText, 6}};
// The lines do not follow the byte order: the date sits at 0 but is shown third. It is written as
// the plain stored number, not turned into a calendar date.
constexpr SKind kModuleCalib{"SNKTOpeDetailModuleCalib", kModuleCalibFields};

constexpr SField kTarvUpdateFields[] = {{"kind", Form::kU8, 0}, {"version", Form::kText, 1}};
constexpr SKind kTarvUpdate{"SNKTOpeDetailTarvUpdate", kTarvUpdateFields};

constexpr SField kWUnitChangeFields[] = {{"unitNo", Form::kU8, 0}, {"serial", Form::kText, 2}, {"kind", Form::kU8, 1}};
// The serial has to be last in the bytes because it is open-ended, yet it is shown second, before
// the kind at byte 1.
constexpr SKind kWUnitChange{"SNKTOpeDetailWUnitChange", kWUnitChangeFields};

constexpr SField kWDeviceChangeFields[] = {{"unitNo", Form::kU8, 0}, {"serial", Form::kTextChange, 1, 16, 17, 0}};
// The old serial is bytes 1 to 16. The new one starts at 17 and, with width 0, runs to the end of
// the area.
constexpr SKind kWDeviceChange{"SNKTOpeDetailWDeviceChange", kWDeviceChangeFields};

// Byte 80 is not shown: the reader copies it into the operation-log record.
constexpr SField kSetDiffFields[] = {{"fileName1", Form::kText, 0, 40}, {"fileName2", Form::kText, 40, 40}};
// The explicit width of the second name matters: with 0 it would run past byte 79 whenever the
// name fills its 40 bytes.
constexpr SKind kSetDiff{"SNKTOpeDetailSetDiff", kSetDiffFields};

constexpr SField kSetCommentFields[] = {{"comment", Form::kText, 0}};
constexpr SKind kSetComment{"SNKTOpeDetailSetComment", kSetCommentFields};

constexpr SField kCtrlConstFields[] = {{"constNo", Form::kU16, 0}, {"value", Form::kTextChange, 3, 16, 19, 16}};
// The number takes bytes 0 and 1, the old value 3 to 18 and the new value 19 to 34. Byte 2 is not
// shown.
constexpr SKind kCtrlConst{"SNKTOpeDetailCtrlConst", kCtrlConstFields};

constexpr SField kPredictionFields[] = {{"fileName", Form::kText, 0}};
constexpr SKind kPrediction{"SNKTOpeDetailPrediction", kPredictionFields};

// Two lines, the second always empty.
constexpr SField kCtrlTCountFields[] = {{"cntNo", Form::kU8, 0}};
// There is one field but the table gives two lines; the second comes out empty because
// FormatKindLine finds no field with index 1.
constexpr SKind kCtrlTCount{"SNKTOpeDetailCtrlTCount", kCtrlTCountFields};

constexpr SField kCtrlSingleMathResetFields[] = {{"chId", Form::kChannel, 0}};
constexpr SKind kCtrlSingleMathReset{"SNKTOpeDetailCtrlSingleMathReset", kCtrlSingleMathResetFields};

constexpr SField kCtrlAlarmPauseFields[] = {{"cntNo", Form::kU8OrAll, 0}};
// A stored 0 is written as All, any other value as the number itself.
constexpr SKind kCtrlAlarmPause{"SNKTOpeDetailCtrlAlarmPause", kCtrlAlarmPauseFields};

// --- kinds whose lines depend on the record ---------------------------------------------------

// The time only for an appended message, the number only for kinds 0 and 1; kinds other than
// 0, 1 and 2 have no lines.
constexpr SField kMessageFields[] = {{"time", Form::kMessageTime, 0},
                                     {"msgNo", Form::kU16, 16},
                                     {"isMsgAppend", Form::kU8, 18},
                                     {"msgKind", Form::kI8, 19}};
// With byte 18 set and kind 0 there are four lines: time, msgNo, isMsgAppend and msgKind. With
// byte 18 clear and kind 2 only the last two remain. The places are closed up, so the same line
// number can show different fields in different records.
int MessagePlaces(DetailArea d, int8_t* places) {
  // Reading the byte as signed makes 0x80 to 0xFF negative, and the test below then gives such a
  // record no lines.
  const int kind = static_cast<int8_t>(d[19]);
  if (kind < 0 || kind > 2) return 0;
  int n = 0;
  if (d[18] != 0) places[n++] = 0;
  if (kind != 2) places[n++] = 1;
  places[n++] = 2;
  places[n++] = 3;
  return n;
}
constexpr SKind kMessage{"SNKTOpeDetailMessage", kMessageFields, MessagePlaces};

constexpr SField kConfSaveFields[] = {{"saveKind", Form::kI8, 0},
                                      {"repKind", Form::kI8, 1},
                                      {"repFileKind", Form::kI8, 2},
                                      {"sclGrp", Form::kU8, 3},
                                      {"customNo", Form::kU8, 4}};
// saveKind comes first, then what that value calls for: 2 adds sclGrp, 3 adds repKind and
// repFileKind, 4 adds customNo. Values 0, 1 and 5 show one line, and anything outside 0 to 5 shows
// none.
int ConfSavePlaces(DetailArea d, int8_t* places) {
  const int8_t save = static_cast<int8_t>(d[0]);
  if (save < 0 || save > 5) return 0;
  int n = 0;
  places[n++] = 0;
  if (save == 2) places[n++] = 3;
  if (save == 3) {
    places[n++] = 1;
    places[n++] = 2;
  }
  if (save == 4) places[n++] = 4;
  return n;
}
constexpr SKind kConfSave{"SNKTOpeDetailConfSave", kConfSaveFields, ConfSavePlaces};

// The setting groups at 0 and their exceptions at 8.
constexpr SField kConfLoadFields[] = {{"saveKind", Form::kI8, 2}, {"paramKind", Form::kU16Pair, 0, 0, 8},
                                      {"repKind", Form::kI8, 3},  {"repFileKind", Form::kI8, 4},
                                      {"sclGrp", Form::kU8, 5},   {"customNo", Form::kU8, 6}};
// Works like ConfSavePlaces, but the deciding byte is at 2, value 1 also adds the paramKind pair,
// and the field indexes are shifted by that extra entry. For example, save kind 4 shows field 5
// here and field 4 there.
int ConfLoadPlaces(DetailArea d, int8_t* places) {
  const int8_t save = static_cast<int8_t>(d[2]);
  if (save < 0 || save > 5) return 0;
  int n = 0;
  places[n++] = 0;
  if (save == 1) places[n++] = 1;
  if (save == 2) places[n++] = 4;
  if (save == 3) {
    places[n++] = 2;
    places[n++] = 3;
  }
  if (save == 4) places[n++] = 5;
  return n;
}
constexpr SKind kConfLoad{"SNKTOpeDetailConfLoad", kConfLoadFields, ConfLoadPlaces};

constexpr SField kMultiBatchFields[] = {{"onOff", Form::kU8Change, 1}, {"batNum", Form::kU8Change, 3}};
int MultiBatchPlaces(DetailArea d, int8_t* places) { return MaskedPlaces(places, 0, d[0], 2); }
constexpr SKind kMultiBatch{"SNKTOpeDetailMultiBatch", kMultiBatchFields, MultiBatchPlaces};

constexpr SField kAOTransOutputFields[] = {
    {"chId", Form::kChannel, 0}, {"type", Form::kU8, 4}, {"val", Form::kText, 5}};
// The type at byte 4 decides: 0 gives type and val, 1 puts the channel in front of them, and
// anything higher gives no lines.
int AOTransOutputPlaces(DetailArea d, int8_t* places) {
  int n = 0;
  if (d[4] > 1) return 0;
  if (d[4] == 1) places[n++] = 0;
  places[n++] = 1;
  places[n++] = 2;
  return n;
}
constexpr SKind kAOTransOutput{"SNKTOpeDetailAOTransOutput", kAOTransOutputFields, AOTransOutputPlaces};

// Bit 7 of the mask is not a field.
constexpr SField kAlarmDataFields[] = {{"chId", Form::kChannel, 0},
                                       {"level", Form::kU8, 4},
                                       {"onOff", Form::kU8Change, 6},
                                       {"type", Form::kU8Change, 8},
                                       {"val", Form::kTextChange, 10, 11, 21, 11},
                                       {"hys", Form::kTextChange, 32, 11, 43, 11},
                                       {"detect", Form::kU8Change, 54},
                                       {"outKind", Form::kU8Change, 56},
                                       {"outNo", Form::kU16Change, 58}};
// Channel and level are fixed; mask bit b adds field 2 + b. Mask 0x05 therefore gives four lines:
// chId, level, onOff and val. Inserting a field in the middle of the layout would shift the
// meaning of every later bit.
int AlarmDataPlaces(DetailArea d, int8_t* places) { return MaskedPlaces(places, 2, d[5], 7); }
constexpr SKind kAlarmData{"SNKTOpeDetailAlarmData", kAlarmDataFields, AlarmDataPlaces};

constexpr SField kAlarmDelayFields[] = {{"chId", Form::kChannel, 0},
                                        {"hour", Form::kU8Change, 5},
                                        {"minute", Form::kU8Change, 7},
                                        {"second", Form::kU8Change, 9}};
// The mask at byte 4 lies between the channel id and the changes. Bits 0, 1 and 2 add hour, minute
// and second.
int AlarmDelayPlaces(DetailArea d, int8_t* places) { return MaskedPlaces(places, 1, d[4], 3); }
constexpr SKind kAlarmDelay{"SNKTOpeDetailAlarmDelay", kAlarmDelayFields, AlarmDelayPlaces};

constexpr SField kCalibDataFields[] = {
    {"chId", Form::kChannel, 0}, {"mode", Form::kU8Change, 5}, {"pnt", Form::kU8Change, 7}};
// Bit 0 adds the mode change and bit 1 the pnt change, after the fixed channel line.
int CalibDataPlaces(DetailArea d, int8_t* places) { return MaskedPlaces(places, 1, d[4], 2); }
constexpr SKind kCalibData{"SNKTOpeDetailCalibData", kCalibDataFields, CalibDataPlaces};

constexpr SField kCalibValueFields[] = {{"chId", Form::kChannel, 0},
                                        {"pnt", Form::kU8, 4},
                                        {"in", Form::kTextChange, 6, 11, 17, 11},
                                        {"out", Form::kTextChange, 28, 11, 39, 11}};
// The four texts are 11 bytes each, back to back from 6 to 49. Bit 0 of byte 5 adds the `in` pair
// and bit 1 the `out` pair.
int CalibValuePlaces(DetailArea d, int8_t* places) { return MaskedPlaces(places, 2, d[5], 2); }
constexpr SKind kCalibValue{"SNKTOpeDetailCalibValue", kCalibValueFields, CalibValuePlaces};

constexpr SField kCalibrateFields[] = {{"chId", Form::kChannel, 0},
                                       {"pnt", Form::kU8, 4},
                                       {"uncorrect", Form::kTextChange, 6, 11, 17, 11},
                                       {"instrument", Form::kTextChange, 28, 11, 39, 11},
                                       {"sensor", Form::kTextChange, 50, 11, 61, 11}};
// Same shape as CalibValuePlaces, with a third pair of texts at 50 and 61 that bit 2 adds.
int CalibratePlaces(DetailArea d, int8_t* places) { return MaskedPlaces(places, 2, d[5], 3); }
constexpr SKind kCalibrate{"SNKTOpeDetailCalibrate", kCalibrateFields, CalibratePlaces};

// After the number, one line per changed field, in mask bit order.
constexpr SField kSetScheduleFields[] = {
    {"scNo", Form::kU16, 0},           {"onOff", Form::kU8Change, 12},  {"YMD", Form::kYmd, 2},
    {"reminder", Form::kU8Change, 14}, {"cycle", Form::kU8Change, 16},  {"title", Form::kText, 22},
    {"content", Form::kU8, 11},        {"buzzer", Form::kU8Change, 18}, {"ccset", Form::kU8Change, 20}};
// The field list follows the mask bits at byte 10, not the byte offsets: bit 4 is the title at
// byte 22, while bit 5 is the content at byte 11. FormatSetScheduleField relies on the same order.
// Title and content show one value, the other six both sides of the change.
int SetSchedulePlaces(DetailArea d, int8_t* places) { return MaskedPlaces(places, 1, d[10], 8); }
constexpr SKind kSetSchedule{"SNKTOpeDetailSetSchedule", kSetScheduleFields, SetSchedulePlaces};

// The unit's three lines are empty for unit 0; the changes are empty unless marked.
constexpr SField kWDataChangeFields[] = {{"unitNo", Form::kU8, 4},     {"serial", Form::kText, 11},
                                         {"dataKind", Form::kU8, 5},   {"chId", Form::kChannel, 0},
                                         {"mode", Form::kU8Change, 7}, {"pnt", Form::kU8Change, 9}};
int WDataChangePlaces(DetailArea d, int8_t* places) {
  const bool unit = d[4] != 0;
  // Bit 0 marks a change of mode and bit 1 a change of pnt; the higher bits are not looked at.
  const uint8_t mask = d[6];
  const int8_t p[] = {static_cast<int8_t>(unit ? 0 : -1),     static_cast<int8_t>(unit ? 1 : -1),
                      static_cast<int8_t>(unit ? 2 : -1),     3,
                      static_cast<int8_t>(mask & 1 ? 4 : -1), static_cast<int8_t>(mask & 2 ? 5 : -1)};
  std::copy(std::begin(p), std::end(p), places);
  return 6;
}
constexpr SKind kWDataChange{"SNKTOpeDetailWDataChange", kWDataChangeFields, WDataChangePlaces};

constexpr SField kWValueChangeFields[] = {{"unitNo", Form::kU8, 4},
                                          {"serial", Form::kText, 75},
                                          {"dataKind", Form::kU8, 5},
                                          {"chId", Form::kChannel, 0},
                                          {"pnt", Form::kU8, 6},
                                          {"mode", Form::kU8, 7},
                                          {"in", Form::kTextChange, 9, 11, 20, 11},
                                          {"out", Form::kTextChange, 31, 11, 42, 11},
                                          {"tc", Form::kTextChange, 53, 11, 64, 11}};
// Nine fixed places, numbered like the fields: three for the unit, three shown for every record,
// and three text changes that depend on the mask at byte 8. The unit serial comes second on screen
// but lies at byte 75, behind the texts, because it is open-ended.
int WValueChangePlaces(DetailArea d, int8_t* places) {
  const bool unit = d[4] != 0;
  const uint8_t mask = d[8];
  for (int i = 0; i < 3; ++i) places[i] = static_cast<int8_t>(unit ? i : -1);
  for (int i = 3; i < 6; ++i) places[i] = static_cast<int8_t>(i);
  // Mask bits 0, 1 and 2 stand for `in`, `out` and `tc`. A clear bit leaves an empty line, not a
  // shorter list, because the table fixes the count at 9.
  for (int b = 0; b < 3; ++b) places[6 + b] = static_cast<int8_t>(mask & (1u << b) ? 6 + b : -1);
  return 9;
}
constexpr SKind kWValueChange{"SNKTOpeDetailWValueChange", kWValueChangeFields, WValueChangePlaces};

constexpr SField kWTimeOutChangeFields[] = {{"unitNo", Form::kU8, 0},
                                            {"serial", Form::kText, 26},
                                            {"onoff", Form::kU8Change, 2},
                                            {"value", Form::kTextChange, 4, 11, 15, 11}};
// Unlike the two kinds above, unitNo and serial are shown even for unit 0. Only the onoff and
// value lines can be empty, by bits 0 and 1 of byte 1.
int WTimeOutChangePlaces(DetailArea d, int8_t* places) {
  const uint8_t mask = d[1];
  places[0] = 0;
  places[1] = 1;
  places[2] = static_cast<int8_t>(mask & 1 ? 2 : -1);
  places[3] = static_cast<int8_t>(mask & 2 ? 3 : -1);
  return 4;
}
constexpr SKind kWTimeOutChange{"SNKTOpeDetailWTimeOutChange", kWTimeOutChangeFields, WTimeOutChangePlaces};

// Line i shows field i when mask bit i is set.
constexpr SField kChgSectionFields[] = {{"trigger", Form::kU8Change, 3},
                                        {"chNo", Form::kTextChange, 5, 11, 16, 11},
                                        {"startVal", Form::kTextChange, 27, 11, 38, 11},
                                        {"startMode", Form::kU8Change, 49},
                                        {"stopVal", Form::kTextChange, 51, 11, 62, 11},
                                        {"stopMode", Form::kU8Change, 73},
                                        {"repeatMode", Form::kU8Change, 75},
                                        {"dataNum", Form::kU16Change, 78}};
int ChgSectionPlaces(DetailArea d, int8_t* places) {
  for (int i = 0; i < 8; ++i) places[i] = static_cast<int8_t>(d[2] & (1u << i) ? i : -1);
  return 8;
}
constexpr SKind kChgSection{"SNKTOpeDetailChgSection", kChgSectionFields, ChgSectionPlaces};

// One layout for three codes, each filling its own line places.
constexpr SField kWUnitLackFields[] = {{"errorNo", Form::kI32, 0},
                                       {"dataNum", Form::kU16, 4},
                                       {"fileName", Form::kText, 6, 40},
                                       {"unitNo", Form::kU8, 46}};
// The arguments are the field indexes for the first three lines, -1 for an empty one; the fourth
// line is unitNo in all three uses. The record is not read, so the places depend on the code
// alone.
template <int8_t A, int8_t B, int8_t C>
int WUnitLackPlaces(DetailArea, int8_t* places) {
  places[0] = A;
  places[1] = B;
  places[2] = C;
  places[3] = 3;
  return 4;
}
constexpr SKind kWUnitLackStart{"SNKTOpeDetailWUnitLack", kWUnitLackFields, WUnitLackPlaces<-1, 1, -1>};
constexpr SKind kWUnitLackEnd{"SNKTOpeDetailWUnitLack", kWUnitLackFields, WUnitLackPlaces<-1, 1, 2>};
constexpr SKind kWUnitLackError{"SNKTOpeDetailWUnitLack", kWUnitLackFields, WUnitLackPlaces<0, -1, -1>};

// This list feeds the compile-time bounds check. A new kind has to be added here as well as to the
// table, because a kind missing from the list is compiled without its offsets being checked.
constexpr const SKind* kAllKinds[] = {&kError,
                                      &kADCalib,
                                      &kAOModuleCalib,
                                      &kUserInfo,
                                      &kModeChange,
                                      &kTimeRev,
                                      &kAlarmAck,
                                      &kRecover,
                                      &kManualSave,
                                      &kTextField,
                                      &kRateChange,
                                      &kTimerReset,
                                      &kComCh,
                                      &kRelay,
                                      &kSW,
                                      &kGenerateKey,
                                      &kCertification,
                                      &kInitialize,
                                      &kSignin,
                                      &kTimerResetR3,
                                      &kExpiration,
                                      &kAOManualOutput,
                                      &kSepaInit,
                                      &kConfChange,
                                      &kFolderChange,
                                      &kAddressChange,
                                      &kLoginChange,
                                      &kModule,
                                      &kModuleCalib,
                                      &kTarvUpdate,
                                      &kWUnitChange,
                                      &kWDeviceChange,
                                      &kSetDiff,
                                      &kSetComment,
                                      &kCtrlConst,
                                      &kPrediction,
                                      &kCtrlTCount,
                                      &kCtrlSingleMathReset,
                                      &kCtrlAlarmPause,
                                      &kMessage,
                                      &kConfSave,
                                      &kConfLoad,
                                      &kMultiBatch,
                                      &kAOTransOutput,
                                      &kAlarmData,
                                      &kAlarmDelay,
                                      &kCalibData,
                                      &kCalibValue,
                                      &kCalibrate,
                                      &kSetSchedule,
                                      &kWDataChange,
                                      &kWValueChange,
                                      &kWTimeOutChange,
                                      &kChgSection,
                                      &kWUnitLackStart,
                                      &kWUnitLackEnd,
                                      &kWUnitLackError};

// Every field lies inside the area, so no formatter can read past byte 95.
constexpr size_t FieldEnd(const SField& f) {
  // Answers the offset just past the last byte that AppendValue reads for the field, so the two
  // switches must change together when a form is added or widened.
  switch (f.form) {
    case Form::kI8:
    case Form::kU8:
    case Form::kU8OrAll: return f.at + 1u;
    case Form::kU16:
    case Form::kU8Change: return f.at + 2u;
    case Form::kI32:
    case Form::kChannel:
    case Form::kU16Change: return f.at + 4u;
    case Form::kU16Pair: return (f.at > f.at2 ? f.at : f.at2) + 2u;
    case Form::kMessageTime: return f.at + 16u;
    // The form reads fixed bytes up to 9 whatever `at` says.
    case Form::kYmd: return 10;
    // An open-ended text ends exactly at the end of the area; whether it also starts inside is
    // tested separately by the caller.
    case Form::kText: return f.width ? f.at + f.width : kDetailAreaSize;
    // Only the second text counts here, because FieldsInsideArea requires the first to end at or
    // before its start.
    case Form::kTextChange: return f.width2 ? f.at2 + f.width2 : kDetailAreaSize;
  }
  // A form without a case above lands here, one past the area, and so fails the check at compile
  // time.
  return kDetailAreaSize + 1;
}
constexpr bool FieldsInsideArea() {
  for (const SKind* k : kAllKinds)
    for (const SField& f : k->fields) {
      // The test on `at` is needed as well as the one on the end, since an open-ended text reports
      // the area size as its end even if it starts beyond it.
      if (f.at >= kDetailAreaSize || FieldEnd(f) > kDetailAreaSize) return false;
      // The two texts may touch but not overlap: 10 + 11 = 21 is accepted as the start of the
      // second, 20 would be refused.
      if (f.form == Form::kTextChange && (f.at + f.width > f.at2 || f.at2 >= kDetailAreaSize)) return false;
    }
  return true;
}
static_assert(FieldsInsideArea());

// --- the table ------------------------------------------------------------------------------

template <const SKind& K>
constexpr SDetailKindRow Row(uint32_t code, int32_t lines) {
  // `lines` is the fixed count, or -1 when the count depends on the record. A fixed count must
  // match what the kind's `places` function returns, if it has one.
  return {code, lines, FormatKindLine<K>};
}
// For codes that are known but have nothing to show. Lookups answer 0 lines and a null formatter,
// the same as for an unknown code.
constexpr SDetailKindRow Empty(uint32_t code) { return {code, 0, nullptr}; }

// One row per code, and several codes may share a kind, as the five kPrediction rows do. Each row
// with -1 also needs an entry in kRecordCounts under the same code; without it GetDetailLineCount
// would answer 0 and the lines would not be seen.
constexpr SDetailKindRow kDetailKindTable[] = {
    Row<kError>(0x0B0000, 1),
    Row<kADCalib>(0x0C0300, 2),
    Row<kAOModuleCalib>(0x530300, 3),
    Empty(0x010200),
    Empty(0x000200),
    Empty(0x020200),
    Empty(0x030200),
    Row<kUserInfo>(0x0D0200, 1),
    Row<kUserInfo>(0x0F0200, 1),
    Row<kModeChange>(0x0E0301, 1),
    Empty(0x050400),
    Empty(0x040400),
    Row<kTimeRev>(0x090400, 1),
    Empty(0x0A0400),
    Empty(0x060400),
    Empty(0x070400),
    Empty(0x080400),
    Empty(0x100301),
    Row<kAlarmAck>(0x110301, 3),
    Row<kMessage>(0x120301, -1),
    Empty(0x130301),
    Empty(0x140301),
    Empty(0x150301),
    Empty(0x160301),
    Empty(0x170301),
    Empty(0x180301),
    Empty(0x190301),
    Empty(0x1A0301),
    Empty(0x1B0301),
    Row<kRecover>(0x1C0301, 1),
    Empty(0x500301),
    Empty(0x1D0301),
    Empty(0x1E0301),
    Row<kManualSave>(0x1F0301, 1),
    Empty(0x200301),
    Empty(0x210302),
    Empty(0x220302),
    Row<kTextField>(0x230302, 1),
    Row<kRateChange>(0x240301, 1),
    Row<kTimerReset>(0x250301, 1),
    Row<kTimerReset>(0x260301, 1),
    Row<kComCh>(0x270301, 3),
    Row<kRelay>(0x280301, 2),
    Row<kSW>(0x290301, 2),
    Row<kConfSave>(0x2A0302, -1),
    Row<kConfLoad>(0x2B0302, -1),
    Row<kGenerateKey>(0x2C0302, 1),
    Row<kCertification>(0x2D0302, 2),
    Empty(0x2E0302),
    Empty(0x2F0302),
    Row<kInitialize>(0x300302, 1),
    Row<kSignin>(0x3F0301, 2),
    Empty(0x430301),
    Empty(0x440301),
    Empty(0x450301),
    Empty(0x460301),
    Empty(0x470301),
    Empty(0x480301),
    Empty(0x490301),
    Row<kTimerResetR3>(0x4A0301, 1),
    Row<kTimerResetR3>(0x4B0301, 1),
    Row<kMultiBatch>(0x4C0301, -1),
    Row<kExpiration>(0x4D0300, 2),
    Row<kAOTransOutput>(0x510301, -1),
    Row<kAOManualOutput>(0x520301, 2),
    Row<kSepaInit>(0x550301, 1),
    Row<kConfChange>(0x310302, 2),
    Row<kAlarmData>(0x320302, -1),
    Row<kAlarmDelay>(0x330302, -1),
    Row<kCalibData>(0x340302, -1),
    Row<kCalibValue>(0x350302, -1),
    Row<kCalibrate>(0x4F0302, -1),
    Row<kFolderChange>(0x360302, 1),
    Row<kAddressChange>(0x370302, 1),
    Row<kLoginChange>(0x380302, 1),
    Empty(0x410302),
    Empty(0x420302),
    Row<kSetSchedule>(0x4E0302, -1),
    Row<kModule>(0x390300, 5),
    Row<kModule>(0x3A6400, 5),
    Row<kModule>(0x3B6400, 5),
    Row<kModuleCalib>(0x3C6400, 4),
    Empty(0x3D0300),
    Empty(0x3E0300),
    Row<kTarvUpdate>(0x400300, 2),
    Row<kWDataChange>(0x740302, 6),
    Row<kWValueChange>(0x750302, 9),
    Row<kWTimeOutChange>(0x780302, 4),
    Row<kWUnitChange>(0x760300, 3),
    Row<kWDeviceChange>(0x770300, 2),
    Row<kSetDiff>(0x790302, 2),
    Row<kSetComment>(0x7A0302, 1),
    Row<kCtrlConst>(0x720302, 2),
    Row<kWUnitLackStart>(0x7B0300, 4),
    Row<kWUnitLackEnd>(0x7C0300, 4),
    Row<kWUnitLackError>(0x7D0300, 4),
    Row<kPrediction>(0x810302, 1),
    Row<kPrediction>(0x820302, 1),
    Row<kPrediction>(0x830302, 1),
    Row<kPrediction>(0x840302, 1),
    Row<kPrediction>(0x850302, 1),
    Row<kChgSection>(0x8A0302, 8),
    Row<kCtrlTCount>(0x8B0301, 2),
    Row<kCtrlTCount>(0x8C0301, 2),
    Row<kCtrlTCount>(0x8D0301, 2),
    Row<kCtrlSingleMathReset>(0x8E0301, 1),
    Row<kCtrlAlarmPause>(0x8F0301, 1),
    Row<kCtrlAlarmPause>(0x900301, 1),
};

// The counts of the rows whose records give them, by code.
struct SCountRow {
  uint32_t code;
  // Gets the detail area of the record and answers how many lines that record has.
  int32_t (*count)(DetailArea);
};
// The kind given here must be the one in the table row of the same code, or the count would be
// worked out from another layout than the lines.
constexpr SCountRow kRecordCounts[] = {
    {0x120301, CountKindLines<kMessage>},       {0x2A0302, CountKindLines<kConfSave>},
    {0x2B0302, CountKindLines<kConfLoad>},      {0x4C0301, CountKindLines<kMultiBatch>},
    {0x510301, CountKindLines<kAOTransOutput>}, {0x320302, CountKindLines<kAlarmData>},
    {0x330302, CountKindLines<kAlarmDelay>},    {0x340302, CountKindLines<kCalibData>},
    {0x350302, CountKindLines<kCalibValue>},    {0x4F0302, CountKindLines<kCalibrate>},
    {0x4E0302, CountKindLines<kSetSchedule>},
};

// A linear search that answers the first match. The pointer refers to a constant table, so it
// stays valid for the life of the program.
const SDetailKindRow* FindRow(uint32_t code) {
  for (const SDetailKindRow& row : kDetailKindTable)
    if (row.code == code) return &row;
  return nullptr;
}

void AppendNumber(std::string& out, int64_t value) {
  // The longest int64 is 20 characters with its sign, so the conversion cannot run out of room and
  // `ec` needs no test.
  char text[24];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminator, so the end pointer sets the length.
  out.append(text, end);
}

// Pads on the left with zeros up to `digits`, but does not cut longer numbers: with 3 digits, 7
// becomes 007 and 1234 stays 1234.
void AppendPadded(std::string& out, unsigned value, int digits) {
  char text[16];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  for (int n = static_cast<int>(end - text); n < digits; ++n) out += '0';
  out.append(text, end);
}

}  // namespace

std::span<const SDetailKindRow> DetailKindTable() { return kDetailKindTable; }

// Null means either an unknown code or a code without lines, so the caller has to test the answer
// before calling it.
DetailLineFormatter FindDetailFormatter(uint32_t code) {
  const SDetailKindRow* row = FindRow(code);
  return row ? row->formatter : nullptr;
}

// The record is read only for kinds whose count depends on it; for the others the count comes
// straight from the table. The answer includes lines that may be empty, such as those with a -1
// place.
int32_t GetDetailLineCount(uint32_t code, DetailArea detail) {
  const SDetailKindRow* row = FindRow(code);
  if (!row) return 0;
  // A 0 from an Empty row returns here too; only the -1 rows go on to the search below.
  if (row->lines >= 0) return row->lines;
  for (const SCountRow& c : kRecordCounts)
    if (c.code == code) return c.count(detail);
  return 0;
}

void FormatDetailInt(std::string& out, int64_t value) { AppendNumber(out, value); }

// Copies up to the first zero byte or the end of the field, whichever comes first, so a field
// filled to its last byte is shown whole. Bytes are passed on unchanged, with no conversion of the
// encoding.
void FormatDetailText(std::string& out, std::span<const uint8_t> field) {
  size_t n = 0;
  while (n < field.size() && field[n] != 0) ++n;
  out.append(reinterpret_cast<const char*>(field.data()), n);
}

void FormatChannelId(std::string& out, uint32_t id) {
  // Zero has to be caught first, or it would fall to the last branch and be written as CH0000.
  if (id == 0) {
    out += "All";
    return;
  }
  // The low 16 bits hold the kind and the high 16 bits the number. 0x00050002 becomes CHA005,
  // 0x000C0003 becomes CHC012 and 0x00010001 becomes CH0001.
  const unsigned kind = id & 0xFFFF, number = id >> 16;
  if (kind == 2) {
    out += "CHA";
    AppendPadded(out, number, 3);
  } else if (kind == 3) {
    out += "CHC";
    AppendPadded(out, number, 3);
  } else {
    out += "CH";
    AppendPadded(out, number, 4);
  }
}

// The low byte is the old value and the high byte the new one, so 0x0201 is written as 1, the
// arrow and 2. The arrow has a TAB on each side.
void FormatU8Change(std::string& out, uint16_t change) {
  AppendNumber(out, change & 0xFF);
  out += "\t>\t";
  AppendNumber(out, change >> 8);
}

// The 16-bit counterpart: 0x00020001 is written as 1, the arrow and 2.
void FormatU16Change(std::string& out, uint32_t change) {
  AppendNumber(out, change & 0xFFFF);
  out += "\t>\t";
  AppendNumber(out, change >> 16);
}

// Each side stops at its own first zero byte. An empty side leaves nothing next to the arrow,
// which is still written.
void FormatTextChange(std::string& out, std::span<const uint8_t> before, std::span<const uint8_t> after) {
  FormatDetailText(out, before);
  out += "\t>\t";
  FormatDetailText(out, after);
}

// Writes the line for one mask bit directly, without going through line numbers. The mask in the
// record is not looked at, so the caller decides whether the bit is set; the field is formatted
// either way.
void FormatSetScheduleField(std::string& out, int bit, DetailArea detail) {
  out.clear();
  if (bit < 0 || bit > 7) return;
  // Field 0 is the schedule number, which has no bit, hence the offset of one: bit 0 is onOff and
  // bit 7 is ccset.
  AppendLine(out, kSetSchedule, kSetScheduleFields[1 + bit], detail);
}

}  // namespace ost

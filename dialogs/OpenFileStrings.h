// String ids of the Open dialog's preview panel.
#pragma once

namespace ost {

// Captions of the group box: the file kind, "%i" replaced by the damage text.
inline constexpr unsigned kStrDisplayFileCaption = 1121;  // " Display File (%i) "
// The "%i" is a marker to be replaced by text. To printf it is an integer conversion, so a damage
// text can't be passed for it as a string argument.
inline constexpr unsigned kStrEventFileCaption = 1122;    // " Event File (%i) "
inline constexpr unsigned kStrUnknownFileCaption = 1123;  // " Unknown (%i) "
inline constexpr unsigned kStrTlogFileCaption = 1124;     // " TLOG File (%i) "
// The value is in seconds as a double: a count of 1500 ms is divided by 1000.0 first and gives
// "1.500 sec".
inline constexpr unsigned kStrSecondsFormat = 1131;       // "%.3lf sec"
// An empty argument still leaves its line, so the result keeps three lines whatever is passed.
inline constexpr unsigned kStrThreeLines = 1144;          // "%s\r\n%s\r\n%s"
inline constexpr unsigned kStrNotDamaged = 2268;
inline constexpr unsigned kStrDamaged = 2269;
inline constexpr unsigned kStrUnknown = 2122;
inline constexpr unsigned kStrDone = 2123;
inline constexpr unsigned kStrIneffective = 2124;
inline constexpr unsigned kStrNone = 2571;
// Same English words as kStrNoneComment, yet a separate id, as with the "Written" pair below. A
// language may word the two differently, so one can't stand in for the other.
inline constexpr unsigned kStrNoneState = 2107;       // "None"
inline constexpr unsigned kStrWrittenState = 2108;    // "Written"
inline constexpr unsigned kStrNoneComment = 2109;     // "None"
inline constexpr unsigned kStrWrittenComment = 2110;  // "Written"

// Tabs.
inline constexpr unsigned kStrAdditionalInfoTab = 2101;
inline constexpr unsigned kStrBatchInfoTab = 2301;
inline constexpr unsigned kStrFileCommentTab = 2361;

// Row labels.
inline constexpr unsigned kStrChCountLabel = 2100;
inline constexpr unsigned kStrDescriptionLabel = 2103;
inline constexpr unsigned kStrCommentUserLabel = 2104;
inline constexpr unsigned kStrCommentTimeLabel = 2105;
inline constexpr unsigned kStrCommentLabel = 2106;
// The ids jump from 2106 to 2125 here, and 2107 to 2110 are the "None" and "Written" texts above.
// A label has to be named by its constant and can't be reached by counting on from its neighbour.
inline constexpr unsigned kStrIntervalUpLabel = 2125;
inline constexpr unsigned kStrTlogStartLabel = 2126;
inline constexpr unsigned kStrDeviceTypeLabel = 2203;
inline constexpr unsigned kStrSerialNoLabel = 2204;
inline constexpr unsigned kStrFileMessageLabel = 2205;
inline constexpr unsigned kStrTimeCorrectLabel = 2206;
inline constexpr unsigned kStrStartingCondLabel = 2207;
inline constexpr unsigned kStrDividingCondLabel = 2208;
inline constexpr unsigned kStrDataCountLabel = 2224;
inline constexpr unsigned kStrSamplingIntLabel = 2225;
inline constexpr unsigned kStrStartTimeLabel = 2226;
inline constexpr unsigned kStrStopTimeLabel = 2227;
inline constexpr unsigned kStrTriggerTimeLabel = 2228;
inline constexpr unsigned kStrTriggerNoLabel = 2229;
inline constexpr unsigned kStrDamageCheckLabel = 2230;
inline constexpr unsigned kStrStartedByLabel = 2241;
inline constexpr unsigned kStrStoppedByLabel = 2242;
inline constexpr unsigned kStrBatchNoLabel = 2302;
inline constexpr unsigned kStrLotNoLabel = 2303;
inline constexpr unsigned kStrApplicationLabel = 2308;
inline constexpr unsigned kStrSupervisorLabel = 2309;
inline constexpr unsigned kStrManagerLabel = 2310;
inline constexpr unsigned kStrVersionLabel = 3302;

}  // namespace ost

// The program's text scrambler: a reversible encoding of short texts into printable ASCII.
//
// Two forms, each marked by a prefix of five characters:
// - plain: "_0" + the text's length in bytes as two lower-case hex digits + "_" + the text;
// - scrambled: "_1" + two hex digits L (the characters after the prefix) + "_", a check
//   character, a shift character and 16(g + 1) data characters, g = (n + 1) / 11 for a text of n
//   bytes. The n text bytes, a terminating zero and filler bytes (shift AND position) make 11(g+1)
//   bytes, read as a bit stream (most significant bit first) of 11-bit groups; each group v
//   becomes w = 2v + 1, rotated left within 12 bits by (shift mod 4), written as two characters
//   of the alphabet (w / 64, w mod 64). The check character is the alphabet's character at
//   (sum of the byte values of all characters after it) mod 64.
//
// Texts are multi-byte; the wide forms convert through the ANSI code page. The scrambled form
// holds texts of at most kMaxScrambledTextBytes bytes, the plain form of at most
// kMaxPlainTextBytes (the two hex digits of the length field); longer texts are refused.
//
// A keyed hexadecimal form (HexXorEncode/HexXorDecode) is kept beside it: a random key byte in
// two upper-case hex digits, then every text byte XOR (key + its position) in two hex digits.
//
// Results: 0 success, -1 failure (the wide forms also 1: the output is too small). Output
// buffers are always terminated when they have room for it; a failed decode leaves them empty.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ost {

inline constexpr char kScrambleModePlain[] = "plain";
inline constexpr char kScrambleModeScrambled[] = "jx100";

inline constexpr size_t kMaxScrambledTextBytes = 163;
inline constexpr size_t kMaxPlainTextBytes = 255;

// The 64 characters of the scrambled form, in the order that gives their values.
inline constexpr char kScrambleAlphabet[] = "pkceEK+8jbCiYudR9ISqnNoZ42g0fGl6hyPAUM1vLF5xWaDHmT-sOBV73wtXJzQr";
static_assert(sizeof(kScrambleAlphabet) == 65);

// The character's position in the alphabet, or -1.
int ScrambleAlphabetIndex(char c);

// Writes `text` in the form `mode` names ("plain" or "jx100"). The scrambled form draws a new
// shift for every call (never the same shift twice in a row on a thread). -1 for an unknown
// mode, a text too long for the form, or an output of fewer than (form length + 2) bytes.
int ScrambleText(const char* text, char* output, size_t outputSize, const char* mode);
// The scrambled form with a given shift index (0-63).
int ScrambleTextWithShift(const char* text, char* output, size_t outputSize, unsigned shift);

// Converts `length` wide characters (-1: up to the terminator) to the ANSI code page and
// scrambles them. -1 when the conversion fails; 1 when the converted text needs more bytes than
// the output has or ScrambleText fails; 0 on success.
int ScrambleWideText(const char16_t* text, int length, char* output, size_t outputSize, const char* mode);

// Decodes either form into `output` (terminated). A text carrying neither prefix is copied as it
// stands when it fits. -1 on any failure: a wrong check character, a character outside the
// alphabet, a group or filler byte that does not decode, a missing terminator, no room.
int UnscrambleText(const char* text, char* output, size_t outputSize);

// Decodes as UnscrambleText and converts the result from the ANSI code page into `output` of
// `outputSize` wide characters (terminated). 1 when the result and its terminator do not fit,
// -1 when decoding or conversion fails, 0 on success.
int UnscrambleToWide(const char* text, char16_t* output, size_t outputSize);

// The keyed hexadecimal form of `text`, terminated. Answers the characters written: 2 × (bytes)
// + 2, 0 for the empty text (only the terminator is written), -1 when the output has fewer than
// that + 1 bytes.
int HexXorEncode(char* output, size_t outputSize, const char* text);
int HexXorEncodeWithKey(char* output, size_t outputSize, const char* text, uint8_t key);
// Decodes the keyed hexadecimal form (digits 0-9 and A-F), terminated. Answers the bytes decoded:
// 0 for a text of one pair or less; -1 for a character that is not such a digit or an output of
// fewer than (bytes + 1) bytes.
int HexXorDecode(char* output, size_t outputSize, const char* hex);

}  // namespace ost

// The compiled form of the data-server message layouts.
//
// MessageLayouts.txt describes every message row and every nested record once; at build time
// gen_layouts.py turns it into the constant program declared here (kMessageLayouts), and one
// interpreter (MessageConversion.cpp) walks it in either direction. Nothing here is written by
// hand per message.
//
// A record is a run of operations. Operations that own a block (arrays with an inline element,
// chains, followed offsets, conditions, loops) are followed directly by the block's operations:
// the block runs from the operation's index + 1 to `bodyEnd`; for a condition the else block
// runs from `bodyEnd` to `end`; the next operation after it is at `end`.
//
// Every place, count, stride and condition is a LayoutValue: a constant, or an expression kept
// in reverse Polish order in the expression pool. Variables are the host values of the fields a
// layout reads (counts, kinds, sizes, offsets), held per record call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ost {

enum class LayoutOpCode : uint8_t {
  kRequestHeader,   // converts the 24-byte request header at the base
  kResponseHeader,  // converts the 32-byte reply header at the base
  kSwap,            // `count` units of `width` bytes at `offset` (a GUID unit is 16 bytes)
  kBind,            // converts one field and binds its host value to `var`
  kPeek,            // binds the host value of a field that this walk has already converted
  kPre,             // binds the host value of a field that this walk has not converted yet
  kWire,            // binds a field of an entry left as it stands, big-endian in either image
  kLet,             // `var` = `value`
  kCall,            // the record `record` at `offset`, with arguments
  kArray,           // `count` elements, `stride` apart, from `offset`: `record` or the block
  kChain,           // `count` self-sized elements from `offset`; the block names each advance
  kAt,              // the record or the block at `offset` when that offset is above zero
  kIf,              // the block when `value` is not zero, else the else block
  kRequire,         // the message is refused unless `value` is not zero
  kFor,             // the block `count` times, `var` counting from zero
  kNext,            // ends a chain element: the next one starts `value` bytes after its start
  kStop,            // ends a chain
};

// What a bound variable governs; the test generator of messages uses it to choose values.
enum class LayoutHint : uint8_t { kPlain, kCount, kKind, kOffset, kSize };

enum class LayoutToken : uint8_t {
  kConstant,  // pushes `value`
  kVariable,  // pushes variable `value`
  kAdd,
  kSub,
  kMul,
  kAnd,
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kEqual,
  kNotEqual,
  kLogicalAnd,
  kLogicalOr,
  kMax,
  kInt32,  // truncates to a signed 32-bit number
};

struct LayoutExprToken {
  LayoutToken token;
  int64_t value;
};

struct LayoutValue {
  int64_t constant;  // the value when `expr` is negative
  int32_t expr;      // first token in the pool, or -1
  uint16_t length;   // tokens
};

struct LayoutOp {
  LayoutOpCode code;
  uint8_t width;    // field width in bytes: 1, 2, 4, 8, or 16 for a GUID
  uint8_t var;      // variable slot of kBind, kPeek, kPre, kLet, kFor
  LayoutHint hint;  // for the bindings
  LayoutValue offset;
  LayoutValue count;
  LayoutValue stride;
  LayoutValue value;  // kLet, kIf, kRequire, kNext
  int32_t record;     // callee of kCall, kArray, kAt; -1 for an inline block
  uint32_t argFirst;  // kCall: first argument in the argument pool
  uint16_t argCount;
  uint16_t candidateCount;  // kinds the layout tests a bound value against
  uint32_t candidateFirst;  // first in the candidate pool
  uint32_t bodyEnd;
  uint32_t end;
};

struct LayoutRecord {
  const char* name;  // a record name, or "request 0x0201 5.1" for a message row's layout
  uint32_t begin;
  uint32_t end;
  uint8_t params;   // arguments the caller passes, bound to the first variables
  uint8_t vars;     // variable slots the record uses
  uint32_t extent;  // bytes its fixed fields span (counted and followed parts not included)
};

// One row of a conversion table.
struct SDSConvertEntry {
  uint32_t messageId;
  uint32_t minimumVersion;
  int32_t layout;  // index into the records
};

struct LayoutProgram {
  const LayoutOp* ops;
  size_t opCount;
  const LayoutExprToken* tokens;
  size_t tokenCount;
  const LayoutValue* args;
  size_t argCount;
  const int64_t* candidates;
  size_t candidateCount;
  const LayoutRecord* records;
  size_t recordCount;
  const SDSConvertEntry* requestRows;
  size_t requestRowCount;
  const SDSConvertEntry* responseRows;
  size_t responseRowCount;
};

// The program generated from MessageLayouts.txt.
extern const LayoutProgram kMessageLayouts;

// Limits the generator keeps, so that the interpreter's frames and stacks are fixed arrays.
inline constexpr size_t kLayoutMaxVars = 32;
inline constexpr size_t kLayoutMaxStack = 16;

}  // namespace ost

#include "dataserver/MessageConversion.h"

#include <algorithm>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/MessageFrame.h"

namespace ost {
namespace {

// Records call one another only as deep as the layouts nest; this bounds a walk whatever the
// program holds.
constexpr unsigned kMaxRecordDepth = 64;

enum class Flow { kOk, kFail, kNext, kStop };

int64_t SignExtend(uint64_t raw, unsigned width) {
  switch (width) {
    case 1: return static_cast<int8_t>(raw);
    case 2: return static_cast<int16_t>(raw);
    case 4: return static_cast<int32_t>(raw);
    default: return static_cast<int64_t>(raw);
  }
}

uint64_t LoadField(const uint8_t* p, unsigned width, bool bigEndian) {
  switch (width) {
    case 1: return *p;
    case 2: return Load16(p, bigEndian);
    case 4: return Load32(p, bigEndian);
    default: return Load64(p, bigEndian);
  }
}

void StoreField(uint8_t* p, unsigned width, uint64_t v, bool bigEndian) {
  switch (width) {
    case 1: *p = static_cast<uint8_t>(v); break;
    case 2: Store16(p, static_cast<uint16_t>(v), bigEndian); break;
    case 4: Store32(p, static_cast<uint32_t>(v), bigEndian); break;
    default: Store64(p, v, bigEndian); break;
  }
}

void SwapUnit(uint8_t* p, unsigned width) {
  switch (width) {
    case 2: Swap16InPlace(p); break;
    case 4: Swap32InPlace(p); break;
    case 8: Swap64InPlace(p); break;
    case 16:  // a GUID: its first three fields, never its last eight bytes
      Swap32InPlace(p);
      Swap16InPlace(p + 4);
      Swap16InPlace(p + 6);
      break;
    default: break;
  }
}

// Reverses `count` units of `width` bytes from `p`; one loop per width, so that each vectorises.
void SwapRun(uint8_t* p, unsigned width, int64_t count) {
  switch (width) {
    case 2:
      for (int64_t i = 0; i < count; ++i) Swap16InPlace(p + 2 * i);
      break;
    case 4:
      for (int64_t i = 0; i < count; ++i) Swap32InPlace(p + 4 * i);
      break;
    case 8:
      for (int64_t i = 0; i < count; ++i) Swap64InPlace(p + 8 * i);
      break;
    case 16:
      for (int64_t i = 0; i < count; ++i) SwapUnit(p + 16 * i, 16);
      break;
    default: break;
  }
}

class Walker {
 public:
  Walker(const LayoutProgram& program, uint8_t* data, size_t limit, ConvertDirection direction, LayoutProbe* probe)
      : p_(program),
        data_(data),
        limit_(static_cast<int64_t>(limit)),
        toNetwork_(direction == ConvertDirection::kToNetwork),
        probe_(probe) {}

  bool RunRecord(int record, int64_t base, std::span<const int64_t> args) {
    if (record < 0 || static_cast<size_t>(record) >= p_.recordCount) return false;
    if (depth_ >= kMaxRecordDepth) return false;
    const LayoutRecord& r = p_.records[record];
    // Every variable is bound before it is read (the generator checks it); only the
    // parameters start with a value.
    int64_t vars[kLayoutMaxVars];
    for (size_t i = 0; i < r.params && i < kLayoutMaxVars; ++i) vars[i] = i < args.size() ? args[i] : 0;
    ++depth_;
    const Flow flow = Block(r.begin, r.end, base, vars);
    --depth_;
    // A `next` or `stop` never leaves the record that holds its chain.
    return flow == Flow::kOk;
  }

 private:
  // True when `bytes` bytes from `start` lie inside the limit.
  bool Fits(int64_t start, uint64_t bytes) const {
    return start >= 0 && start <= limit_ && bytes <= static_cast<uint64_t>(limit_ - start);
  }
  // True when `count` elements of `stride` bytes from `start` lie inside the limit.
  bool FitsArray(int64_t start, int64_t count, int64_t stride) const {
    if (start < 0 || start > limit_ || stride <= 0) return false;
    return count <= (limit_ - start) / stride;
  }

  bool Eval(const LayoutValue& v, const int64_t* vars, int64_t& out) const {
    if (v.expr < 0) {
      out = v.constant;
      return true;
    }
    int64_t stack[kLayoutMaxStack];
    size_t top = 0;
    const LayoutExprToken* t = p_.tokens + v.expr;
    for (uint16_t i = 0; i < v.length; ++i, ++t) {
      if (t->token == LayoutToken::kConstant || t->token == LayoutToken::kVariable) {
        if (top >= kLayoutMaxStack) return false;
        stack[top++] =
            t->token == LayoutToken::kConstant ? t->value : vars[static_cast<size_t>(t->value) % kLayoutMaxVars];
        continue;
      }
      if (t->token == LayoutToken::kInt32) {
        if (top < 1) return false;
        stack[top - 1] = static_cast<int32_t>(static_cast<uint32_t>(stack[top - 1]));
        continue;
      }
      if (top < 2) return false;
      const int64_t b = stack[--top];
      const int64_t a = stack[top - 1];
      // Arithmetic wraps as unsigned numbers do: hostile values can overflow, never trap.
      const uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
      int64_t r = 0;
      switch (t->token) {
        case LayoutToken::kAdd: r = static_cast<int64_t>(ua + ub); break;
        case LayoutToken::kSub: r = static_cast<int64_t>(ua - ub); break;
        case LayoutToken::kMul: r = static_cast<int64_t>(ua * ub); break;
        case LayoutToken::kAnd: r = static_cast<int64_t>(ua & ub); break;
        case LayoutToken::kLess: r = a < b; break;
        case LayoutToken::kLessEqual: r = a <= b; break;
        case LayoutToken::kGreater: r = a > b; break;
        case LayoutToken::kGreaterEqual: r = a >= b; break;
        case LayoutToken::kEqual: r = a == b; break;
        case LayoutToken::kNotEqual: r = a != b; break;
        case LayoutToken::kLogicalAnd: r = (a != 0) && (b != 0); break;
        case LayoutToken::kLogicalOr: r = (a != 0) || (b != 0); break;
        case LayoutToken::kMax: r = a > b ? a : b; break;
        default: return false;
      }
      stack[top - 1] = r;
    }
    if (top != 1) return false;
    out = stack[0];
    return true;
  }

  // Binds the host value of a governing field.
  bool Bind(const LayoutOp& op, int64_t base, int64_t* vars) {
    int64_t offset;
    if (!Eval(op.offset, vars, offset)) return false;
    const int64_t at = base + offset;
    if (!Fits(at, op.width)) return false;
    uint8_t* field = data_ + at;
    // Whether the field holds a big-endian value at this moment.
    bool bigNow;
    switch (op.code) {
      case LayoutOpCode::kPeek: bigNow = toNetwork_; break;  // converted already
      case LayoutOpCode::kPre: bigNow = !toNetwork_; break;  // not converted yet
      case LayoutOpCode::kWire: bigNow = true; break;        // never converted
      default: bigNow = !toNetwork_; break;                  // converted by this operation
    }
    if (probe_ && toNetwork_) {
      LayoutSteer steer{op.hint,
                        {p_.candidates + op.candidateFirst, op.candidateCount},
                        static_cast<size_t>(at),
                        static_cast<size_t>(base),
                        op.width,
                        nesting_,
                        SignExtend(LoadField(field, op.width, bigNow), op.width)};
      StoreField(field, op.width, static_cast<uint64_t>(probe_->Steer(steer)), bigNow);
    }
    int64_t value;
    if (op.code == LayoutOpCode::kBind && !toNetwork_) {
      SwapUnit(field, op.width);
      value = SignExtend(LoadField(field, op.width, false), op.width);
    } else {
      value = SignExtend(LoadField(field, op.width, bigNow), op.width);
      if (op.code == LayoutOpCode::kBind) SwapUnit(field, op.width);
    }
    vars[op.var % kLayoutMaxVars] = value;
    return true;
  }

  bool Swap(const LayoutOp& op, int64_t base, const int64_t* vars) {
    int64_t offset, count;
    if (!Eval(op.offset, vars, offset) || !Eval(op.count, vars, count)) return false;
    if (count <= 0) return true;
    const int64_t at = base + offset;
    if (!FitsArray(at, count, op.width)) return false;
    SwapRun(data_ + at, op.width, count);
    return true;
  }

  Flow Block(uint32_t begin, uint32_t end, int64_t base, int64_t* vars) {
    for (uint32_t i = begin; i < end && i < p_.opCount;) {
      const LayoutOp& op = p_.ops[i];
      const uint32_t next = op.end > i ? op.end : i + 1;
      switch (op.code) {
        case LayoutOpCode::kRequestHeader:
          if (!Fits(base, kRequestHeaderSize)) return Flow::kFail;
          ConvertRequestHeader(data_ + base);
          break;
        case LayoutOpCode::kResponseHeader:
          if (!Fits(base, kReplyHeaderSize)) return Flow::kFail;
          ConvertResponseHeader(data_ + base);
          break;
        case LayoutOpCode::kSwap:
          if (!Swap(op, base, vars)) return Flow::kFail;
          break;
        case LayoutOpCode::kBind:
        case LayoutOpCode::kPeek:
        case LayoutOpCode::kPre:
        case LayoutOpCode::kWire:
          if (!Bind(op, base, vars)) return Flow::kFail;
          break;
        case LayoutOpCode::kLet: {
          int64_t v;
          if (!Eval(op.value, vars, v)) return Flow::kFail;
          vars[op.var % kLayoutMaxVars] = v;
          break;
        }
        case LayoutOpCode::kCall: {
          int64_t offset;
          if (!Eval(op.offset, vars, offset)) return Flow::kFail;
          int64_t args[kLayoutMaxVars];
          const size_t n = op.argCount < kLayoutMaxVars ? op.argCount : kLayoutMaxVars;
          for (size_t a = 0; a < n; ++a) {
            if (op.argFirst + a >= p_.argCount || !Eval(p_.args[op.argFirst + a], vars, args[a])) return Flow::kFail;
          }
          if (!RunRecord(op.record, base + offset, {args, n})) return Flow::kFail;
          break;
        }
        case LayoutOpCode::kArray: {
          int64_t offset, count, stride;
          if (!Eval(op.offset, vars, offset) || !Eval(op.count, vars, count) || !Eval(op.stride, vars, stride))
            return Flow::kFail;
          if (count <= 0) break;
          const int64_t start = base + offset;
          if (!FitsArray(start, count, stride)) return Flow::kFail;
          for (int64_t e = 0; e < count; ++e) {
            const int64_t element = start + e * stride;
            if (op.record >= 0) {
              if (!RunRecord(op.record, element, {})) return Flow::kFail;
            } else {
              const Flow f = Block(i + 1, op.bodyEnd, element, vars);
              if (f != Flow::kOk) return f;
            }
          }
          break;
        }
        case LayoutOpCode::kChain: {
          int64_t offset, count;
          if (!Eval(op.offset, vars, offset) || !Eval(op.count, vars, count)) return Flow::kFail;
          int64_t element = base + offset;
          ++nesting_;
          for (int64_t e = 0; e < count; ++e) {
            // Every element starts inside the message and moves the walk on, so a chain ends
            // within (limit) steps whatever its count says.
            if (element < 0 || element >= limit_) {
              --nesting_;
              return Flow::kFail;
            }
            const Flow f = Block(i + 1, op.bodyEnd, element, vars);
            if (f == Flow::kFail) {
              --nesting_;
              return Flow::kFail;
            }
            if (f != Flow::kNext) break;
            if (advance_ <= 0 || advance_ > limit_) {
              --nesting_;
              return Flow::kFail;
            }
            element += advance_;
          }
          --nesting_;
          break;
        }
        case LayoutOpCode::kAt: {
          int64_t offset;
          if (!Eval(op.offset, vars, offset)) return Flow::kFail;
          if (offset <= 0) break;
          if (offset > limit_) return Flow::kFail;
          ++nesting_;
          bool ok;
          if (op.record >= 0) {
            ok = RunRecord(op.record, base + offset, {});
          } else {
            const Flow f = Block(i + 1, op.bodyEnd, base + offset, vars);
            if (f == Flow::kNext || f == Flow::kStop) {
              --nesting_;
              return f;
            }
            ok = f == Flow::kOk;
          }
          --nesting_;
          if (!ok) return Flow::kFail;
          break;
        }
        case LayoutOpCode::kIf: {
          int64_t v;
          if (!Eval(op.value, vars, v)) return Flow::kFail;
          const Flow f = v != 0 ? Block(i + 1, op.bodyEnd, base, vars) : Block(op.bodyEnd, op.end, base, vars);
          if (f != Flow::kOk) return f;
          break;
        }
        case LayoutOpCode::kRequire: {
          int64_t v;
          if (!Eval(op.value, vars, v) || v == 0) return Flow::kFail;
          break;
        }
        case LayoutOpCode::kFor: {
          int64_t count;
          if (!Eval(op.count, vars, count)) return Flow::kFail;
          if (count > limit_) return Flow::kFail;
          for (int64_t n = 0; n < count; ++n) {
            vars[op.var % kLayoutMaxVars] = n;
            const Flow f = Block(i + 1, op.bodyEnd, base, vars);
            if (f != Flow::kOk) return f;
          }
          break;
        }
        case LayoutOpCode::kNext:
          if (!Eval(op.value, vars, advance_)) return Flow::kFail;
          return Flow::kNext;
        case LayoutOpCode::kStop: return Flow::kStop;
      }
      i = next;
    }
    return Flow::kOk;
  }

  const LayoutProgram& p_;
  uint8_t* data_;
  int64_t limit_;
  bool toNetwork_;
  LayoutProbe* probe_;
  unsigned depth_ = 0;
  unsigned nesting_ = 0;
  int64_t advance_ = 0;
};

}  // namespace

const SDSConvertEntry* SelectConvertEntry(const SDSConvertTable& table, uint32_t messageId, uint32_t version) {
  // The rows stand in order of id (the generator sorts them), so the rows of one id are found
  // by a binary search and the selection rule walks only them.
  const auto first = std::lower_bound(table.rows.begin(), table.rows.end(), messageId,
                                      [](const SDSConvertEntry& row, uint32_t id) { return row.messageId < id; });
  auto last = first;
  while (last != table.rows.end() && last->messageId == messageId) ++last;
  return SelectConverterRow(std::span<const SDSConvertEntry>(first, last), messageId, version);
}

ConvertResult ConvertLayout(int record, ConvertDirection direction, uint8_t* data, size_t limit,
                            std::span<const int64_t> args, LayoutProbe* probe) {
  Walker walker(kMessageLayouts, data, limit, direction, probe);
  return walker.RunRecord(record, 0, args) ? ConvertResult::kConverted : ConvertResult::kRefused;
}

ConvertResult ConvertMessage(const SDSConvertTable& table, uint8_t* message, size_t limit) {
  const size_t header = table.responses ? kReplyHeaderSize : kRequestHeaderSize;
  if (!message || limit < header) return ConvertResult::kRefused;
  const bool big = table.direction == ConvertDirection::kToHost;
  const uint32_t id = Load32(message + (table.responses ? 20 : 16), big);
  const uint32_t version = Load32(message + (table.responses ? 12 : 8), big);
  const SDSConvertEntry* row = SelectConvertEntry(table, id, version);
  if (!row) return ConvertResult::kNoRow;
  return ConvertLayout(row->layout, table.direction, message, limit);
}

ConvertResult ConvertRequestToNetwork(uint8_t* message, size_t limit) {
  return ConvertMessage(RequestToNetworkTable, message, limit);
}
ConvertResult ConvertResponseToHost(uint8_t* message, size_t limit) {
  return ConvertMessage(ResponseToHostTable, message, limit);
}
ConvertResult ConvertRequestToHost(uint8_t* message, size_t limit) {
  return ConvertMessage(RequestToHostTable, message, limit);
}
ConvertResult ConvertResponseToNetwork(uint8_t* message, size_t limit) {
  return ConvertMessage(ResponseToNetworkTable, message, limit);
}

int FindLayoutRecord(std::string_view name) {
  for (size_t i = 0; i < kMessageLayouts.recordCount; ++i) {
    if (name == kMessageLayouts.records[i].name) return static_cast<int>(i);
  }
  return -1;
}

size_t LayoutRecordExtent(int record) {
  if (record < 0 || static_cast<size_t>(record) >= kMessageLayouts.recordCount) return 0;
  return kMessageLayouts.records[record].extent;
}

namespace {

bool ConvertNamedRecord(std::string_view name, ConvertDirection direction, uint8_t* record, size_t limit,
                        std::span<const int64_t> args) {
  const int r = FindLayoutRecord(name);
  return r >= 0 && ConvertLayout(r, direction, record, limit, args) == ConvertResult::kConverted;
}

}  // namespace

bool NtohRecord(std::string_view name, uint8_t* record, size_t limit, std::span<const int64_t> args) {
  return ConvertNamedRecord(name, ConvertDirection::kToHost, record, limit, args);
}

bool HtonRecord(std::string_view name, uint8_t* record, size_t limit, std::span<const int64_t> args) {
  return ConvertNamedRecord(name, ConvertDirection::kToNetwork, record, limit, args);
}

}  // namespace ost

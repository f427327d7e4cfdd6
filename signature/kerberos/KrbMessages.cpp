#include "signature/kerberos/KrbMessages.h"

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace ost {
namespace {

// A field bound to record member `m` of `R`, refused while compiling when the member's type is
// not the one its kind reads and writes.
template <class Want, class Have>
constexpr Asn1Field Bound(uint8_t flags, uint8_t kind, uint8_t tag, size_t offset) {
  static_assert(std::is_same_v<Want, Have>, "record member of the wrong type for its kind");
  return {flags, kind, tag, static_cast<uint16_t>(offset)};
}
#define KRB_BIND(Type, kind, flags, tag, R, m) \
  Bound<Type, std::remove_cvref_t<decltype(std::declval<R&>().m)>>(flags, kind, tag, offsetof(R, m))
#define INTEGER(flags, tag, R, m) KRB_BIND(int32_t, kAsn1Integer, flags, tag, R, m)
#define BITS(flags, tag, R, m) KRB_BIND(uint32_t, kAsn1BitString, flags, tag, R, m)
#define OCTETS(flags, tag, R, m) KRB_BIND(KrbData, kAsn1Octets, flags, tag, R, m)
#define STRING(flags, tag, R, m) KRB_BIND(KrbData, kAsn1GeneralString, flags, tag, R, m)
#define TIME(flags, tag, R, m) KRB_BIND(int64_t, kAsn1Time, flags, tag, R, m)
#define KEPT(flags, tag, R, m) KRB_BIND(KrbData, kAsn1Kept, flags, tag, R, m)
#define RAW(flags, tag, R, m) KRB_BIND(KrbData, kAsn1Raw, flags, tag, R, m)

constexpr uint8_t kOpt = kAsn1Optional;
constexpr uint8_t kBare = kAsn1NoOuterTag;
constexpr uint8_t C(int n) { return Asn1Context(n); }

template <size_t... N>
constexpr auto Join(const std::array<Asn1Field, N>&... parts) {
  std::array<Asn1Field, (N + ...)> out{};
  size_t i = 0;
  ((std::copy(parts.begin(), parts.end(), out.begin() + i), i += N), ...);
  return out;
}

template <class... F>
constexpr std::array<Asn1Field, sizeof...(F)> Fields(F... f) {
  return {f...};
}

// The fields of `inner` inside a SEQUENCE with the given flags and outer tag.
template <size_t N>
constexpr auto Sequence(uint8_t flags, uint8_t tag, const std::array<Asn1Field, N>& inner) {
  return Join(Fields(Asn1Field{flags, kAsn1Begin, tag, 0}), inner, Fields(Asn1Field{0, kAsn1End, 0, 0}));
}

// The fields of a nested record placed at `base` in the outer record.
template <size_t N>
constexpr auto At(std::array<Asn1Field, N> fields, size_t base) {
  for (Asn1Field& f : fields)
    if (f.kind != kAsn1Begin && f.kind != kAsn1End) f.offset = static_cast<uint16_t>(f.offset + base);
  return fields;
}

// Balanced markers, at most eight deep, raw elements always with an outer tag.
template <size_t N>
constexpr bool WellFormed(const std::array<Asn1Field, N>& fields) {
  int depth = 0;
  for (const Asn1Field& f : fields) {
    if (f.kind == kAsn1Begin && ++depth > kAsn1MaxDepth) return false;
    if (f.kind == kAsn1End && --depth < 0) return false;
    if (f.kind == kAsn1Raw && (f.flags & kAsn1NoOuterTag)) return false;
  }
  return depth == 0;
}

// The template over a field list, which must be well formed (checked while compiling).
template <size_t N>
consteval Asn1Template Template(const std::array<Asn1Field, N>& fields) {
  if (!WellFormed(fields)) throw "malformed message template";
  return {fields.data(), static_cast<uint16_t>(N)};
}

using Ed = KrbEncryptedDataRecord;
constexpr auto kEncryptedDataBody =
    Fields(INTEGER(0, C(0), Ed, etype), INTEGER(kOpt, C(1), Ed, kvno), OCTETS(0, C(2), Ed, cipher));

using Body = KrbReqBodyRecord;
constexpr auto kReqBodyContent =
    Join(Fields(BITS(0, C(0), Body, kdcOptions), KEPT(0, C(1), Body, cname), STRING(0, C(2), Body, realm),
                KEPT(kOpt, C(3), Body, sname), TIME(kOpt, C(4), Body, from), TIME(0, C(5), Body, till),
                TIME(kOpt, C(6), Body, rtime), INTEGER(0, C(7), Body, nonce)),
         Sequence(0, C(8), Fields(INTEGER(kBare, 0, Body, etypes[0]))));

using Rep = KrbEncKdcRepPartRecord;
constexpr auto EncKdcRepPart(uint8_t tag) {
  return Sequence(
      0, tag,
      Join(Sequence(0, C(0), Fields(INTEGER(0, C(0), Rep, keyType), OCTETS(0, C(1), Rep, keyValue))),
           Sequence(0, C(1), Sequence(kBare, 0, Fields(INTEGER(0, C(0), Rep, lrType), TIME(0, C(1), Rep, lrValue)))),
           Fields(INTEGER(0, C(2), Rep, nonce), TIME(kOpt, C(3), Rep, keyExpiration), BITS(0, C(4), Rep, flags),
                  TIME(0, C(5), Rep, authtime), TIME(kOpt, C(6), Rep, starttime), TIME(0, C(7), Rep, endtime),
                  TIME(kOpt, C(8), Rep, renewTill), STRING(0, C(9), Rep, srealm), KEPT(0, C(10), Rep, sname),
                  KEPT(kOpt, C(11), Rep, caddr))));
}

using Kdc = KrbKdcRepRecord;
constexpr auto KdcRep(uint8_t tag) {
  return Sequence(
      0, tag,
      Join(Fields(INTEGER(0, C(0), Kdc, pvno), INTEGER(0, C(1), Kdc, msgType), KEPT(kOpt, C(2), Kdc, padata),
                  STRING(0, C(3), Kdc, crealm), KEPT(0, C(4), Kdc, cname), RAW(0, C(5), Kdc, ticket)),
           Sequence(0, C(6), At(kEncryptedDataBody, offsetof(Kdc, encPart)))));
}

using Pn = KrbPrincipalNameRecord;
constexpr auto kPrincipalNameFields =
    Join(Fields(INTEGER(0, C(0), Pn, nameType)),
         Sequence(0, C(1), Fields(STRING(kBare, 0, Pn, first), STRING(kBare | kOpt, 0, Pn, second))));

constexpr auto kEncryptedDataFields = Sequence(kBare, 0, kEncryptedDataBody);

using Tkt = KrbTicketRecord;
constexpr auto kTicketFields =
    Sequence(0, Asn1Application(1),
             Join(Fields(INTEGER(0, C(0), Tkt, tktVno), STRING(0, C(1), Tkt, realm), KEPT(0, C(2), Tkt, sname)),
                  Sequence(0, C(3), At(kEncryptedDataBody, offsetof(Tkt, encPart)))));

using Etp = KrbEncTicketPartRecord;
constexpr auto kEncTicketPartFields =
    Sequence(0, Asn1Application(3),
             Join(Fields(BITS(0, C(0), Etp, flags)),
                  Sequence(0, C(1), Fields(INTEGER(0, C(0), Etp, keyType), OCTETS(0, C(1), Etp, keyValue))),
                  Fields(STRING(0, C(2), Etp, crealm), KEPT(0, C(3), Etp, cname), KEPT(0, C(4), Etp, transited),
                         TIME(0, C(5), Etp, authtime), TIME(kOpt, C(6), Etp, starttime), TIME(0, C(7), Etp, endtime),
                         TIME(kOpt, C(8), Etp, renewTill), KEPT(kOpt, C(9), Etp, caddr),
                         RAW(kOpt, C(10), Etp, authorizationData))));

using Au = KrbAuthenticatorRecord;
constexpr auto kAuthenticatorFields = Sequence(
    0, Asn1Application(2),
    Join(Fields(INTEGER(0, C(0), Au, vno), STRING(0, C(1), Au, crealm), KEPT(0, C(2), Au, cname)),
         Sequence(kOpt, C(3), Fields(INTEGER(kOpt, C(0), Au, checksumType), OCTETS(kOpt, C(1), Au, checksum))),
         Fields(INTEGER(0, C(4), Au, cusec), TIME(0, C(5), Au, ctime)),
         Sequence(kOpt, C(6), Fields(INTEGER(kOpt, C(0), Au, subkeyType), OCTETS(kOpt, C(1), Au, subkeyValue))),
         Fields(INTEGER(kOpt, C(7), Au, seqNumber))));

using Ap = KrbApReqRecord;
constexpr auto kApReqFields = Sequence(0, Asn1Application(14),
                                       Join(Fields(INTEGER(0, C(0), Ap, pvno), INTEGER(0, C(1), Ap, msgType),
                                                   BITS(0, C(2), Ap, apOptions), RAW(0, C(3), Ap, ticket)),
                                            Sequence(0, C(4), At(kEncryptedDataBody, offsetof(Ap, authenticator)))));

using As = KrbAsReqRecord;
constexpr auto kAsReqFields =
    Sequence(0, Asn1Application(10),
             Join(Fields(INTEGER(0, C(1), As, pvno), INTEGER(0, C(2), As, msgType)),
                  Sequence(kOpt, C(3),
                           Sequence(kOpt | kBare, 0,
                                    Fields(INTEGER(kOpt, C(1), As, padataType), OCTETS(kOpt, C(2), As, padataValue)))),
                  Sequence(0, C(4), At(kReqBodyContent, offsetof(As, body)))));

using Tgs = KrbTgsReqRecord;
constexpr auto kTgsReqFields = Sequence(
    0, Asn1Application(12),
    Join(Fields(INTEGER(0, C(1), Tgs, pvno), INTEGER(0, C(2), Tgs, msgType)),
         Sequence(0, C(3),
                  Sequence(kBare, 0, Fields(INTEGER(0, C(1), Tgs, padataType), OCTETS(0, C(2), Tgs, padataValue)))),
         Fields(RAW(0, C(4), Tgs, body))));

constexpr auto kReqBodyFields = Sequence(kBare, 0, kReqBodyContent);

constexpr auto kReqBodyCrossFields =
    Sequence(kBare, 0,
             Join(Fields(BITS(0, C(0), Body, kdcOptions), STRING(0, C(2), Body, realm), KEPT(kOpt, C(3), Body, sname),
                         TIME(0, C(5), Body, till), INTEGER(0, C(7), Body, nonce)),
                  Sequence(0, C(8),
                           Fields(INTEGER(kBare, 0, Body, etypes[0]), INTEGER(kBare, 0, Body, etypes[1]),
                                  INTEGER(kBare, 0, Body, etypes[2])))));

constexpr auto kAsRepFields = KdcRep(Asn1Application(11));
constexpr auto kTgsRepFields = KdcRep(Asn1Application(13));
constexpr auto kEncAsRepPartFields = EncKdcRepPart(kKrbTagEncAsRepPart);
constexpr auto kEncTgsRepPartFields = EncKdcRepPart(kKrbTagEncTgsRepPart);

using Err = KrbErrorRecord;
constexpr auto kKrbErrorFields =
    Sequence(0, kKrbTagError,
             Fields(INTEGER(0, C(0), Err, pvno), INTEGER(0, C(1), Err, msgType), TIME(kOpt, C(2), Err, ctime),
                    INTEGER(kOpt, C(3), Err, cusec), TIME(0, C(4), Err, stime), INTEGER(0, C(5), Err, susec),
                    INTEGER(0, C(6), Err, errorCode), STRING(kOpt, C(7), Err, crealm), KEPT(kOpt, C(8), Err, cname),
                    STRING(0, C(9), Err, realm), KEPT(0, C(10), Err, sname), STRING(kOpt, C(11), Err, etext),
                    OCTETS(kOpt, C(12), Err, edata)));

using Ts = KrbPaEncTsEncRecord;
constexpr auto kPaEncTsEncFields =
    Sequence(kBare, 0, Fields(TIME(0, C(0), Ts, patimestamp), INTEGER(kOpt, C(1), Ts, pausec)));

using Seq = KrbSequenceOfRecord;
constexpr auto kSequenceOfFields = Fields(KEPT(kBare, 0, Seq, content));

using Pa = KrbPaDataRecord;
constexpr auto kPaDataFields = Sequence(kBare, 0, Fields(INTEGER(0, C(1), Pa, type), OCTETS(0, C(2), Pa, value)));

using Ei = KrbEtypeInfo2EntryRecord;
constexpr auto kEtypeInfo2EntryFields = Sequence(
    kBare, 0, Fields(INTEGER(0, C(0), Ei, etype), RAW(kOpt, C(1), Ei, salt), OCTETS(kOpt, C(2), Ei, s2kparams)));

using Str = KrbStringRecord;
constexpr auto kKerberosStringFields = Fields(STRING(kBare, 0, Str, text));

}  // namespace

const Asn1Template kAsn1PrincipalName = Template(kPrincipalNameFields);
const Asn1Template kAsn1EncryptedData = Template(kEncryptedDataFields);
const Asn1Template kAsn1Ticket = Template(kTicketFields);
const Asn1Template kAsn1EncTicketPart = Template(kEncTicketPartFields);
const Asn1Template kAsn1Authenticator = Template(kAuthenticatorFields);
const Asn1Template kAsn1ApReq = Template(kApReqFields);
const Asn1Template kAsn1AsReq = Template(kAsReqFields);
const Asn1Template kAsn1TgsReq = Template(kTgsReqFields);
const Asn1Template kAsn1ReqBody = Template(kReqBodyFields);
const Asn1Template kAsn1ReqBodyCross = Template(kReqBodyCrossFields);
const Asn1Template kAsn1AsRep = Template(kAsRepFields);
const Asn1Template kAsn1TgsRep = Template(kTgsRepFields);
const Asn1Template kAsn1EncAsRepPart = Template(kEncAsRepPartFields);
const Asn1Template kAsn1EncTgsRepPart = Template(kEncTgsRepPartFields);
const Asn1Template kAsn1KrbError = Template(kKrbErrorFields);
const Asn1Template kAsn1PaEncTsEnc = Template(kPaEncTsEncFields);
const Asn1Template kAsn1SequenceOf = Template(kSequenceOfFields);
const Asn1Template kAsn1PaData = Template(kPaDataFields);
const Asn1Template kAsn1EtypeInfo2Entry = Template(kEtypeInfo2EntryFields);
const Asn1Template kAsn1KerberosString = Template(kKerberosStringFields);

}  // namespace ost

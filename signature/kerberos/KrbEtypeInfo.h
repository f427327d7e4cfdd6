// What a KDC says of the user's keys (RFC 4120 sections 3.1.3 and 5.2.7.5): the METHOD-DATA of a
// PREAUTH_REQUIRED error, or the padata of an AS-REP, lists the pre-authentication the KDC takes
// and, in PA-ETYPE-INFO2, the etypes it holds a key of with their salts and string-to-key
// parameters. A user's key is derived from these, not from the default salt: sites give users
// other salts (no realm, the realm only, a random one), and a user may hold no key of the etype
// the client offers at all.
//
// Bounds on what the KDC names: a salt of at most 1,024 bytes and, for AES (RFC 3962), an
// iteration count of 1 to 2^24 in exactly four bytes; beyond them the reply is refused as
// malformed.
#pragma once

#include <cstdint>

#include "signature/kerberos/KrbData.h"

namespace ost {

inline constexpr uint32_t kKrbMaxSaltBytes = 1024;
inline constexpr uint32_t kKrbMaxIterations = 1u << 24;
inline constexpr uint32_t kKrbDefaultIterations = 4096;  // RFC 3962, when the KDC names none

// The KDC's word on the key of one etype.
struct KrbEtypeInfo {
  bool hasSalt = false;  // false: the default salt (the realm and the name components)
  KrbData salt;          // points into the message
  uint32_t iterations = kKrbDefaultIterations;
};

// The content of the METHOD-DATA that a KRB-ERROR carries as its e-data: kKrbOk or a codec code.
int KrbMethodDataOfError(const KrbData& eData, KrbData& methodData);

// Looks through a METHOD-DATA (the content of its SEQUENCE OF) for the ETYPE-INFO2 entry of
// `etype`, the first when there are several. kKrbOk with `info` filled; kKrbErrEtypeNoSupport when
// there is no entry for the etype or, with `needTimestamp`, when the KDC does not take
// PA-ENC-TIMESTAMP; a codec code when the bytes are not DER of these types; kKrbBadEtypeInfo
// when the entry is beyond the bounds above.
int KrbFindEtypeInfo(const KrbData& methodData, int32_t etype, bool needTimestamp, KrbEtypeInfo& info);

}  // namespace ost

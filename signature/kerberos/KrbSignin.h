// The Kerberos password check of a sign-in: the four steps of the client (AS exchange for the
// user, TGS exchange for the file's service host, an AP-REQ for that ticket, and its verification
// as the host itself with the host's key), over the file's password servers in turn and, when the
// home realm refuses, over its cross realms. Step 4 succeeds only when the service ticket is
// encrypted with the host's key, which only a KDC that knows that key can produce: a KDC that
// accepted any password still fails it.
//
// Properties of the secured file format, kept as they are: the file names the KDC and holds the
// service secret, and accepts DES and RC4 session keys.
//
// Texts: names, hosts and realms are converted with the code page of the file's language (realms
// upper-cased, ASCII letters); passwords and the service secret are derived as their RFCs say,
// from UTF-8 for AES (RFC 3962) and from UTF-16LE for RC4-HMAC (RFC 4757), so that a non-ASCII
// password gives the KDC's keys; the user's AES key takes the salt and iteration count the KDC
// names for it, and a KDC that holds no key of the file's etype for the user fails the check
// (-11) without a timestamp sent or a failure counted. A text that does not fit its field (user
// name, password and service secret 32 bytes, in UTF-8 for the secrets; hosts, realms and
// principals 128 bytes) fails the check instead of being cut. Every key and password is wiped
// when the check ends; nothing of them is logged or returned.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "signature/kerberos/KrbContext.h"
#include "signature/kerberos/SigninCodes.h"

namespace ost {

// Results of one check through the client, before they become sign-in codes; 1 to 4 mean that
// the KDC could not be reached.
enum KrbAuthResult : int32_t {
  kKrbAuthOk = 0,
  kKrbAuthKdcNotFound = 2,         // host name lookup failed
  kKrbAuthKdcUnreachable = 4,      // no connection, or no reply
  kKrbAuthClientNotValid = 21,     // -21, -1
  kKrbAuthServiceNotValid = 22,    // -22, -2
  kKrbAuthTypeNotSupported = 23,   // -17, -16
  kKrbAuthPreauthFailed = 24,      // -25, -24
  kKrbAuthEtypeNotSupported = 25,  // -15, -14
  kKrbAuthRefused = 26,            // the other KDC and AP errors of RFC 4120
  kKrbAuthKeyExpired = 27,         // -23
  kKrbAuthNotAllowedNow = 28,      // -37, -11, -10
  kKrbAuthWrongPassword = 31,      // the AS reply did not decrypt with the user's key
  kKrbAuthWrongServiceKey = 32,    // the service ticket did not decrypt with the host's key
  kKrbAuthClientUnknown = 33,      // -6
  kKrbAuthServiceUnknown = 34,     // -7
  kKrbAuthClientRevoked = 35,      // -18
  kKrbAuthServiceRevoked = 36,     // -19
  kKrbAuthReplyTooLong = 37,       // -35931
  kKrbAuthWrongRealm = 38,         // -68
  kKrbAuthBadPrincipal = 99,       // a principal text without exactly one "@" (or malformed)
  kKrbAuthFailed = 100,            // anything else: keys, slots, the client's own codes
};

inline bool KrbAuthKdcUnreachable(int32_t result) { return result >= 1 && result <= 4; }

// A client code (KrbCodes.h) as a check result.
int32_t MapKerberosError(int32_t code);
// A check result as a sign-in code of the home realm (-10 wrong password, -16 pre-authentication
// failed, else -11) or of a cross realm (-19, -20, -21).
int32_t MapSigninKerberosResult(int32_t result, bool crossRealm);

// Non-empty, exactly one "@", at most one "/" and that before the "@".
bool IsPrincipalText(std::string_view text);

// One side of a check: its principal text (in the file's code page), its secret and etype.
struct KrbParty {
  std::string_view principal;
  std::u16string_view secret;
  int32_t etype;
};

struct KrbKdcText {
  std::string host;
  std::string port;  // decimal
};

// One check through the client on a context whose KDC is set: AS, TGS, AP-REQ and its
// verification. With `crossMark` (the cross-realm entry's number + 1) the TGS exchange asks the
// context's KDC for a ticket to the home realm's "krbtgt", then the home KDC for the service.
int32_t KerberosAuthenticate(KrbContext& context, const KrbParty& client, const KrbParty& service,
                             const KrbKdcText& homeKdc, std::string_view crossRealm, int crossMark);

struct KrbPasswordServer {
  int32_t port;
  std::u16string host;
};

struct KrbCrossRealmServer {
  int32_t port;
  std::u16string host;
  std::u16string realm;
};

// What the reference file says of its Kerberos sign-in.
struct KrbSigninSettings {
  std::span<const KrbPasswordServer> passwordServers;  // tried in order
  std::u16string_view realm;                           // the login text: the home realm
  std::u16string_view serviceHost;                     // the first login-server text
  std::u16string_view serviceSecret;                   // the second login-server text
  int32_t etype = 0;                                   // the login option: 17, 18 or 23
  uint32_t codePage = 0;                               // of the file's language
  bool crossRealmOn = false;
  std::span<const KrbCrossRealmServer> crossRealms;  // tried in order after a home failure
};

struct KrbSigninCheck {
  int32_t result;        // 0, -10, -11, -16 (home realm); -19, -20, -21 (the last cross realm)
  int32_t homeResult;    // the home realm's code, also when a cross realm decided
  bool countsAsFailure;  // a failed attempt for the file's lockout: the home realm said -10 or
                         // -16, or a cross realm said -19 or -20
};

// The password check over the two contexts (home realm, cross realm), which are wiped afterwards.
// A cross realm that accepts the user ends the walk over the cross realms.
KrbSigninCheck KrbCheckSigninPassword(KrbContext& home, KrbContext& cross, const KrbSigninSettings& settings,
                                      std::u16string_view user, std::u16string_view password);

// The program's sign-in state (these two contexts and the sign-in groups' counter of sign-in
// numbers) belongs to the thread that first asks for it: the UI thread. True on that thread; the
// first call claims it.
bool IsSigninThread();

// The program's two contexts of password checks; any thread but the owner gets nullptr.
KrbContext* KrbSigninHomeContext();
KrbContext* KrbSigninCrossRealmContext();

// The password check on the program's two contexts; from another thread than their owner it
// checks nothing and answers -11 (and writes a line saying so to standard error).
KrbSigninCheck KrbCheckSigninPassword(const KrbSigninSettings& settings, std::u16string_view user,
                                      std::u16string_view password);

}  // namespace ost

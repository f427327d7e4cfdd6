#include "signature/kerberos/KrbSignin.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "foundation/Wipe.h"
#include "platform/CodePage.h"
#include "platform/TextCodec.h"
#include "signature/kerberos/Enctypes.h"
#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbMessages.h"

namespace ost {
namespace {

constexpr int64_t kTicketLifetime = 300;
constexpr size_t kNameField = 32;   // user name, password and service secret
constexpr size_t kTextField = 128;  // hosts, realms, principals
constexpr size_t kSaltLimit = 100;

// A text that held a secret, wiped when it goes.
struct SecretText {
  std::string text;
  ~SecretText() { SecureZero(text.data(), text.size()); }
};

struct KeyBuffer {
  uint8_t bytes[32];
  KrbData data = KrbBuffer(bytes, sizeof bytes);
  ~KeyBuffer() { SecureZero(bytes, sizeof bytes); }
};

// The slots one check takes, all given back when it ends, on every path.
class Slots {
 public:
  explicit Slots(KrbContext& context) : context_(context) {}
  ~Slots() {
    for (int i = 0; i < count_; ++i) KrbReleaseCredential(context_, taken_[i]);
  }
  KrbCredential* Take() {
    KrbCredential* c = KrbAcquireCredential(context_);
    if (c != nullptr) taken_[count_++] = c;
    return c;
  }

 private:
  KrbContext& context_;
  KrbCredential* taken_[4] = {};
  int count_ = 0;
};

// The default salt of a principal (RFC 3962): the realm followed by the name components, at
// most kSaltLimit bytes (false when longer).
struct DefaultSalt {
  uint8_t bytes[kSaltLimit];
  size_t length = 0;

  bool Of(const KrbPrincipal& principal) {
    length = size_t{principal.realmLength} + principal.firstLength + principal.secondLength;
    if (length > kSaltLimit) return false;
    std::memcpy(bytes, principal.realm, principal.realmLength);
    std::memcpy(bytes + principal.realmLength, principal.first, principal.firstLength);
    if (principal.secondLength > 0)
      std::memcpy(bytes + principal.realmLength + principal.firstLength, principal.second, principal.secondLength);
    return true;
  }
  KrbData View() const { return KrbView(bytes, length); }
};

// The long-term key of a secret for a principal and etype: AES from the UTF-8 bytes with the
// default salt (RFC 3962), RC4-HMAC from the UTF-16LE text (RFC 4757). `utf8` and `salt` receive
// what an AES key was made of, for deriving it again from what the KDC names.
bool DeriveKerberosKey(KrbContext& context, int32_t etype, std::u16string_view secret, const KrbPrincipal& principal,
                       KrbData& key, SecretText& utf8, DefaultSalt& salt) {
  if (etype == kEtypeRc4Hmac) return KrbStringToKeyRc4(secret, key) == kKrbOk;
  if (etype != kEtypeAes128CtsHmacSha1 && etype != kEtypeAes256CtsHmacSha1) return false;
  if (!salt.Of(principal)) return false;
  utf8.text = Utf16ToUtf8(secret);
  return KrbStringToKeyAes(context, etype, KrbView(utf8.text.data(), utf8.text.size()), salt.View(), key) == kKrbOk;
}

std::string Narrow(uint32_t codePage, std::u16string_view text) { return WideToMultiByte(codePage, text); }

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The converted texts of one sign-in, and whether each fits its field.
struct SigninTexts {
  std::string user;
  SecretText password;  // UTF-8, for the field check
  SecretText secret;
  std::string homeRealm;
  std::string servicePrincipal;  // host/<service host>@<home realm>
  bool fit = false;

  SigninTexts(const KrbSigninSettings& s, std::u16string_view userName, std::u16string_view pass) {
    user = Narrow(s.codePage, userName);
    password.text = Utf16ToUtf8(pass);
    secret.text = Utf16ToUtf8(s.serviceSecret);
    homeRealm = UpperAscii(Narrow(s.codePage, s.realm));
    const std::string host = Narrow(s.codePage, s.serviceHost);
    servicePrincipal = "host/" + host + "@" + homeRealm;
    fit = user.size() <= kNameField && password.text.size() <= kNameField && secret.text.size() <= kNameField &&
          homeRealm.size() <= kTextField && host.size() <= kTextField && servicePrincipal.size() <= kTextField;
  }
};

int32_t CheckHomeRealm(KrbContext& home, const KrbSigninSettings& s, const SigninTexts& t, std::u16string_view password,
                       bool& firstUnreachable) {
  firstUnreachable = false;
  if (s.passwordServers.empty() || !t.fit) return kSigninKerberosFailed;
  const std::string client = t.user + "@" + t.homeRealm;
  if (client.size() > kTextField) return kSigninKerberosFailed;
  KrbInitContext(home);
  int32_t last = kKrbAuthFailed;
  for (size_t i = 0; i < s.passwordServers.size(); ++i) {
    const std::string host = Narrow(s.codePage, s.passwordServers[i].host);
    const std::string port = std::to_string(s.passwordServers[i].port);
    if (host.size() > kTextField || KrbSetKdc(home, host.c_str(), port.c_str()) != kKrbOk) {
      last = kKrbKdcAddressRefused;
      break;
    }
    last = KerberosAuthenticate(home, {client, password, s.etype}, {t.servicePrincipal, s.serviceSecret, s.etype}, {},
                                {}, 0);
    if (!KrbAuthKdcUnreachable(last)) break;
    if (i == 0) firstUnreachable = true;
  }
  return MapSigninKerberosResult(last, false);
}

int32_t CheckCrossRealm(KrbContext& cross, const KrbSigninSettings& s, const SigninTexts& t,
                        std::u16string_view password, size_t crossIndex, size_t homeServerIndex) {
  if (!t.fit || homeServerIndex >= s.passwordServers.size()) return kSigninCrossFailed;
  const KrbCrossRealmServer& entry = s.crossRealms[crossIndex];
  const std::string realm = UpperAscii(Narrow(s.codePage, entry.realm));
  const std::string kdc = Narrow(s.codePage, entry.host);
  const std::string client = t.user + "@" + realm;
  const KrbPasswordServer& homeServer = s.passwordServers[homeServerIndex];
  const KrbKdcText homeKdc{Narrow(s.codePage, homeServer.host), std::to_string(homeServer.port)};
  if (realm.size() > kTextField || kdc.size() > kTextField || client.size() > kTextField ||
      homeKdc.host.size() > kTextField)
    return kSigninCrossFailed;
  KrbInitContext(cross);
  if (KrbSetKdc(cross, kdc.c_str(), std::to_string(entry.port).c_str()) != kKrbOk) return kSigninCrossFailed;
  const int32_t r =
      KerberosAuthenticate(cross, {client, password, s.etype}, {t.servicePrincipal, s.serviceSecret, s.etype}, homeKdc,
                           realm, static_cast<int>(crossIndex) + 1);
  return MapSigninKerberosResult(r, true);
}

std::atomic<std::thread::id> g_owner;
KrbContext g_homeContext;
KrbContext g_crossContext;

KrbContext* OwnedBy(KrbContext& context) { return IsSigninThread() ? &context : nullptr; }

}  // namespace

int32_t MapKerberosError(int32_t code) {
  switch (code) {
    case kKrbOk: return kKrbAuthOk;
    case kKrbReplyTooLong: return kKrbAuthReplyTooLong;
    case kKrbReceiveFailed:
    case kKrbSendFailed:
    case kKrbConnectFailed:
    case kKrbSocketFailed: return kKrbAuthKdcUnreachable;
    case kKrbHostNotFound: return kKrbAuthKdcNotFound;
    case -68: return kKrbAuthWrongRealm;
    case -37:
    case -11:
    case -10: return kKrbAuthNotAllowedNow;
    case -25:
    case -24: return kKrbAuthPreauthFailed;
    case -23: return kKrbAuthKeyExpired;
    case -22:
    case -2: return kKrbAuthServiceNotValid;
    case -21:
    case -1: return kKrbAuthClientNotValid;
    case -19: return kKrbAuthServiceRevoked;
    case -18: return kKrbAuthClientRevoked;
    case -17:
    case -16: return kKrbAuthTypeNotSupported;
    case -15:
    case -14: return kKrbAuthEtypeNotSupported;
    case -7: return kKrbAuthServiceUnknown;
    case -6: return kKrbAuthClientUnknown;
    default: break;
  }
  const bool refused = code == -61 || code == -60 || (code <= -44 && code >= -52) || (code <= -38 && code >= -42) ||
                       (code <= -32 && code >= -36) || (code <= -26 && code >= -29) || code == -20 || code == -13 ||
                       code == -12 || code == -9 || code == -8;
  return refused ? kKrbAuthRefused : kKrbAuthFailed;
}

int32_t MapSigninKerberosResult(int32_t result, bool crossRealm) {
  switch (result) {
    case kKrbAuthOk: return kSigninOk;
    case kKrbAuthPreauthFailed: return crossRealm ? kSigninCrossPreauthFailed : kSigninPreauthFailed;
    case kKrbAuthWrongPassword: return crossRealm ? kSigninCrossWrongPassword : kSigninWrongPassword;
    default: return crossRealm ? kSigninCrossFailed : kSigninKerberosFailed;
  }
}

bool IsPrincipalText(std::string_view text) {
  const size_t at = text.find('@');
  if (text.empty() || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
  const size_t slash = text.find('/');
  return slash == std::string_view::npos || (slash < at && text.find('/', slash + 1) == std::string_view::npos);
}

int32_t KerberosAuthenticate(KrbContext& context, const KrbParty& client, const KrbParty& service,
                             const KrbKdcText& homeKdc, std::string_view crossRealm, int crossMark) {
  if (!IsPrincipalText(client.principal) || !IsPrincipalText(service.principal)) return kKrbAuthBadPrincipal;
  KrbPrincipalBuffer user, host;
  int rc = KrbParsePrincipal(kKrbNtPrincipal, client.principal.data(), client.principal.size(), user.principal);
  if (rc != kKrbOk) return MapKerberosError(rc);
  rc = KrbParsePrincipal(crossMark ? kKrbNtSrvInst : kKrbNtPrincipal, service.principal.data(),
                         service.principal.size(), host.principal);
  if (rc != kKrbOk) return MapKerberosError(rc);
  KeyBuffer userKey;
  SecretText userPassword;
  DefaultSalt userSalt;
  if (!DeriveKerberosKey(context, client.etype, client.secret, user.principal, userKey.data, userPassword, userSalt))
    return kKrbAuthFailed;
  const KrbClientSecret userSecret{KrbView(userPassword.text.data(), userPassword.text.size()), userSalt.View()};

  Slots slots(context);
  KrbCredential* tgt = slots.Take();
  if (tgt == nullptr) return kKrbAuthFailed;
  rc = KrbGetInitialTicket(context, user.principal, kTicketLifetime, client.etype, userKey.data, *tgt, &userSecret);
  if (rc == kKrbErrIntegrity) return kKrbAuthWrongPassword;
  if (rc != kKrbOk) return MapKerberosError(rc);

  KrbCredential* ticket = slots.Take();
  if (ticket == nullptr) return kKrbAuthFailed;
  rc = KrbGetServiceTicket(context, user.principal, host.principal, kTicketLifetime, service.etype, *tgt, *ticket,
                           crossMark != 0);
  if (rc != kKrbOk) return MapKerberosError(rc);
  if (crossMark != 0) {
    // The cross realm's KDC gave a ticket to the home realm's "krbtgt"; the home KDC turns it
    // into the service ticket. A ticket of any other realm would need a walk through realms
    // this check does not know.
    const size_t compared = std::min<size_t>(crossRealm.size(), decltype(ticket->serverRealm)::kCapacity);
    if (ticket->serverRealm.length != compared ||
        std::memcmp(ticket->serverRealm.bytes, crossRealm.data(), compared) != 0)
      return kKrbAuthFailed;
    if ((rc = KrbSetKdc(context, homeKdc.host.c_str(), homeKdc.port.c_str())) != kKrbOk) return MapKerberosError(rc);
    rc = KrbParsePrincipal(kKrbNtSrvHst, service.principal.data(), service.principal.size(), host.principal);
    if (rc != kKrbOk) return MapKerberosError(rc);
    rc = KrbGetServiceTicket(context, user.principal, host.principal, kTicketLifetime, service.etype, *ticket, *ticket,
                             false);
    if (rc != kKrbOk) return MapKerberosError(rc);
  }

  // The KDC encrypts the ticket with the host's strongest key, whatever etype the request
  // named: the host's key is derived for the ticket's own etype.
  KeyBuffer serviceKey;
  SecretText serviceUtf8;
  DefaultSalt serviceSalt;
  if (!DeriveKerberosKey(context, ticket->ticketEtype, service.secret, host.principal, serviceKey.data, serviceUtf8,
                         serviceSalt))
    return kKrbAuthFailed;
  const uint8_t* apRequest = nullptr;
  uint16_t apLength = 0;
  KrbApRecord* made = nullptr;
  rc = KrbMakeApRequest(context, *ticket, kKrbApMutualRequired, 0, nullptr, &apRequest, &apLength, &made, false);
  if (rc != kKrbOk) {
    KrbReleaseApRecord(made);
    return MapKerberosError(rc);
  }
  KrbCredential* work = slots.Take();
  KrbApRecord* verified = nullptr;
  rc = work == nullptr ? kKrbNoApRecord
                       : KrbVerifyApRequest(context, apRequest, apLength, serviceKey.data, *work, &verified);
  KrbReleaseApRecord(made);
  KrbReleaseApRecord(verified);
  if (work == nullptr) return kKrbAuthFailed;
  if (rc == kKrbErrIntegrity) return kKrbAuthWrongServiceKey;
  return MapKerberosError(rc);
}

KrbSigninCheck KrbCheckSigninPassword(KrbContext& home, KrbContext& cross, const KrbSigninSettings& settings,
                                      std::u16string_view user, std::u16string_view password) {
  const SigninTexts texts(settings, user, password);
  bool firstUnreachable = false;
  const int32_t homeResult = CheckHomeRealm(home, settings, texts, password, firstUnreachable);
  int32_t result = homeResult;
  bool crossRefusedPassword = false;
  if (homeResult != kSigninOk && settings.crossRealmOn) {
    // With the first password server unreachable the home KDC is the second, if there is one.
    const size_t homeServer = firstUnreachable && settings.passwordServers.size() > 1 ? 1 : 0;
    for (size_t k = 0; k < settings.crossRealms.size(); ++k) {
      result = CheckCrossRealm(cross, settings, texts, password, k, homeServer);
      if (result == kSigninCrossWrongPassword || result == kSigninCrossPreauthFailed) crossRefusedPassword = true;
      if (result == kSigninOk) break;
    }
  }
  KrbWipeContext(home);
  KrbWipeContext(cross);
  const bool homeRefusedPassword = homeResult == kSigninWrongPassword || homeResult == kSigninPreauthFailed;
  return {result, homeResult, result != kSigninOk && (homeRefusedPassword || crossRefusedPassword)};
}

bool IsSigninThread() {
  std::thread::id expected;
  const std::thread::id me = std::this_thread::get_id();
  return g_owner.compare_exchange_strong(expected, me) || expected == me;
}

KrbContext* KrbSigninHomeContext() { return OwnedBy(g_homeContext); }
KrbContext* KrbSigninCrossRealmContext() { return OwnedBy(g_crossContext); }

KrbSigninCheck KrbCheckSigninPassword(const KrbSigninSettings& settings, std::u16string_view user,
                                      std::u16string_view password) {
  KrbContext* home = KrbSigninHomeContext();
  KrbContext* cross = KrbSigninCrossRealmContext();
  if (home == nullptr || cross == nullptr) {
    std::fputs("Kerberos password check refused: its contexts belong to another thread\n", stderr);
    return {kSigninKerberosFailed, kSigninKerberosFailed, false};
  }
  return KrbCheckSigninPassword(*home, *cross, settings, user, password);
}

}  // namespace ost

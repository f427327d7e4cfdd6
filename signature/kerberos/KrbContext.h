// The Kerberos 5 client (RFC 4120) of the password checks: AS-REQ/AS-REP with PA-ENC-TIMESTAMP
// pre-authentication, TGS-REQ/TGS-REP with PA-TGS-REQ (also across realms), building an AP-REQ,
// verifying an AP-REQ on the service side with a replay cache, reading KRB-ERROR, and the TCP
// transport of RFC 4120 section 7.2.2.
//
// One context holds all state and every buffer of the client; nothing is allocated. Departures
// from the RFC: TCP only, with a new connection per request and one 12 s deadline for all the
// connecting, sending and receiving with each KDC; an AS-REQ offers exactly one encryption type;
// a principal has at most two name components; authenticator times have whole-second resolution.
// The user's key follows the salt and string-to-key parameters the KDC names (KrbEtypeInfo.h).
//
// Key usages (RFC 4120 section 7.5.1): 1 PA-ENC-TIMESTAMP, 2 ticket, 3 AS-REP part, 6 and 7 the
// TGS-REQ authenticator checksum and authenticator, 8 TGS-REP part, 11 AP-REQ authenticator.
//
// A context is used by one caller at a time: two operations on one context must not overlap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "signature/kerberos/KeyDerivation.h"
#include "signature/kerberos/KrbData.h"

namespace ost {

inline constexpr size_t kKrbMessageSize = 65535;
inline constexpr int64_t kKrbClockSkew = 300;
inline constexpr uint32_t kKrbTransportTimeoutMs = 12000;

inline constexpr uint32_t kKrbFlagInvalid = 0x01000000;  // TicketFlags bit 7
inline constexpr uint32_t kKrbFlagInitial = 0x00400000;  // bit 9
inline constexpr uint32_t kKrbOptionsForwardableRenewable = 0x40800000;
inline constexpr uint32_t kKrbApMutualRequired = 0x20000000;

// A parsed principal name. The components and the realm point into the caller's text, which must
// outlive the principal; the encoded name (PrincipalName content) goes to the caller's buffer.
struct KrbPrincipal {
  KrbData encodedName;  // supplied with its capacity (100)
  int32_t nameType;
  const char* first;
  uint16_t firstLength;
  const char* second;  // length 0 for a one-component name
  uint16_t secondLength;
  const char* realm;
  uint16_t realmLength;
};

inline constexpr uint16_t kKrbEncodedNameCapacity = 100;

// A principal with the storage of its encoded name (it points into itself: not copied).
struct KrbPrincipalBuffer {
  uint8_t bytes[kKrbEncodedNameCapacity];
  KrbPrincipal principal{KrbBuffer(bytes, sizeof bytes), 0, nullptr, 0, nullptr, 0, nullptr, 0};

  KrbPrincipalBuffer() = default;
  KrbPrincipalBuffer(const KrbPrincipalBuffer&) = delete;
  KrbPrincipalBuffer& operator=(const KrbPrincipalBuffer&) = delete;
};

enum KrbSlotState : uint8_t { kKrbSlotFree = 0, kKrbSlotReleased = 1, kKrbSlotInUse = 2 };

// One ticket and what the KDC said about it (or what a decoded Ticket holds).
struct KrbCredential {
  uint8_t state;
  KrbField<64> serverRealm;
  KrbField<100> serverName;  // encoded sname content
  int32_t ticketEtype;       // of the Ticket's enc-part: the key the service decrypts it with
  int32_t keyVersion;
  int32_t sessionKeyType;
  uint32_t flags;  // TicketFlags, bit 0 the most significant
  KrbField<32> sessionKey;
  KrbField<64> clientRealm;
  KrbField<100> clientName;  // encoded cname content
  int64_t authtime;
  int64_t starttime;
  int64_t endtime;
  int64_t renewTill;
  KrbField<24> clientAddresses;
  KrbField<kKrbMessageSize> ticket;  // the complete encoded Ticket
};

// The record of one AP exchange; nothing reads it but the caller, who gives it back.
struct KrbApRecord {
  uint8_t inUse;
  uint32_t apOptions;
  int32_t cusec;
  int64_t ctime;
  int32_t checksumType;
  KrbField<32> checksum;
  int32_t keyType;
  KrbField<32> sessionKey;
  KrbField<100> clientName;
  KrbField<100> clientRealm;
};

// One accepted authenticator.
struct KrbReplayEntry {
  KrbField<100> clientName;
  KrbField<64> clientRealm;
  int64_t ctime;  // 0: empty
  int32_t cusec;
};

struct KrbContext {
  char kdcHost[65];
  char kdcPort[9];
  // Steady-clock milliseconds by which everything said to this KDC must be done: set by its first
  // request, cleared by KrbSetKdc and KrbInitContext (0: no request yet).
  int64_t kdcDeadline;
  int64_t clockSkew;
  int64_t timeOffset;  // KDC time minus local time, from the last AS exchange; survives KrbInitContext
  int32_t preauthRequired;
  // What the last KDC reply said of the user's keys, pointing into the request area (valid until
  // the next request): the e-data of a KRB-ERROR, the padata of an AS-REP (METHOD-DATA content).
  KrbData errorData;
  KrbData replyPadata;
  KrbCredential credentials[4];
  KrbApRecord apRecords[3];
  KrbReplayEntry replay[3];
  uint8_t request[kKrbMessageSize];            // the outgoing AS-REQ or TGS-REQ, then the reply
  uint8_t body[kKrbMessageSize];               // the encoded TGS-REQ body; the "krbtgt" name of an AS-REQ
  uint8_t apRequest[kKrbMessageSize];          // the AP-REQ (and the PA-ENC-TIMESTAMP data of an AS-REQ)
  uint8_t inner[kKrbMessageSize];              // the encoded authenticator or PA-ENC-TS-ENC
  uint8_t crossName[kKrbEncodedNameCapacity];  // the encoded cross-realm "krbtgt" name
  uint8_t crypto[kKrbMessageSize];             // the output of every encryption and decryption
  Pbkdf2Scratch pbkdf2;
};

// Lays out the context: clears slots, AP records, replay entries, the pre-authentication flag
// and the KDC's deadline, sets the clock skew (300 s). The time offset and the KDC address stay.
// Returns 0.
int KrbInitContext(KrbContext& context);
// Wipes every key, ticket and message of the context (also the KDC address); only the time
// offset stays. For the end of a password check.
void KrbWipeContext(KrbContext& context);

// The KDC to talk to: a dotted IPv4 address or host name (at most 64 bytes) and a decimal port
// (at most 8 bytes). kKrbKdcMissing, kKrbKdcHostTooLong, kKrbKdcPortTooLong. The requests to it
// from here on share one deadline of 12 s, counted from the first.
int KrbSetKdc(KrbContext& context, const char* host, const char* port);

// "name[/instance]@REALM" of `length` bytes: exactly one "@", at most one "/" before it, no empty
// part (kKrbBadPrincipal otherwise). kKrbPrincipalTooLong when the encoded name needs 100 bytes
// or more. The name type is kept when it is 1 to 4, otherwise 0.
int KrbParsePrincipal(int32_t nameType, const char* text, size_t length, KrbPrincipal& principal);

// A credential slot, now in use, or nullptr when all four are taken (a failed check).
KrbCredential* KrbAcquireCredential(KrbContext& context);
void KrbReleaseCredential(KrbContext& context, KrbCredential* credential);

// The user's password and the default salt that `clientKey` was derived with: with them the AS
// exchange derives the key again from the salt and iteration count the KDC names (ETYPE-INFO2 of
// a PREAUTH_REQUIRED error or of the AS-REP) when they are not the default.
struct KrbClientSecret {
  KrbData password;
  KrbData defaultSalt;
};

// The AS exchange: a ticket-granting ticket for "krbtgt"/REALM into `credential`. When the KDC
// asks for pre-authentication it must take PA-ENC-TIMESTAMP and name a key of `etype`
// (ETYPE-INFO2); otherwise nothing more is sent and the result is kKrbErrEtypeNoSupport, as when
// the KDC itself says so. `secret` may be null: `clientKey` is then used whatever the KDC names.
int KrbGetInitialTicket(KrbContext& context, const KrbPrincipal& client, int64_t lifetime, int32_t etype,
                        const KrbData& clientKey, KrbCredential& credential, const KrbClientSecret* secret = nullptr);
// The TGS exchange: a ticket for `service` from `tgt` into `result` (which may be `tgt`). With
// `crossRealm` the request asks for the cross-realm "krbtgt"/(service realm).
int KrbGetServiceTicket(KrbContext& context, const KrbPrincipal& client, const KrbPrincipal& service, int64_t lifetime,
                        int32_t etype, KrbCredential& tgt, KrbCredential& result, bool crossRealm);

// Builds an AP-REQ for `credential` in the context's AP-REQ area; `checksumData` may be null.
// `record`, when given, receives a free AP record. With `tgs` the checksum and authenticator take
// the TGS-REQ key usages (6, 7), otherwise 10 and 11.
int KrbMakeApRequest(KrbContext& context, KrbCredential& credential, uint32_t apOptions, int32_t checksumType,
                     const KrbData* checksumData, const uint8_t** message, uint16_t* length, KrbApRecord** record,
                     bool tgs);
// Checks an AP-REQ as the service would: the ticket decrypts with `serviceKey` (of the ticket's
// etype), is valid now, the authenticator decrypts with its session key, names the ticket's
// client and is no replay. The ticket goes into `work`.
int KrbVerifyApRequest(KrbContext& context, const uint8_t* message, uint16_t length, const KrbData& serviceKey,
                       KrbCredential& work, KrbApRecord** record);
void KrbReleaseApRecord(KrbApRecord* record);

// What a KDC request asked, for checking its reply.
struct KrbKdcExpectation {
  bool asExchange;  // AS-REP (key usage 3) or TGS-REP (8)
  int32_t nonce;
  KrbData cname;       // the client's encoded name
  KrbData sname;       // the requested server's encoded name
  KrbData realm;       // the request's realm
  int32_t replyEtype;  // the key that encrypts the reply part
  KrbData replyKey;
};

// Reads one KDC reply: a KRB-ERROR gives its negated error number; an AS-REP or TGS-REP is
// decrypted, decoded, compared with the request and stored in `credential`. The reply bytes may
// lie anywhere (the client passes its request area); the context's errorData and replyPadata
// point into them afterwards.
int KrbReadKdcReply(KrbContext& context, const KrbKdcExpectation& expected, const uint8_t* reply, uint16_t length,
                    KrbCredential& credential);

// One request to the context's KDC over TCP (4-byte big-endian length prefix): the reply lands
// at the start of the request area and `replyLength` tells its size. Connecting, sending and
// receiving all end by the KDC's deadline (KrbSetKdc).
int KrbSendToKdc(KrbContext& context, const uint8_t* request, uint16_t length, uint16_t* replyLength);

}  // namespace ost

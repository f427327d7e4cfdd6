// Result codes of the Kerberos client, its message codec and its cryptography. 0 is success;
// -1 to -99 are RFC 4120 error numbers negated (a KDC's KRB-ERROR, or the client's own checks);
// the ranges below -32000 are the client's own: -32001 to -32007 crypto, -33020 to -33182 the
// codec, -34001 to -34800 protocol and transport, -35000 to -35999 per-etype crypto and
// transport.
#pragma once

#include <cstdint>

namespace ost {

enum KrbCode : int32_t {
  kKrbOk = 0,

  // RFC 4120 error numbers, negated.
  kKrbErrClientUnknown = -6,           // KDC_ERR_C_PRINCIPAL_UNKNOWN
  kKrbErrEtypeNoSupport = -14,         // KDC_ERR_ETYPE_NOSUPP (also: the KDC offers no key of ours)
  kKrbErrPreauthFailed = -24,          // KDC_ERR_PREAUTH_FAILED
  kKrbErrPreauthRequired = -25,        // KDC_ERR_PREAUTH_REQUIRED
  kKrbErrIntegrity = -31,              // KRB_AP_ERR_BAD_INTEGRITY
  kKrbErrTicketExpired = -32,          // KRB_AP_ERR_TKT_EXPIRED
  kKrbErrTicketNotYetValid = -33,      // KRB_AP_ERR_TKT_NYV
  kKrbErrRepeat = -34,                 // KRB_AP_ERR_REPEAT
  kKrbErrBadMatch = -36,               // KRB_AP_ERR_BADMATCH
  kKrbErrSkew = -37,                   // KRB_AP_ERR_SKEW
  kKrbErrBadVersion = -39,             // KRB_AP_ERR_BADVERSION
  kKrbErrMessageType = -40,            // KRB_AP_ERR_MSG_TYPE
  kKrbErrInappropriateChecksum = -50,  // KRB_AP_ERR_INAPP_CKSUM
  kKrbErrResponseTooBig = -52,         // KRB_ERR_RESPONSE_TOO_BIG

  // Cryptography.
  kKrbCryptoOutputTooSmall = -1,   // RC4-HMAC, HMAC-MD5 or its PRF: output too small
  kKrbCryptoNoEnctype = -32001,    // no row for the etype or checksum type
  kKrbCryptoBadKey = -32002,       // key of the wrong length, or a derivation failed
  kKrbCryptoIntegrity = -32005,    // integrity check failed
  kKrbNFoldTooLong = -32006,       // n-fold input or output above 64 bytes
  kKrbNFoldEmpty = -32007,         // n-fold input or output of 0 bytes
  kKrbKdcAddressRefused = -32007,  // the KDC address of a password server was refused
  kKrbS2kNoOutput = -35000,
  kKrbS2kBadEtype = -35001,
  kKrbS2kNoRow = -35002,
  kKrbS2kOutputTooSmall = -35003,
  kKrbS2kPbkdf2Failed = -35005,
  kKrbAes128OutputLength = -35010,
  kKrbAes128InputLength = -35011,
  kKrbAes256OutputLength = -35020,
  kKrbAes256InputLength = -35021,
  kKrbDeriveOutputTooSmall = -35100,
  kKrbDesMd5OutputTooSmall = -35200,
  kKrbDesMd5NoRandom = -35201,
  kKrbDesMd5DecryptOutputTooSmall = -35210,
  kKrbDes3RandomOutputTooSmall = -35300,
  kKrbDes3RandomInputLength = -35301,
  kKrbEncryptBoundTooLarge = -35412,
  kKrbDecryptBoundTooLarge = -35432,
  kKrbCiphertextMalformed = -35440,  // too short, or not whole blocks: refused before decryption
  kKrbRsaMd5DesOutputTooSmall = -35500,
  kKrbRsaMd5DesNoRandom = -35502,
  kKrbPbkdf2SaltTooLong = -35700,
  kKrbSimplifiedOutputTooSmall = -35800,
  kKrbSimplifiedNoRandom = -35801,
  kKrbSimplifiedDecryptOutputTooSmall = -35810,
  kKrbSimplifiedChecksumOutputTooSmall = -35820,

  // The message codec: encoding.
  kAsn1LengthTooLarge = -33020,
  kAsn1NoRoomForLength = -33021,
  kAsn1EmptySequence = -33040,
  kAsn1EmptyKeptSequence = -33050,
  kAsn1NoRoomForKeptSequence = -33051,
  kAsn1NoRoomForInteger = -33060,
  kAsn1NoRoomForBitString = -33070,
  kAsn1EmptyOctets = -33080,
  kAsn1NoRoomForOctets = -33081,
  kAsn1NoRoomForTime = -33090,
  kAsn1ZeroTime = -33091,
  // Decoding.
  kAsn1BadOuterLength = -33110,
  kAsn1RawBeyondInput = -33111,
  kAsn1NoTypeTag = -33112,
  kAsn1BadInnerLength = -33113,
  kAsn1ContentBeyondInput = -33114,
  kAsn1MissingElement = -33115,
  kAsn1SequenceLength = -33120,
  kAsn1KeptBeyondInput = -33131,
  kAsn1KeptOverCapacity = -33132,
  kAsn1BadInteger = -33140,
  kAsn1BadBitString = -33160,
  kAsn1BadUnusedBits = -33161,
  kAsn1OctetsOverCapacity = -33171,
  kAsn1BadTime = -33181,
  kAsn1TimeWithoutZ = -33182,

  // Protocol and transport.
  kKrbPrincipalTooLong = -34001,
  kKrbWrongThread = -34002,  // a program-wide context used off the thread that owns it
  kKrbNoRandom = -34003,     // no random bytes for a nonce
  kKrbNoApRecord = -34070,
  kKrbBadPrincipal = -34500,  // no "@" (or another malformed principal text)
  kKrbKdcMissing = -34530,
  kKrbKdcHostTooLong = -34531,
  kKrbKdcPortTooLong = -34532,
  kKrbValueTooLong = -34540,
  kKrbNonceMismatch = -34550,
  kKrbTooManyRetries = -34550,  // the third reply still asked for a retry
  kKrbClientNameLength = -34551,
  kKrbServerNameLength = -34552,
  kKrbClientNameMismatch = -34553,
  kKrbServerNameMismatch = -34554,
  kKrbServerRealmLength = -34555,
  kKrbServerRealmMismatch = -34556,
  kKrbBadErrorNumber = -34557,  // a KRB-ERROR whose error-code is not an RFC number (1 to 99)
  kKrbBadEtypeInfo = -34558,    // an ETYPE-INFO2 entry out of bounds: salt, string-to-key parameters
  kKrbSocketFailed = -34560,
  kKrbConnectFailed = -34561,
  kKrbHostNotFound = -34563,
  kKrbSendFailed = -34568,
  kKrbReceiveFailed = -34569,
  kKrbNotInitial = -34592,
  kKrbReplayCacheFull = -34800,
  kKrbReplyTooLong = -35931,
};

}  // namespace ost

// The Kerberos messages of the client (RFC 4120): one plain record per message and the codec
// template that binds its fields (Asn1.h). Element names are the RFC's.
//
// The client encodes PrincipalName content, AS-REQ, TGS-REQ, both KDC-REQ-BODY forms, AP-REQ,
// Authenticator, PA-ENC-TS-ENC and EncryptedData, and decodes AS-REP, TGS-REP, both encrypted
// reply parts, KRB-ERROR, AP-REQ, Ticket, EncTicketPart and Authenticator, and the METHOD-DATA
// of a PREAUTH_REQUIRED error or an AS-REP with its ETYPE-INFO2 entries. Consequences for
// peers: an AS-REQ has at most one PA-DATA; a reply's last-req holds exactly one entry; an
// encrypted reply part with elements beyond [11] is refused; a PrincipalName has one or two
// components.
#pragma once

#include <cstdint>

#include "signature/kerberos/Asn1.h"
#include "signature/kerberos/KrbData.h"

namespace ost {

inline constexpr int32_t kKrbPvno = 5;
inline constexpr int32_t kKrbMsgAsReq = 10;
inline constexpr int32_t kKrbMsgAsRep = 11;
inline constexpr int32_t kKrbMsgTgsReq = 12;
inline constexpr int32_t kKrbMsgTgsRep = 13;
inline constexpr int32_t kKrbMsgApReq = 14;
inline constexpr int32_t kKrbMsgError = 30;

inline constexpr int32_t kKrbNtPrincipal = 1;  // NT-PRINCIPAL
inline constexpr int32_t kKrbNtSrvInst = 2;    // NT-SRV-INST
inline constexpr int32_t kKrbNtSrvHst = 3;     // NT-SRV-HST

inline constexpr int32_t kKrbPadataTgsReq = 1;        // PA-TGS-REQ
inline constexpr int32_t kKrbPadataEncTimestamp = 2;  // PA-ENC-TIMESTAMP
inline constexpr int32_t kKrbPadataEtypeInfo2 = 19;   // PA-ETYPE-INFO2

// Tags of the messages and encrypted parts, as their first byte.
inline constexpr uint8_t kKrbTagEncAsRepPart = Asn1Application(25);
inline constexpr uint8_t kKrbTagEncTgsRepPart = Asn1Application(26);
inline constexpr uint8_t kKrbTagError = Asn1Application(30);

struct KrbPrincipalNameRecord {  // the content of a PrincipalName, without its SEQUENCE header
  int32_t nameType;
  KrbData first;
  KrbData second;
};

struct KrbEncryptedDataRecord {
  int32_t etype;
  int32_t kvno;
  KrbData cipher;
};

struct KrbTicketRecord {
  int32_t tktVno;
  KrbData realm;
  KrbData sname;  // kept: PrincipalName content
  KrbEncryptedDataRecord encPart;
};

struct KrbEncTicketPartRecord {
  uint32_t flags;
  int32_t keyType;
  KrbData keyValue;
  KrbData crealm;
  KrbData cname;
  KrbData transited;
  int64_t authtime;
  int64_t starttime;
  int64_t endtime;
  int64_t renewTill;
  KrbData caddr;
  KrbData authorizationData;  // raw
};

struct KrbAuthenticatorRecord {
  int32_t vno;
  KrbData crealm;
  KrbData cname;
  int32_t checksumType;
  KrbData checksum;
  int32_t cusec;
  int64_t ctime;
  int32_t subkeyType;
  KrbData subkeyValue;
  int32_t seqNumber;
};

struct KrbApReqRecord {
  int32_t pvno;
  int32_t msgType;
  uint32_t apOptions;
  KrbData ticket;  // raw: the complete Ticket
  KrbEncryptedDataRecord authenticator;
};

struct KrbReqBodyRecord {
  uint32_t kdcOptions;
  KrbData cname;
  KrbData realm;
  KrbData sname;
  int64_t from;
  int64_t till;
  int64_t rtime;
  int32_t nonce;
  int32_t etypes[3];  // the plain form offers the first, the cross-realm form all three
};

struct KrbAsReqRecord {
  int32_t pvno;
  int32_t msgType;
  int32_t padataType;  // 0: no PA-DATA
  KrbData padataValue;
  KrbReqBodyRecord body;
};

struct KrbTgsReqRecord {
  int32_t pvno;
  int32_t msgType;
  int32_t padataType;
  KrbData padataValue;
  KrbData body;  // raw: the encoded KDC-REQ-BODY the checksum covers
};

struct KrbKdcRepRecord {  // AS-REP and TGS-REP
  int32_t pvno;
  int32_t msgType;
  KrbData padata;  // kept
  KrbData crealm;
  KrbData cname;
  KrbData ticket;  // raw
  KrbEncryptedDataRecord encPart;
};

struct KrbEncKdcRepPartRecord {  // EncASRepPart and EncTGSRepPart
  int32_t keyType;
  KrbData keyValue;
  int32_t lrType;
  int64_t lrValue;
  int32_t nonce;
  int64_t keyExpiration;
  uint32_t flags;
  int64_t authtime;
  int64_t starttime;
  int64_t endtime;
  int64_t renewTill;
  KrbData srealm;
  KrbData sname;
  KrbData caddr;
};

struct KrbErrorRecord {
  int32_t pvno;
  int32_t msgType;
  int64_t ctime;
  int32_t cusec;
  int64_t stime;
  int32_t susec;
  int32_t errorCode;
  KrbData crealm;
  KrbData cname;
  KrbData realm;
  KrbData sname;
  KrbData etext;
  KrbData edata;
};

struct KrbPaEncTsEncRecord {
  int64_t patimestamp;
  int32_t pausec;
};

// A SEQUENCE OF (METHOD-DATA, ETYPE-INFO2) with its elements still encoded: the caller reads
// them one by one with the element's template.
struct KrbSequenceOfRecord {
  KrbData content;
};

struct KrbPaDataRecord {
  int32_t type;
  KrbData value;
};

struct KrbEtypeInfo2EntryRecord {
  int32_t etype;
  KrbData salt;  // raw: the encoded KerberosString, so that an empty salt is told from none
  KrbData s2kparams;
};

struct KrbStringRecord {  // a KerberosString on its own (the salt of an ETYPE-INFO2 entry)
  KrbData text;
};

extern const Asn1Template kAsn1PrincipalName;    // KrbPrincipalNameRecord
extern const Asn1Template kAsn1EncryptedData;    // KrbEncryptedDataRecord, SEQUENCE without outer tag
extern const Asn1Template kAsn1Ticket;           // KrbTicketRecord
extern const Asn1Template kAsn1EncTicketPart;    // KrbEncTicketPartRecord
extern const Asn1Template kAsn1Authenticator;    // KrbAuthenticatorRecord
extern const Asn1Template kAsn1ApReq;            // KrbApReqRecord
extern const Asn1Template kAsn1AsReq;            // KrbAsReqRecord
extern const Asn1Template kAsn1TgsReq;           // KrbTgsReqRecord
extern const Asn1Template kAsn1ReqBody;          // KrbReqBodyRecord, SEQUENCE without outer tag
extern const Asn1Template kAsn1ReqBodyCross;     // KrbReqBodyRecord: no cname, from or rtime; three etypes
extern const Asn1Template kAsn1AsRep;            // KrbKdcRepRecord
extern const Asn1Template kAsn1TgsRep;           // KrbKdcRepRecord
extern const Asn1Template kAsn1EncAsRepPart;     // KrbEncKdcRepPartRecord, [APPLICATION 25]
extern const Asn1Template kAsn1EncTgsRepPart;    // KrbEncKdcRepPartRecord, [APPLICATION 26]
extern const Asn1Template kAsn1KrbError;         // KrbErrorRecord
extern const Asn1Template kAsn1PaEncTsEnc;       // KrbPaEncTsEncRecord, SEQUENCE without outer tag
extern const Asn1Template kAsn1SequenceOf;       // KrbSequenceOfRecord, SEQUENCE without outer tag
extern const Asn1Template kAsn1PaData;           // KrbPaDataRecord, SEQUENCE without outer tag
extern const Asn1Template kAsn1EtypeInfo2Entry;  // KrbEtypeInfo2EntryRecord, SEQUENCE without outer tag
extern const Asn1Template kAsn1KerberosString;   // KrbStringRecord: a GeneralString without outer tag

}  // namespace ost

// Arbitrary bytes as what a KDC or a client sends: read as an AS reply or a TGS reply against a
// fixed request, verified as an AP-REQ with a fixed service key, or decoded with every message
// template (as the plaintexts behind the integrity checks would be) and as a METHOD-DATA. Whatever the bytes, the
// client answers 0 or one of its negative codes, reads nothing outside the message and keeps
// every value within its field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbContext.h"
#include "signature/kerberos/KrbEtypeInfo.h"
#include "signature/kerberos/KrbMessages.h"
#include "tests/support/KdcFixtures.h"

namespace {

// Decodes with `t` into a record whose byte strings point into the input; every one must lie
// within it.
template <class Record>
void DecodeWith(const ost::Asn1Template& t, const uint8_t* data, size_t size) {
  Record record{};
  ost::Asn1Reader reader = ost::Asn1ReaderOver(data, size);
  if (ost::Asn1Decode(t, &record, reader) > 0) abort();
  if (reader.pos < data || reader.pos > data + size) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  using Realm = test::KerberosFuzzRealm;
  static const Realm realm;
  static KrbContext* context = new KrbContext();
  if (size < 1 || size > 65536) return 0;
  const auto mode = static_cast<Realm::Mode>(data[0] % 4);
  const uint8_t* message = data + 1;
  const auto length = static_cast<uint16_t>(size - 1);
  if (mode == Realm::kPlain) {
    DecodeWith<KrbEncKdcRepPartRecord>(kAsn1EncAsRepPart, message, length);
    DecodeWith<KrbEncKdcRepPartRecord>(kAsn1EncTgsRepPart, message, length);
    DecodeWith<KrbEncTicketPartRecord>(kAsn1EncTicketPart, message, length);
    DecodeWith<KrbAuthenticatorRecord>(kAsn1Authenticator, message, length);
    DecodeWith<KrbTicketRecord>(kAsn1Ticket, message, length);
    DecodeWith<KrbErrorRecord>(kAsn1KrbError, message, length);
    DecodeWith<KrbReqBodyRecord>(kAsn1ReqBody, message, length);
    DecodeWith<KrbPrincipalNameRecord>(kAsn1PrincipalName, message, length);
    // As the METHOD-DATA of a PREAUTH_REQUIRED: the entry found lies within the message.
    KrbData methodData;
    KrbEtypeInfo info;
    if (KrbMethodDataOfError(KrbView(message, length), methodData) == kKrbOk &&
        KrbFindEtypeInfo(methodData, 18, true, info) == kKrbOk) {
      if (info.salt.length > kKrbMaxSaltBytes || info.iterations == 0 || info.iterations > kKrbMaxIterations) abort();
      if (info.salt.length > 0 && (info.salt.data < message || info.salt.data + info.salt.length > message + length))
        abort();
    }
    return 0;
  }
  KrbInitContext(*context);
  KrbCredential* credential = KrbAcquireCredential(*context);
  int rc;
  if (mode == Realm::kApRequest) {
    KrbApRecord* record = nullptr;
    const KrbData key = KrbView(realm.serviceKey.data(), realm.serviceKey.size());
    rc = KrbVerifyApRequest(*context, message, length, key, *credential, &record);
    KrbReleaseApRecord(record);
  } else {
    rc = KrbReadKdcReply(*context, realm.Expectation(mode), message, length, *credential);
  }
  if (rc > 0) abort();
  if (credential->ticket.length > kKrbMessageSize || credential->sessionKey.length > 32) abort();
  return 0;
}

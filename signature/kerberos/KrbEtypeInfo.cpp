#include "signature/kerberos/KrbEtypeInfo.h"

#include "foundation/ByteOrder.h"
#include "signature/kerberos/Enctypes.h"
#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbMessages.h"

namespace ost {
namespace {

// Calls `each(element)` for every element of a SEQUENCE OF's content, decoded with `t` into a
// fresh record, until it answers other than kKrbOk. Each element takes at least its two header
// bytes, so the walk ends.
template <class Record, class Each>
int ForEach(const Asn1Template& t, const KrbData& content, Each&& each) {
  Asn1Reader reader = Asn1ReaderOver(content.data, content.length);
  while (reader.pos < reader.end) {
    Record record{};
    const int rc = Asn1Decode(t, &record, reader);
    if (rc != kKrbOk) return rc;
    const int next = each(record);
    if (next != kKrbOk) return next;
  }
  return kKrbOk;
}

constexpr int kFound = 1;  // ends a walk early; never a result

bool IsAes(int32_t etype) { return etype == kEtypeAes128CtsHmacSha1 || etype == kEtypeAes256CtsHmacSha1; }

// The salt and iteration count of an entry, within their bounds.
int ReadEntry(const KrbEtypeInfo2EntryRecord& entry, KrbEtypeInfo& info) {
  info = KrbEtypeInfo{};
  if (entry.salt.length > 0) {
    KrbStringRecord salt{};
    Asn1Reader reader = Asn1ReaderOver(entry.salt.data, entry.salt.length);
    const int rc = Asn1Decode(kAsn1KerberosString, &salt, reader);
    if (rc != kKrbOk) return rc;
    if (salt.text.length > kKrbMaxSaltBytes) return kKrbBadEtypeInfo;
    info.hasSalt = true;
    info.salt = salt.text;
  }
  // The parameters of AES are its iteration count; other etypes' are not read.
  if (IsAes(entry.etype) && entry.s2kparams.length > 0) {
    if (entry.s2kparams.length != 4) return kKrbBadEtypeInfo;
    // 0 stands for 2^32 (RFC 3962), beyond the bound like every count above 2^24.
    const uint32_t count = LoadBE32(entry.s2kparams.data);
    if (count == 0 || count > kKrbMaxIterations) return kKrbBadEtypeInfo;
    info.iterations = count;
  }
  return kKrbOk;
}

}  // namespace

int KrbMethodDataOfError(const KrbData& eData, KrbData& methodData) {
  methodData = KrbData{};
  if (eData.length == 0) return kKrbOk;
  KrbSequenceOfRecord sequence{};
  Asn1Reader reader = Asn1ReaderOver(eData.data, eData.length);
  const int rc = Asn1Decode(kAsn1SequenceOf, &sequence, reader);
  if (rc == kKrbOk) methodData = sequence.content;
  return rc;
}

int KrbFindEtypeInfo(const KrbData& methodData, int32_t etype, bool needTimestamp, KrbEtypeInfo& info) {
  bool timestamp = false;
  KrbData etypeInfo2{};
  int rc = ForEach<KrbPaDataRecord>(kAsn1PaData, methodData, [&](const KrbPaDataRecord& pa) -> int {
    if (pa.type == kKrbPadataEncTimestamp) timestamp = true;
    if (pa.type == kKrbPadataEtypeInfo2 && etypeInfo2.length == 0) etypeInfo2 = pa.value;
    return kKrbOk;
  });
  if (rc != kKrbOk) return rc;
  if ((needTimestamp && !timestamp) || etypeInfo2.length == 0) return kKrbErrEtypeNoSupport;

  KrbSequenceOfRecord entries{};
  Asn1Reader reader = Asn1ReaderOver(etypeInfo2.data, etypeInfo2.length);
  if ((rc = Asn1Decode(kAsn1SequenceOf, &entries, reader)) != kKrbOk) return rc;
  rc = ForEach<KrbEtypeInfo2EntryRecord>(kAsn1EtypeInfo2Entry, entries.content,
                                         [&](const KrbEtypeInfo2EntryRecord& entry) -> int {
                                           if (entry.etype != etype) return kKrbOk;
                                           const int read = ReadEntry(entry, info);
                                           return read == kKrbOk ? kFound : read;
                                         });
  if (rc == kFound) return kKrbOk;
  return rc == kKrbOk ? kKrbErrEtypeNoSupport : rc;
}

}  // namespace ost

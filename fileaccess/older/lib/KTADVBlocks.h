// The blocks of a secured KTA file.
//
// A secured file is a 40-byte file header, blocks in any order (each a 16-byte block header
// {u32 size including header and CRC, u32 id, u32 version, u32 kept as stored} and a body) and
// a 16-byte end record. Every block but the data block ends in a CRC-16/MODBUS of its bytes
// before it, stored low byte first; the data block carries a KTA data image whose sections have
// their own CRCs. Integers follow the file header's byte-order flag; time stamps its time form.
//
// A block object keeps its bytes as stored in the file (unscrambled): every field is decoded
// in the file's byte order when it is read and encoded the same way when it is changed, so the
// bytes can be written back as they are and the CRCs are computed over the stored form. Each
// class checks its own layout when it is read (Validate); every length, width and count is
// checked against the block's size there, so the accessors cannot read outside the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fileaccess/older/lib/KtaFields.h"
#include "fileaccess/older/lib/KtaImage.h"
#include "fileaccess/older/lib/KtaTime.h"

namespace ost {

inline constexpr uint32_t kKtaHeaderBlockId = 0x02000001;
inline constexpr uint32_t kKtaLoginBlockId = 0x02000002;
inline constexpr uint32_t kKtaConfigBlockId = 0x02000003;
inline constexpr uint32_t kKtaLogBlockId = 0x02000004;
inline constexpr uint32_t kKtaSigninBlockId = 0x02000005;
inline constexpr uint32_t kKtaMgrBlockId = 0x02000006;
inline constexpr uint32_t kKtaDataBlockId = 0x02000007;
inline constexpr uint32_t kKtaDataBlockAltId = 0x02000008;
inline constexpr uint32_t kKtaCfgHeaderBlockId = 0x02000011;
inline constexpr uint32_t kKtaEndRecordId = 0x02FFFFFF;

inline constexpr size_t kKtaBlockHeaderSize = 16;
inline constexpr uint32_t kKtaBlockVersionLimit = 0x01000000;

struct BlockScrambleTableData;

// How blocks are read: whole, CRCs checked (a mismatch marks the block, it never fails the
// read) and the bytes copied, so that they can be changed and written back; or for their values
// alone: no CRC checked, and a block that is not scrambled looks at the caller's bytes instead
// of a copy (they must then outlive the block, and nothing may be changed).
enum class KtaBlockRead { Whole, ValuesOnly };

// Place of a block id among the reader's block objects (0-8), -1 for an unknown id. The two
// data block ids share one place.
int KtaBlockPlace(uint32_t id);

// One user-table entry. The third text is the sign-in password data: only the sign-in check
// asks for it.
struct SKtaUser {
  int32_t value0;
  int32_t value4;
  char name[24];
  char text2[16];
  char password[24];
  int32_t a;  // sign-in permission: 1 the user may sign in
  int32_t b;  // 1: locked out after failed sign-ins
  int32_t c;
};

struct SKtaLogEntry {
  int32_t present;        // 1
  int32_t continuations;  // continuation records that follow the head
  int32_t value4;
  int32_t recordNumber;  // position of the head among the records
  SKtaTime time;
  int32_t value24;
  uint32_t type;
  char user[24];
  std::vector<uint8_t> detail;  // the detail field, its integers in host order
};

struct SKtaLogDetail {
  int32_t zero;  // 0
  int32_t value4;
  int32_t recordNumber;
  std::vector<uint8_t> payload;
};

struct SKtaSignature {
  int32_t result;  // -1 not signed yet
  char name[24];
  char comment[40];
  SKtaTime time;
};

struct SKtaPasswordServer {
  uint32_t value;
  char text[129];
};

class CKTADVBlock {
 public:
  explicit CKTADVBlock(uint32_t id) : id_(id) {}
  virtual ~CKTADVBlock();
  CKTADVBlock(const CKTADVBlock&) = delete;
  CKTADVBlock& operator=(const CKTADVBlock&) = delete;

  // Forgets the contents.
  virtual void Reset();
  // True when the stored CRC matches.
  virtual bool CheckCrc() const;
  // Stores a fresh CRC.
  virtual void UpdateCrc();
  // 0 when the contents follow the block's rules, 1 otherwise.
  virtual int Validate();
  // Buffer size to hold a block of `size` bytes.
  virtual size_t ReadCapacity(size_t size) const { return size; }

  // Takes the block's bytes as the file holds them, unscrambled with `table` when given, and
  // validates them: 0, or 2 when the block is invalid (its contents are then forgotten).
  int Read(std::span<const uint8_t> stored, const BlockScrambleTableData* table, bool bigEndian, KtaTimeForm form,
           KtaBlockRead how = KtaBlockRead::Whole);

  uint32_t Id() const { return id_; }
  bool Valid() const { return valid_ != 0; }
  bool Modified() const { return modified_; }
  void ClearModified() { modified_ = false; }
  // -1 before a read or when the read did not check it, 0 when the CRC matched, 1 when it did
  // not.
  int CrcFlag() const { return crcFlag_; }
  // The valid bytes (as stored, unscrambled).
  std::span<const uint8_t> Bytes() const { return {borrowed_ ? borrowed_ : buffer_.data(), valid_}; }

 protected:
  ByteReader Fields() const { return KtaRecordReader(Bytes(), big_); }
  uint32_t StoredId() const { return Fields().u32At(4); }
  bool HeaderPasses() const;
  // The valid bytes for writing in the block's order; a field that does not fit is not written.
  ByteWriter Writer();
  void Store32(size_t offset, uint32_t value);
  void Store16(size_t offset, uint16_t value);
  // Writes a text into a fixed field, cut to width - 1 bytes and NUL-padded.
  void StoreText(size_t offset, size_t width, const char* text);

  uint32_t id_;
  std::vector<uint8_t> buffer_;        // the bytes of a block read whole; changes go here
  const uint8_t* borrowed_ = nullptr;  // the caller's bytes of a block read for its values
  size_t valid_ = 0;
  bool big_ = false;
  KtaTimeForm form_ = KtaTimeForm::Epoch;
  bool modified_ = false;
  int crcFlag_ = -1;
};

class CKTAHeaderBlock final : public CKTADVBlock {
 public:
  CKTAHeaderBlock() : CKTADVBlock(kKtaHeaderBlockId) {}
  int Validate() override;
  uint32_t Value() const;
};

class CKTALoginBlock final : public CKTADVBlock {
 public:
  CKTALoginBlock() : CKTADVBlock(kKtaLoginBlockId) {}
  void Reset() override;
  int Validate() override;
  int32_t Count() const { return static_cast<int32_t>(count_); }
  bool User(int32_t index, SKtaUser* user) const;
  // Clears the lock flag of a locked user; false for an index out of range.
  bool ClearLock(int32_t index) { return ClearFlag(index, 4); }
  // Clears the sign-in permission of a user who has it; false for an index out of range.
  bool ClearPermission(int32_t index) { return ClearFlag(index, 0); }

 private:
  size_t EntryOffset(int32_t index) const { return 40 + size_t(index) * entrySize_; }
  // Sets the trailing value at `offset` (0 A, 4 B) of the entry from 1 to 0; other values stay.
  bool ClearFlag(int32_t index, size_t offset);
  uint32_t w1_ = 0, w2_ = 0, w3_ = 0, count_ = 0, entrySize_ = 0;
};

class CKTAConfigBlock final : public CKTADVBlock {
 public:
  CKTAConfigBlock() : CKTADVBlock(kKtaConfigBlockId) {}
  int Validate() override;
  std::string Name() const;
  std::span<const uint8_t> Data() const { return Bytes().subspan(kKtaBlockHeaderSize); }
};

class CKTALogBlock final : public CKTADVBlock {
 public:
  CKTALogBlock() : CKTADVBlock(kKtaLogBlockId) {}
  void Reset() override;
  int Validate() override;
  size_t ReadCapacity(size_t size) const override { return size + 420; }
  int32_t Count() const { return static_cast<int32_t>(heads_.size()); }
  bool Entry(int32_t index, SKtaLogEntry* entry) const;
  bool Continuation(int32_t index, int32_t continuation, SKtaLogDetail* detail) const;
  // Appends a new entry at the end of the record area.
  void Append(uint32_t type, const char* user, const uint8_t* detail, int32_t detailLength, SKtaTime now);

 private:
  void IndexHeads();
  int32_t ContinuationCount(uint32_t head) const;
  size_t RecordOffset(uint32_t record) const { return 32 + size_t(record) * recordSize_; }
  uint32_t w1_ = 0, w2_ = 0, records_ = 0, recordSize_ = 0;
  std::vector<uint32_t> heads_;
};

class CKTASigninBlock final : public CKTADVBlock {
 public:
  CKTASigninBlock() : CKTADVBlock(kKtaSigninBlockId) {}
  void Reset() override;
  int Validate() override;
  int32_t Count() const { return static_cast<int32_t>(count_); }
  bool Entry(int32_t index, SKtaSignature* signature) const;
  int32_t ResultOf(int32_t index) const;
  // Stores a signature into an entry not yet signed.
  void Sign(int32_t index, int32_t result, int64_t seconds, const char* name, const char* comment);

 private:
  size_t EntryOffset(int32_t index) const { return 32 + size_t(index) * entrySize_; }
  uint32_t w1_ = 0, w2_ = 0, count_ = 0, entrySize_ = 0;
};

class CKTAMgrBlock final : public CKTADVBlock {
 public:
  CKTAMgrBlock() : CKTADVBlock(kKtaMgrBlockId) {}
  void Reset() override;
  int Validate() override;
  int32_t UserCheckOn() const { return Fields().u16At(16); }
  int32_t LoginServerOn() const { return Fields().u16At(18); }
  uint32_t LoginSetting() const { return Fields().u32At(20); }
  std::string ServerText1() const { return KtaTextAt(Fields(), 28, l1_, l1_); }
  std::string LoginText() const { return KtaTextAt(Fields(), 32 + l1_, l2_, l2_); }
  std::string ServerText2() const { return KtaTextAt(Fields(), 36 + size_t(l1_) + l2_, l3_, l3_); }
  uint32_t LoginOption() const { return Fields().u32At(36 + size_t(l1_) + l2_ + l3_); }
  int32_t PasswordServerCount() const { return static_cast<int32_t>(servers_); }
  bool PasswordServer(int32_t index, SKtaPasswordServer* server) const;

 private:
  uint32_t l1_ = 0, l2_ = 0, l3_ = 0, servers_ = 0;
};

class CKTADataBlock final : public CKTADVBlock {
 public:
  explicit CKTADataBlock(uint32_t id = kKtaDataBlockId) : CKTADVBlock(id) {}
  void Reset() override;
  int Validate() override;
  bool CheckCrc() const override;
  void UpdateCrc() override;
  KtaImageView View() const;
  const KtaImageLayout& Layout() const { return layout_; }

 private:
  std::span<const uint8_t> Image() const { return Bytes().subspan(kKtaBlockHeaderSize); }
  KtaImageLayout layout_;
};

class CKTACfgHeaderBlock final : public CKTADVBlock {
 public:
  CKTACfgHeaderBlock() : CKTADVBlock(kKtaCfgHeaderBlockId) {}
  int Validate() override;
  uint32_t ConfigId() const { return Fields().u32At(16); }
};

// A new block object for a known id; null for any other.
std::unique_ptr<CKTADVBlock> MakeKtaBlock(uint32_t id);

}  // namespace ost

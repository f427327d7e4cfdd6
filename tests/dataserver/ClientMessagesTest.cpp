// The client's requests as built, and the readers of their replies, hostile replies included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/ClientMessages.h"
#include "dataserver/Exchange.h"
#include "dataserver/LocalNames.h"
#include "dataserver/MessageConversion.h"
#include "dataserver/MessageText.h"
#include "foundation/ByteOrder.h"
#include "foundation/MessageFrame.h"

namespace ost {
namespace {

// Sixteen bytes counting up from `first`, so that checking a field's first and last byte shows
// both its place and its length: Guid(0x10) runs from 0x10 to 0x1F.
DSGuid Guid(uint8_t first) {
  DSGuid g;
  for (size_t i = 0; i < g.size(); ++i) g[i] = static_cast<uint8_t>(first + i);
  return g;
}

// `offset` counts bytes and must lie within the message, while `units` counts UTF-16 units. The
// text ends at its NUL, which lets a 256-unit field compare equal to a short string.
std::u16string TextAt(const std::vector<uint8_t>& m, size_t offset, size_t units) {
  return ReadMessageText(std::span(m).subspan(offset), units);
}

TEST(ClientRequests, CarryTheirFieldsAtTheirOffsets) {
  const DSRequestHeader h{kDSVersion51, 41};
  // The 0xEE fill stands in for stale memory: a padding byte the builder failed to write would
  // read 0xEE and not the zero expected below.
  std::vector<uint8_t> m(kDSLoginLength, 0xEE);
  const std::u16string longHost(300, u'h');
  ASSERT_EQ(BuildLoginRequest(m, h, longHost, u"login", Guid(0x10), -2), kDSLoginLength);
  SRequestHeader head;
  ASSERT_TRUE(ReadRequestHeader(m, false, head));
  EXPECT_EQ(head.length, 752u);
  EXPECT_EQ(head.version, kDSVersion51);
  EXPECT_EQ(head.sequence, 41u);
  EXPECT_EQ(head.command, kDSLogin);
  EXPECT_EQ(LoadLE32(m.data() + 20), 0u) << "padding is zero";
  // The checks follow the layout end to end: 256 units from 24 reach 536, 72 units reach 680, the
  // 16-byte GUID reaches 696, 24 units reach 744, and the last 8 bytes make 752.
  EXPECT_EQ(TextAt(m, 24, 256), std::u16string(255, u'h')) << "cut to 255 units and a NUL";
  EXPECT_EQ(TextAt(m, 536, 72), u"login");
  EXPECT_EQ(m[680], 0x10);
  EXPECT_EQ(m[695], 0x1F);
  EXPECT_EQ(TextAt(m, 696, 24), u"Ostrevan");
  EXPECT_EQ(LoadLE64(m.data() + 744), 0xFFFFFFFFFFFFFFFEull) << "widened to a signed 64-bit value";
  // One byte short of 752: the builder reports 0 and does not build a cut message.
  EXPECT_EQ(BuildLoginRequest(std::span(m).first(751), h, u"", u"", Guid(0), 0), 0u);

  // The buffer is larger than the message: 24 bytes are the request's length, but the builder also
  // clears the layout behind them, so bytes up to 55 must exist.
  std::vector<uint8_t> close(kDSCloseDataSetBuffer, 0xEE);
  ASSERT_EQ(BuildCloseDataSetRequest(close, h), kDSCloseDataSetLength);
  EXPECT_EQ(LoadLE64(close.data()), 24u);
  EXPECT_EQ(close[55], 0) << "the layout's bytes behind the header are zeroed";
  EXPECT_EQ(BuildCloseDataSetRequest(std::span(close).first(24), h), 0u)
      << "its buffer must hold the layout it is converted by";

  std::vector<uint8_t> read(kDSReadChunkLength);
  // Both offsets are inclusive, so this asks for 3145727 - 1048576 + 1 bytes, which is 2 MiB. The
  // builder accepts that, although a single reply's chunk is held to 1 MiB.
  ASSERT_EQ(BuildReadChunkRequest(read, h, u"F001.kld", 1048576, 3145727), 592u);
  EXPECT_EQ(TextAt(read, 24, 256), u"F001.kld");
  EXPECT_EQ(LoadLE64(read.data() + 536), 1048576u);
  EXPECT_EQ(LoadLE64(read.data() + 544), 3145727u);

  std::vector<uint8_t> logging(kDSReadLoggingChunkLength);
  ASSERT_EQ(BuildReadLoggingChunkRequest(logging, h, u"D:\\Log\\F.kld", 5, 9), 568u);
  // The offsets sit 8 bytes further on than in the plain read request (544 and 552, not 536 and
  // 544), so the two layouts cannot share their positions.
  EXPECT_EQ(LoadLE64(logging.data() + 544), 5u);
  EXPECT_EQ(LoadLE64(logging.data() + 552), 9u);
  EXPECT_EQ(logging[560], 1);

  std::vector<uint8_t> locate(kDSLocateLength);
  ASSERT_EQ(BuildLocateLoggingFileRequest(locate, h, Guid(1), -1, 7, Guid(0x40), Guid(0x80)), 80u);
  // The signed -1 keeps its bit pattern in a 32-bit field, unlike the login's value, which is
  // widened to 64 bits.
  EXPECT_EQ(LoadLE32(locate.data() + 40), 0xFFFFFFFFu);
  EXPECT_EQ(LoadLE32(locate.data() + 44), 7u);
  EXPECT_EQ(locate[48], 0x40);
  EXPECT_EQ(locate[64], 0x80);

  std::vector<uint8_t> list(kDSListFilesLength, 0xEE);
  ASSERT_EQ(BuildListFilesRequest(list, h, true), 32u);
  EXPECT_EQ(list[24], 1);
  // The flag takes one byte; the next must have been cleared from 0xEE, or a reader of a wider
  // flag would see a wrong value.
  EXPECT_EQ(list[25], 0);
}

TEST(ClientRequests, FileInformationAndChunksKeepTheirLimits) {
  const DSRequestHeader h{kDSVersion90, 0};
  std::vector<uint8_t> m(kDSFileInfoLength, 0xEE);
  const std::vector<std::u16string> names = {u"A.kld", u"B.kld", u"C.kld"};
  ASSERT_EQ(BuildFileInfoRequest(m, h, names), 524352u);
  EXPECT_EQ(LoadLE32(m.data() + 40), 3u);
  EXPECT_EQ(TextAt(m, 48, kDSNameListUnits), u"A.kld|B.kld|C.kld");
  EXPECT_EQ(m[24], 0);
  EXPECT_EQ(m[524351], 0) << "the last 16 bytes are zero";
  // 500 names of 255 units join to 128,499 units and fit; 1,100 of them do not.
  EXPECT_EQ(BuildFileInfoRequest(m, h, std::vector<std::u16string>(500, std::u16string(255, u'x'))), 524352u);
  // With their separators these names need 1100 * 255 + 1099 = 281,599 units, above the 262,144
  // that lie between offset 48 and the last 16 bytes. The request is refused as a whole and no
  // name is dropped.
  EXPECT_EQ(BuildFileInfoRequest(m, h, std::vector<std::u16string>(1100, std::u16string(255, u'x'))), 0u);

  // The one byte beyond the largest message makes room for the oversized chunk below, so its
  // refusal can only come from the chunk limit and not from a short buffer.
  std::vector<uint8_t> w(kDSWriteChunkHeadLength + kDSMaxChunk + 1);
  std::vector<uint8_t> chunk(10, 0x5A);
  ASSERT_EQ(BuildWriteChunkRequest(w, h, u"view.vkt", 100, chunk, true), 578u);
  EXPECT_EQ(LoadLE64(w.data()), 578u) << "the length counts the chunk";
  EXPECT_EQ(LoadLE64(w.data() + 544), 100u);
  // The last offset is inclusive: 100 + 10 - 1 = 109.
  EXPECT_EQ(LoadLE64(w.data() + 552), 109u);
  EXPECT_EQ(w[560], 1);
  EXPECT_EQ(w[568], 0x5A);
  // An empty chunk has no inclusive last offset (0 + 0 - 1 would wrap), so it is refused.
  EXPECT_EQ(BuildWriteChunkRequest(w, h, u"view.vkt", 0, {}, true), 0u);
  std::vector<uint8_t> big(kDSMaxChunk + 1);
  EXPECT_EQ(BuildWriteChunkRequest(w, h, u"view.vkt", 0, big, true), 0u);
}

// A reply in host order, as the exchange leaves it.
std::vector<uint8_t> Reply(uint32_t id, uint32_t version, int32_t result, uint32_t continuation, size_t length) {
  // The body stays zero until the caller fills it. `length` is also what the header states, so the
  // two agree, and it must be at least the header's 32 bytes.
  std::vector<uint8_t> r(length);
  SReplyHeader h{length, 0, version, 0, id, result, continuation};
  PutReplyHeader(r, h);
  return r;
}

std::vector<uint8_t> ListReply(int32_t count, const std::u16string& text) {
  std::vector<uint8_t> r = Reply(0x10503, kDSVersion50, 0, 0, kDSListReplyLength);
  // The count is stored as given and not taken from the text, so that a case can make them
  // disagree; -1 goes in as 0xFFFFFFFF.
  StoreLE32(r.data() + 32, static_cast<uint32_t>(count));
  PutMessageText(r, 40, kDSNameListUnits, text);
  return r;
}

TEST(ClientReplies, ListingsGiveTheirNamesOrAreRefused) {
  struct Case {
    int32_t count;
    std::u16string text;
    bool ok;
    std::vector<std::u16string> names;
  } cases[] = {
      {3, u"A.kld|B.kld|C.kld", true, {u"A.kld", u"B.kld", u"C.kld"}},
      {0, u"", true, {}},
      {1, u"A.kld|B.kld", true, {u"A.kld|B.kld"}},  // the last entry takes the rest
      {4, u"A.kld|B.kld|C.kld", false, {}},         // a count above its names
      {2, u"A.kld|", false, {}},                    // an empty name
      {-1, u"A.kld", false, {}},
      {1, u"../etc/passwd", false, {}},
      {1, u"sub/F.kld", false, {}},
      {1, u"sub\\F.kld", false, {}},
      {2, u"A.kld|..", false, {}},
      {1, u"A\x01.kld", false, {}},
      {1, std::u16string(256, u'n'), false, {}},
      {1, std::u16string(255, u'n'), true, {std::u16string(255, u'n')}},
  };
  for (const Case& c : cases) {
    // Empty for each case, so a refused listing must leave nothing behind, not even the good A.kld
    // that comes before the bad name in "A.kld|..".
    std::vector<std::u16string> names;
    EXPECT_EQ(ReadListReply(ListReply(c.count, c.text), names), c.ok)
        << c.count << " " << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(names, c.names);
  }
  // A NUL inside the text ends it, so the names after it are missing.
  std::vector<uint8_t> r = ListReply(2, u"A.kld|B.kld");
  // Unit 5 of the text is the separator behind the five characters of "A.kld".
  StoreLE16(r.data() + 40 + 2 * 5, 0);
  std::vector<std::u16string> names;
  EXPECT_FALSE(ReadListReply(r, names));
  // 39 bytes hold the count but stop just before the text at 40.
  EXPECT_FALSE(ReadListReply(std::span(r).first(39), names));
}

std::vector<uint8_t> InfoReply(uint32_t version, int32_t result, uint32_t continuation, uint32_t count,
                               size_t records) {
  const size_t stride = FileInfoRecordSize(version);
  std::vector<uint8_t> r = Reply(0x10504, version, result, continuation, 40 + records * stride);
  // `count` is what the reply claims and `records` what it carries; the refusal cases set them
  // apart.
  StoreLE32(r.data() + 32, count);
  for (size_t i = 0; i < records; ++i) {
    SFileSrvDataFileInfo info;
    // The letters repeat after 26 records, so in a long reply names are not unique.
    info.name = u"F" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    info.size = 1000 + i;
    info.startCause = 3;
    info.shortTexts[7] = u"last";
    // The flag picks the layout that matches the stride. The start cause is set for both, but the
    // shorter record has no room for it and it reads back as 0.
    WriteFileInfoRecord(info, stride == kFileInfoRecordSize, std::span(r).subspan(40 + i * stride));
  }
  return r;
}

TEST(ClientReplies, FileInformationIsReadInTheRecordSizeOfItsVersion) {
  std::vector<SFileSrvDataFileInfo> records(kDSMaxInfoRecords);
  // A value no reply here gives, so the parser must have written the count itself.
  size_t count = 99;
  bool continues = false;
  // Before 5.0 the records are 2,264 bytes and carry no causes.
  EXPECT_EQ(ParseFileInfoReply(InfoReply(kDSVersion42, 0, 1, 2, 2), records, count, continues), 0);
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(continues);
  // The second record is the one to check: with the wrong stride it would be read from the middle
  // of a record, while the first would still look right.
  EXPECT_EQ(records[1].name, u"FB");
  EXPECT_EQ(records[1].size, 1001u);
  EXPECT_EQ(records[1].startCause, 0u);
  EXPECT_EQ(records[1].shortTexts[7], u"last");
  // The same outputs are used again, so the parser must replace the earlier cause of 0 and turn
  // `continues` back to false.
  EXPECT_EQ(ParseFileInfoReply(InfoReply(kDSVersion50, 0, 0, 2, 2), records, count, continues), 0);
  EXPECT_EQ(records[1].name, u"FB");
  EXPECT_EQ(records[1].startCause, 3u);
  EXPECT_EQ(records[1].shortTexts[7], u"last");
  EXPECT_FALSE(continues);

  struct Case {
    const char* name;
    std::vector<uint8_t> reply;
    size_t capacity;
    int result;
    size_t count;
    bool continues;
  } cases[] = {
      {"an error result", InfoReply(kDSVersion90, 10, 1, 3, 0), 500, -6, 0, true},
      {"an error result of the header alone", Reply(0x10504, kDSVersion90, 8, 0, 32), 500, -4, 0, false},
      {"no record", InfoReply(kDSVersion90, 0, 0, 0, 0), 500, 0, 0, false},
      {"a negative count", InfoReply(kDSVersion90, 0, 0, 0xFFFFFFFF, 1), 500, 0, 0, false},
      {"more than 500 records", InfoReply(kDSVersion90, 0, 0, 501, 501), 600, kDSResultFailed, 0, false},
      {"more records than the caller holds", InfoReply(kDSVersion90, 0, 0, 3, 3), 2, kDSResultFailed, 0, false},
      {"a count above the records sent", InfoReply(kDSVersion90, 0, 0, 3, 2), 500, kDSResultFailed, 0, false},
      {"a reply without its count", Reply(0x10504, kDSVersion90, 0, 0, 36), 500, kDSResultFailed, 0, false},
  };
  // `count` and `continues` carry over from case to case, so every path must set them, refusals
  // included: the first case leaves `continues` true and the second expects false.
  for (Case& c : cases) {
    // The output's size is the capacity. The 501-record case gets 600 places, so that the limit of
    // 500 refuses it and not a lack of room.
    std::vector<SFileSrvDataFileInfo> out(c.capacity);
    // Server results come back already mapped, 10 as -6 and 8 as -4, whereas a malformed reply
    // gives kDSResultFailed.
    EXPECT_EQ(ParseFileInfoReply(c.reply, out, count, continues), c.result) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
    EXPECT_EQ(continues, c.continues) << c.name;
  }
}

TEST(ClientReplies, ChunksMustFitTheReplyAndTheLimit) {
  // The offsets are independent of the number of bytes behind the 48-byte head, so a case can
  // claim more than it sends.
  auto chunk = [](uint64_t first, uint64_t last, size_t bytes) {
    std::vector<uint8_t> r = Reply(0x10505, kDSVersion50, 0, 0, 48 + bytes);
    StoreLE64(r.data() + 32, first);
    StoreLE64(r.data() + 40, last);
    return r;
  };
  struct Case {
    std::vector<uint8_t> reply;
    bool ok;
    size_t bytes;
  } cases[] = {
      {chunk(0, 9, 10), true, 10},
      {chunk(1048576, 2097151, kDSMaxChunk), true, kDSMaxChunk},
      {chunk(0, 1048576, kDSMaxChunk + 1), false, 0},  // above 1 MiB
      {chunk(0, 99, 10), false, 0},                    // offsets beyond the bytes received
      {chunk(10, 9, 0), false, 0},                     // last below first
      {chunk(0, UINT64_MAX, 10), false, 0},
      {chunk(5, 5, 1), true, 1},
  };
  for (const Case& c : cases) {
    DSChunk out;
    // For 0 to UINT64_MAX the length, last - first + 1, wraps to 0; a check of that sum alone
    // would let the reply through.
    EXPECT_EQ(ReadChunkReply(c.reply, out), c.ok);
    if (c.ok) {
      EXPECT_EQ(out.bytes.size(), c.bytes);
      // The chunk is a view into the reply, not a copy, so the reply must outlive it.
      EXPECT_EQ(out.bytes.data(), c.reply.data() + 48);
    }
  }
  DSChunk out;
  // 40 bytes end before the last offset, which starts there.
  EXPECT_FALSE(ReadChunkReply(Reply(0x10505, kDSVersion50, 0, 0, 40), out));
}

TEST(ClientReplies, SmallRepliesAreReadOnlyWhenTheirFieldsArrived) {
  std::vector<uint8_t> login = Reply(0x10201, kDSVersion30, 0, 0, 36);
  StoreLE32(login.data() + 32, 0xBEEF);
  uint32_t session = 0;
  EXPECT_TRUE(ReadLoginReply(login, session));
  EXPECT_EQ(session, 0xBEEFu);
  // The session number takes bytes 32 to 35, so 35 bytes cut off its last one.
  EXPECT_FALSE(ReadLoginReply(std::span(login).first(35), session));
  uint64_t size = 0;
  std::vector<uint8_t> sizeReply = Reply(0x10507, kDSVersion51, 0, 0, 40);
  StoreLE64(sizeReply.data() + 32, 3145728);
  EXPECT_TRUE(ReadFileSizeReply(sizeReply, size));
  EXPECT_EQ(size, 3145728u);
  std::vector<uint8_t> locate = Reply(0x10A21, kDSVersion70, 0, 0, kDSLocateReplyLength);
  StoreLE32(locate.data() + 32, 2);
  StoreLE64(locate.data() + 40, static_cast<uint64_t>(-5));
  PutMessageText(locate, 48, kDSPathUnits, u"D:\\Log\\Set\\F009.kld");
  DSLocateReply l;
  ASSERT_TRUE(ReadLocateReply(locate, l));
  EXPECT_EQ(l.availability, 2u);
  EXPECT_EQ(l.secondValue, -5);
  EXPECT_EQ(l.serverPath, u"D:\\Log\\Set\\F009.kld");
  // The two replies differ only in the name, so a refusal of the second is due to its path.
  for (const std::u16string& name : {std::u16string(u"F009.kld"), std::u16string(u"../F009.kld")}) {
    std::vector<uint8_t> info = Reply(0x10A22, kDSVersion70, 0, 0, kDSLoggingFileInfoReplyLength);
    SFileSrvDataFileInfo record;
    record.name = name;
    record.size = 77;
    WriteFileInfoRecord(record, true, std::span(info).subspan(32));
    SFileSrvDataFileInfo read;
    EXPECT_EQ(ReadLoggingFileInfoReply(info, read), name == u"F009.kld");
    // A refused record leaves the caller's value untouched at its default, with no size taken
    // over.
    EXPECT_EQ(read.size, name == u"F009.kld" ? 77u : 0u);
    EXPECT_FALSE(ReadLoggingFileInfoReply(std::span(info).first(info.size() - 1), read));
  }
  // This gives the server's own number; the mapping to the client's code (25 to -21) is a separate
  // step.
  EXPECT_EQ(ReplyResult(Reply(0x10204, kDSVersion30, 25, 0, 32)), 25);
  EXPECT_FALSE(ReplyContinues(Reply(0x10503, kDSVersion30, 0, 2, 32))) << "only 1 continues";
}

TEST(ServerResults, MapToTheClientsCodes) {
  // A known code n becomes 4 - n, as 6 gives -2 and 25 gives -21. Any other listed here gives
  // -999, even those between known ones (7, 11, 21) and -6, which looks like a client code
  // already.
  const std::pair<int32_t, int> table[] = {
      {0, 0},    {6, -2},   {8, -4},     {10, -6},  {12, -8},  {14, -10},  {16, -12},  {18, -14},  {20, -16}, {23, -19},
      {24, -20}, {25, -21}, {999, -999}, {7, -999}, {1, -999}, {-6, -999}, {11, -999}, {21, -999}, {26, -999}};
  for (auto [server, client] : table) EXPECT_EQ(MapServerResult(server), client) << server;
}

TEST(LocalNames, OnlyNamesThatStayInTheirFolderPass) {
  // The name with a NUL inside is built with its length of 3; from the bare literal it would end
  // at the NUL and be the harmless "a". A lone surrogate fails while a full pair passes.
  const std::pair<std::u16string, bool> names[] = {
      {u"F001.kld", true},
      {u"default.tkt", true},
      {u"F001.kld.vkt", true},
      {u"..F", true},
      {u"a b", true},
      {u"\u00e9t\u00e9.kld", true},
      {u"", false},
      {u".", false},
      {u"..", false},
      {u"a/b", false},
      {u"/etc", false},
      {u"a\\b", false},
      {u"C:\\x", false},
      {std::u16string(u"a\0b", 3), false},
      {u"a\x1f", false},
      {u"a\x7f", false},
      {u"\n", false},
      {std::u16string(1, char16_t(0xD800)), false},
      {std::u16string{char16_t(0xD83D), char16_t(0xDE00)}, true},
  };
  for (const auto& [name, ok] : names) EXPECT_EQ(IsSafeLocalFileName(name), ok);
  EXPECT_EQ(JoinLocalPath("/tmp/dl", u"F.kld"), "/tmp/dl/F.kld");
  EXPECT_EQ(JoinLocalPath("/tmp/dl/", u"F.kld"), "/tmp/dl/F.kld");
  // A refused name gives an empty path, which callers must check for before they open anything.
  EXPECT_EQ(JoinLocalPath("/tmp/dl", u"../F.kld"), "");

  std::u16string folder, name;
  ASSERT_TRUE(SplitServerPath(u"D:\\Data\\Set\\F001.kld", folder, name));
  // The folder keeps its last backslash, so folder and name joined give the path again.
  EXPECT_EQ(folder, u"D:\\Data\\Set\\");
  EXPECT_EQ(name, u"F001.kld");
  ASSERT_TRUE(SplitServerPath(u"F001.kld", folder, name));
  // `folder` still holds the previous path's value here, so the split must clear it.
  EXPECT_EQ(folder, u"");
  EXPECT_FALSE(SplitServerPath(u"D:\\Data\\..", folder, name));
  EXPECT_FALSE(SplitServerPath(u"D:\\Data\\", folder, name));
}

TEST(FileInfoTimes, TakeTheirFractionFromNumeratorAndDenominator) {
  struct Case {
    int64_t seconds;
    uint32_t num, den;
    int64_t wantSeconds;
    double wantFraction;
  } cases[] = {{10, 1, 4, 10, 0.25}, {10, 0, 0, 10, 0.0}, {10, 5, 0, 10, 0.0},
               {10, 5, 4, 11, 0.25}, {-3, 1, 2, -3, 0.5}, {0, 999, 1000, 0, 0.999}};
  for (const Case& c : cases) {
    // A fraction of one or more carries into the seconds: 10 and 5/4 give 11 and 0.25. A zero
    // denominator counts as no fraction. The fraction always adds forward, so -3 and 1/2 stay -3
    // and 0.5, meaning -2.5.
    const SPreciseTime t = TimeFromFraction(c.seconds, c.num, c.den);
    EXPECT_EQ(t.seconds, c.wantSeconds);
    EXPECT_DOUBLE_EQ(t.fraction, c.wantFraction);
  }
}

}  // namespace
}  // namespace ost

// The sections of a KTA data image: the walk's rules, the field decoders in both byte orders,
// sample times, scaling and alarm states.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "fileaccess/older/lib/KtaImage.h"
#include "foundation/ByteOrder.h"
#include "tests/support/KtaImageBuilder.h"

namespace ost {
namespace {

using test::KtaImagePlan;

// The first flag selects the stricter rules of the secured container, the second lets the walk
// stop after the sample information. Neither constant sets the second one, so both demand a
// complete image.
constexpr KtaImageRules kSecured{true, false};
constexpr KtaImageRules kPlain{false, false};

// Keeps the built bytes together with the layout and byte order the walk used, since a view needs
// all three to agree. The builder's own section offsets stay available for comparison.
struct Walked {
  test::KtaBuiltImage built;
  KtaImageLayout layout;
  KtaWalkResult result;
  bool big;

  KtaImageView View(KtaTimeForm form = KtaTimeForm::Epoch) const {
    return KtaImageView(built.bytes, layout, big, form);
  }
};

// Builds and walks in one step. The layout starts empty and is filled in place, so it is
// meaningful just when the result is ok; callers assert that before they take a view.
Walked Walk(const KtaImagePlan& plan, const KtaImageRules& rules = kPlain) {
  Walked w{test::BuildKtaImage(plan), {}, {}, plan.bigEndian};
  w.result = WalkKtaImage(w.built.bytes, plan.bigEndian, rules, w.layout);
  return w;
}

// For tests that look at the verdict alone: the layout is dropped with the call, and the bytes can
// be ones no plan would produce.
KtaWalkResult WalkBytes(const std::vector<uint8_t>& bytes, bool big, const KtaImageRules& rules) {
  KtaImageLayout layout;
  return WalkKtaImage(bytes, big, rules, layout);
}

class KtaImageOrders : public ::testing::TestWithParam<bool> {};

TEST_P(KtaImageOrders, SampleImagePassesBothRulesAndCountsChannelKinds) {
  const KtaImagePlan plan = test::SampleKtaImage(GetParam());
  for (const KtaImageRules& rules : {kSecured, kPlain}) {
    const Walked w = Walk(plan, rules);
    ASSERT_TRUE(w.result.ok()) << int(w.result.section) << " " << int(w.result.fault);
    EXPECT_EQ(w.layout.channelCount, 4u);
    EXPECT_EQ(w.layout.measured, 2);
    EXPECT_EQ(w.layout.computed, 1);
    EXPECT_EQ(w.layout.external, 1);
    EXPECT_EQ(w.layout.groupCount, 3u);
    // Messages in use and slots are separate numbers, three of five here. Readers go by the first,
    // while the size of the section depends on the second.
    EXPECT_EQ(w.layout.messagesInUse, 3u);
    EXPECT_EQ(w.layout.messageSlots, 5u);
    EXPECT_EQ(w.layout.alarmCount, 5u);
    EXPECT_EQ(w.layout.sampleCount, 10u);
    EXPECT_EQ(w.layout.optional.size(), 5u);
    EXPECT_TRUE(w.layout.comments.present());
    EXPECT_TRUE(w.layout.altNames.present());
    // The offset found by the walk must equal the one the builder noted while writing, which
    // catches a walk that drifts by a few bytes in an earlier section.
    EXPECT_EQ(w.layout.samples.offset, w.built.samples);
    for (const KtaSpan& s : KtaCrcSections(w.layout)) EXPECT_TRUE(KtaSectionCrcMatches(w.built.bytes, s)) << s.offset;
  }
}

// The channel number read alone is the number of the whole channel record, for numbers of
// either sign and width, in each byte order, for every position and past the last.
TEST_P(KtaImageOrders, ChannelNumberAloneAsTheRecordGivesIt) {
  KtaImagePlan plan = test::SampleKtaImage(GetParam());
  // The values cover both signs and the limits of 16 bits. 0x0102 has two different bytes, so
  // reading it in the wrong order would give 0x0201 and show up.
  const int16_t numbers[] = {1, 48, 101, 201, 0x7FFF, -1, -32768, 0x0102};
  for (size_t i = 0; i < plan.channels.size(); ++i) plan.channels[i].number = numbers[i % std::size(numbers)];
  // The secured rules are needed here, because the plain ones refuse numbers such as -1 or 0x7FFF
  // that belong to no channel kind.
  const Walked w = Walk(plan, kSecured);
  ASSERT_TRUE(w.result.ok());
  ASSERT_GT(w.layout.channelCount, 0u);
  const KtaImageView v = w.View();
  // Runs two positions past the last channel: there too the short read has to agree with the
  // record read, whatever value that is.
  for (uint32_t i = 0; i < w.layout.channelCount + 2; ++i) EXPECT_EQ(v.ChannelNumber(i), v.Channel(i).number) << i;
  // The loop above reaches just as many numbers as there are channels. Putting each one into
  // channel 0 in turn covers the rest of the list.
  for (const int16_t number : numbers) {
    plan.channels[0].number = number;
    const Walked one = Walk(plan, kSecured);
    ASSERT_TRUE(one.result.ok()) << number;
    EXPECT_EQ(one.View().ChannelNumber(0), one.View().Channel(0).number) << number;
  }
}

TEST_P(KtaImageOrders, DecodesEveryFieldAsTheTablesPlaceIt) {
  const KtaImagePlan plan = test::SampleKtaImage(GetParam());
  const Walked w = Walk(plan);
  ASSERT_TRUE(w.result.ok());
  const KtaImageView v = w.View();

  const KtaDataHeader h = v.Header();
  EXPECT_EQ(h.valueA, plan.valueA);
  EXPECT_EQ(h.modelCode, plan.modelCode);
  EXPECT_EQ(h.valueB, plan.valueB);
  EXPECT_EQ(h.valueC, plan.valueC);
  EXPECT_EQ(h.valueG, plan.valueG);
  EXPECT_EQ(h.valueH, plan.valueH);
  EXPECT_EQ(h.deviceText, plan.deviceText);
  EXPECT_EQ(h.headerText, plan.headerText);
  EXPECT_EQ(h.languageCode, 1);
  EXPECT_EQ(h.sampleInfoOffset, w.built.sampleInfo);
  // The numbers at the front of value24 come out in little-endian order for either image, so the
  // same load holds for both. The bytes from 8 to 15 are single values and are kept in their
  // place.
  EXPECT_EQ(LoadLE32(h.value24), plan.value24a);
  EXPECT_EQ(LoadLE16(h.value24 + 4), 0x0506);
  EXPECT_EQ(h.value24[8], 1);
  EXPECT_EQ(h.value24[15], 8);

  const KtaChannelRecord c0 = v.Channel(0);
  EXPECT_EQ(c0.number, 1);
  EXPECT_EQ(c0.tag, "TEMP-A");
  EXPECT_EQ(c0.unit, "^C");
  EXPECT_EQ(c0.valueI, 5);
  EXPECT_EQ(c0.valueJ, 6);
  EXPECT_EQ(c0.spanLower, -200);
  EXPECT_EQ(c0.highestRaw, 12000);
  EXPECT_EQ(c0.color, 0xFF8040u);
  // Offsets count from the start of a sample, whose first 8 bytes are the time stamp. Channel 0
  // takes 2 bytes, so channel 1 follows at 10.
  EXPECT_EQ(c0.valueOffset, 8);
  EXPECT_EQ(v.Channel(1).valueOffset, 10);
  EXPECT_EQ(v.Channel(3).number, 205);
  EXPECT_EQ(v.FindChannel(205), 3);
  EXPECT_EQ(v.FindChannel(3), -1);

  const KtaGroupRecord g0 = v.Group(0);
  EXPECT_EQ(g0.value, 11);
  EXPECT_EQ(g0.name, "FURNACE");
  EXPECT_EQ(g0.places[3], 2);
  EXPECT_EQ(g0.places[2], -1);
  EXPECT_EQ(g0.marks[3].position, 2000);
  EXPECT_EQ(g0.marks[3].color, 0x123456u);
  EXPECT_EQ(v.AllGroupsMask(), 0x7u);

  const KtaMessageRecord m1 = v.Message(1);
  EXPECT_EQ(m1.valueA, 2u);
  // Sample numbers in messages are absolute: the data runs from 100 to 109, so 105 is the sixth
  // sample.
  EXPECT_EQ(m1.sample, 105);
  EXPECT_EQ(m1.groupMask, 0x5u);
  EXPECT_EQ(m1.user, "jsmith");
  EXPECT_EQ(m1.time, (SKtaTime{1700000002, 10}));
  // The expected text is cut to 32 characters, so a longer one in the plan has to come back
  // shortened rather than run on into the field behind it.
  EXPECT_EQ(v.Message(2).text, plan.messages[2].text.substr(0, 32));

  const KtaBatchRecord b = v.Batch();
  EXPECT_EQ(b.startUser, "alice");
  EXPECT_EQ(b.stopCause, 4);
  EXPECT_EQ(b.lotNumber, 4711u);
  EXPECT_EQ(b.value66, 6);
  EXPECT_EQ(b.batchName, "BATCH-2023-11");
  EXPECT_EQ(b.textFields[7].text, "Text of field 7");
  EXPECT_EQ(b.comments[2].time, (SKtaTime{1700000002, 200}));
  EXPECT_EQ(b.comments[1].text, "Comment text 1");

  const KtaSampleInfo i = v.SampleInfo();
  EXPECT_EQ(i.intervalMs, 2000);
  EXPECT_EQ(i.firstSample, 100);
  EXPECT_EQ(i.lastSample, 109);
  EXPECT_EQ(i.referenceSample, 104);
  EXPECT_EQ(i.extraSample, 77);
  // The count agrees with the numbers of the first and last sample: 109 - 100 + 1 = 10.
  EXPECT_EQ(i.samples, 10u);
  EXPECT_EQ(i.lastTime, (SKtaTime{1700000018, 500}));
  // Start states are taken by table position here, whereas CKTAFile takes the channel number.
  // Position 4 is past the last channel and gives 0, which reads the same as a channel without
  // alarms.
  EXPECT_EQ(v.StartStates(0), 1);
  EXPECT_EQ(v.StartStates(3), 8);
  EXPECT_EQ(v.StartStates(4), 0);

  const KtaAlarmRecord a = v.Alarm(2);
  // A channel of -1 means the record applies to every channel.
  EXPECT_EQ(a.channel, -1);
  EXPECT_EQ(a.sample, 106);
  EXPECT_EQ(a.levelBits, 4);
  EXPECT_EQ(a.type, 8);

  std::string text;
  // The view looks texts up by channel number, so 205 is passed and not position 3. The return
  // value tells a channel without an entry from one with a text, as the last of these calls shows.
  ASSERT_TRUE(v.ChannelText(kKtaChannelCommentsKind, 205, 32, text));
  EXPECT_EQ(text, "External five");
  ASSERT_TRUE(v.ChannelText(kKtaChannelAltNamesKind, 101, 16, text));
  EXPECT_EQ(text, "Math one");
  EXPECT_FALSE(v.ChannelText(kKtaChannelAltNamesKind, 205, 16, text));
  EXPECT_EQ(v.SectionTextField(1).title, "Shift");
  EXPECT_EQ(v.SectionTextField(1).text, "Night");
  EXPECT_EQ(v.FourValue(1), 0xFF000022u);
  const std::vector<uint8_t> free = v.FreeText();
  EXPECT_EQ(free.size(), 20u);
  // The free text keeps its full length of 20 bytes, so the second line is picked out by position,
  // bytes 10 to 17, instead of being read as a C string.
  EXPECT_EQ(std::string(free.begin() + 10, free.begin() + 18), "line two");
}

TEST_P(KtaImageOrders, ReadsSampleValuesInHostOrderWithTheirStamps) {
  for (uint32_t kind : {1u, 2u}) {
    const KtaImagePlan plan = test::SampleKtaImage(GetParam(), true, kind);
    const Walked w = Walk(plan);
    ASSERT_TRUE(w.result.ok());
    const KtaImageView v = w.View();
    // With data kind 1 a sample has one value per channel and half 0 is the sole choice; with kind
    // 2 it has a pair and both halves are read.
    for (uint32_t half = 0; half < kind; ++half) {
      uint8_t values[40];
      int64_t seconds[10];
      int32_t ms[10];
      const KtaChannelRecord c1 = v.Channel(1);
      // Starting at sample 2 with 8 samples ends exactly at the tenth. The nonzero start shows
      // that values and stamps both move along with it.
      ASSERT_TRUE(v.ReadSamples(2, 8, half, 4, c1.valueOffset, values, seconds, ms));
      for (int i = 0; i < 8; ++i) {
        // The index counts values, not bytes. For channel position 1 it is 1 with single values,
        // and 2 or 3 with pairs.
        EXPECT_EQ(LoadLE32(values + 4 * i), uint32_t(plan.samples[2 + i].values[kind * 1 + half])) << i;
        EXPECT_EQ(seconds[i], plan.samples[2 + i].time.seconds);
        EXPECT_EQ(ms[i], plan.samples[2 + i].time.numerator);
      }
      // Reading straight into int16_t works because the values arrive in the host's byte order. It
      // also checks that negative raw values keep their sign.
      int16_t raw[10];
      ASSERT_TRUE(
          v.ReadSamples(0, 10, half, 2, v.Channel(0).valueOffset, reinterpret_cast<uint8_t*>(raw), nullptr, nullptr));
      EXPECT_EQ(raw[9], int16_t(plan.samples[9].values[half]));
    }
  }
}

TEST_P(KtaImageOrders, BothByteOrdersDecodeAlike) {
  const Walked little = Walk(test::SampleKtaImage(false));
  const Walked big = Walk(test::SampleKtaImage(true));
  ASSERT_TRUE(little.result.ok() && big.result.ok());
  const KtaImageView l = little.View(), b = big.View();
  for (uint32_t c = 0; c < 4; ++c) {
    const KtaChannelRecord x = l.Channel(c), y = b.Channel(c);
    EXPECT_EQ(x.flags, y.flags);
    EXPECT_EQ(x.logUpper, y.logUpper);
    EXPECT_EQ(x.spanLower, y.spanLower);
  }
  EXPECT_EQ(l.SampleInfo().lastTime, b.SampleInfo().lastTime);
  EXPECT_EQ(l.Message(0).groupMask, b.Message(0).groupMask);
  EXPECT_EQ(l.Batch().comments[1].time, b.Batch().comments[1].time);
  EXPECT_EQ(l.Alarm(4).sample, b.Alarm(4).sample);
}

INSTANTIATE_TEST_SUITE_P(ByteOrder, KtaImageOrders, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

TEST(KtaImage, ValuePairsOfThreeSixteenBitChannels) {
  KtaImagePlan plan = test::SampleKtaImage(false, true, 2);
  plan.channels.resize(3);
  // Flag 0x02 makes each value 16 bits wide. The plan's other lists must shrink along with the
  // channels: 3 channels of 2 values need 6 values per sample and 3 sets of start states.
  for (auto& c : plan.channels) c.flags = 0x02;
  for (auto& s : plan.samples) s.values.resize(6);
  plan.startStates.resize(3);
  const Walked w = Walk(plan);
  ASSERT_TRUE(w.result.ok());
  // 8 bytes of stamp plus 3 channels * 2 values * 2 bytes make 20. Each channel takes 4 bytes,
  // which puts the offsets at 8, 12 and 16.
  EXPECT_EQ(w.layout.bytesPerSample, 20u);
  EXPECT_EQ(w.View().Channel(0).valueOffset, 8);
  EXPECT_EQ(w.View().Channel(1).valueOffset, 12);
  EXPECT_EQ(w.View().Channel(2).valueOffset, 16);
}

TEST(KtaImage, EmptyTablesAreAdmitted) {
  KtaImagePlan plan = test::SampleKtaImage(false);
  plan.alarms.clear();
  plan.messages.clear();
  plan.spareMessageSlots = 0;
  plan.groups.clear();
  for (const KtaImageRules& rules : {kSecured, kPlain}) {
    const Walked w = Walk(plan, rules);
    ASSERT_TRUE(w.result.ok()) << int(w.result.section) << " " << int(w.result.fault);
    EXPECT_EQ(w.layout.alarmCount, 0u);
    // A table without records still has its 32 bytes of frame, so a count of zero must not be
    // taken for an absent section.
    EXPECT_EQ(w.layout.alarms.size, 32u);
    EXPECT_EQ(w.layout.messages.size, 32u);
  }
  // The tables cleared above stay empty, so this plan has no samples either and is still a valid
  // image.
  plan.samples.clear();
  EXPECT_TRUE(Walk(plan, kSecured).result.ok());
}

TEST(KtaImage, SectionVersionsAboveTheirLimitsAreNamed) {
  const struct {
    const char* key;
    uint32_t version;
    KtaSection section;
  } cases[] = {
      {"channels", 0x01010200, KtaSection::ChannelTable}, {"groups", 0x01000100, KtaSection::GroupTable},
      {"messages", 0x01000200, KtaSection::MessageTable}, {"batch", 0x01000100, KtaSection::BatchRecord},
      {"sampleInfo", 0x01000100, KtaSection::SampleInfo}, {"alarms", 0x01000200, KtaSection::AlarmTable},
      {"samples", 0x01000100, KtaSection::SampleData},
  };
  for (const auto& c : cases) {
    KtaImagePlan plan = test::SampleKtaImage(true);
    plan.versions[c.key] = c.version;
    const Walked w = Walk(plan);
    EXPECT_EQ(w.result.fault, KtaImageFault::Version) << c.key;
    EXPECT_EQ(w.result.section, c.section) << c.key;
    // The low byte is not part of the limit.
    plan.versions[c.key] = (c.version & 0xFFFFFF00u) - 0x100 + 0xFF;
    EXPECT_TRUE(Walk(plan).result.ok()) << c.key;
  }
  KtaImagePlan plan = test::SampleKtaImage(false);
  plan.version = 0x02010400;
  EXPECT_EQ(Walk(plan).result.fault, KtaImageFault::Version);
  plan = test::SampleKtaImage(false);
  plan.optional[0].version = 0x01000100;
  EXPECT_EQ(Walk(plan).result.section, KtaSection::Optional);
}

TEST(KtaImage, OptionalSectionsFollowTheRulesOfTheirContainer) {
  KtaImagePlan plan = test::SampleKtaImage(false);
  // The secured rules refuse kinds they do not list; the plain rules let them pass. The same
  // pattern is checked below for the log scale table and for a kind neither rule set knows.
  plan.optional.push_back(test::ChannelTextsSection(false, 3, 24, {{0, 1, "kind three"}}));
  EXPECT_EQ(Walk(plan, kSecured).result.fault, KtaImageFault::Structure);
  EXPECT_TRUE(Walk(plan, kPlain).result.ok());

  plan = test::SampleKtaImage(false);
  plan.optional.push_back(test::LogScaleSection(false, {{2, 1}}));
  EXPECT_EQ(Walk(plan, kSecured).result.fault, KtaImageFault::Structure);
  const Walked plain = Walk(plan, kPlain);
  ASSERT_TRUE(plain.result.ok());
  EXPECT_EQ(plain.layout.logScaleCount, 1u);
  EXPECT_EQ(plain.View().LogScale(0).channel, 2u);

  plan = test::SampleKtaImage(false);
  plan.optional.push_back({0x01000009, 0x01000000, std::vector<uint8_t>(12, 0)});
  EXPECT_EQ(Walk(plan, kSecured).result.fault, KtaImageFault::Structure);
  EXPECT_TRUE(Walk(plan, kPlain).result.ok());

  plan = test::SampleKtaImage(false);
  // Leaves out the optional part altogether. The secured rules require it, while the plain rules
  // accept its absence and leave the spans of comments and names marked as not present.
  plan.optionalPresent = false;
  EXPECT_EQ(Walk(plan, kSecured).result.fault, KtaImageFault::Structure);
  const Walked none = Walk(plan, kPlain);
  ASSERT_TRUE(none.result.ok());
  EXPECT_FALSE(none.layout.comments.present());
}

TEST(KtaImage, PlainFilesRefuseChannelNumbersOfNoKind) {
  // The numbers sit at the edges of the ranges: 0 is below 1-48, 49 and 100 bound the gap before
  // 101-160, and 441 is one above 201-440.
  for (int16_t number : {49, 100, 0, 441}) {
    KtaImagePlan plan = test::SampleKtaImage(false);
    plan.channels[2].number = number;
    const Walked plain = Walk(plan, kPlain);
    EXPECT_EQ(plain.result.fault, KtaImageFault::ChannelNumber) << number;
    const Walked secured = Walk(plan, kSecured);
    ASSERT_TRUE(secured.result.ok());
    // The secured walk accepts such a channel but counts it under no kind, so the three counts add
    // up to 3 although the table holds 4 channels. Code must not take their sum for the channel
    // count.
    EXPECT_EQ(secured.layout.measured + secured.layout.computed + secured.layout.external, 3);
  }
}

// A field of a built image, patched in its byte order, with the section's CRC made good again
// so that only the rule under test is broken.
void Patch32(test::KtaBuiltImage& image, size_t section, size_t offset, uint32_t value, bool big, size_t sizeAt = 0) {
  // The value has to be stored before the CRC is computed over the section. sizeAt is handed on to
  // KtaSectionSize and is 8 for the sample information, 0 for the other sections.
  Store32(&image.bytes[section + offset], value, big);
  test::FixKtaCrc(image.bytes, section, test::KtaSectionSize(image.bytes, section, big, sizeAt));
}

TEST(KtaImage, CountsThatDoNotFitTheirSectionAreRefused) {
  const bool big = true;
  const struct {
    const char* what;
    // A pointer to member names the start of the section, so one loop can patch the same relative
    // offset in a freshly built image whatever section the row is about.
    size_t test::KtaBuiltImage::*section;
    size_t offset;
    uint32_t value;
  } cases[] = {
      {"channel count", &test::KtaBuiltImage::channels, 12, 5},
      {"channel count huge", &test::KtaBuiltImage::channels, 12, 0xFFFFFFFF},
      {"channel record size", &test::KtaBuiltImage::channels, 16, 0},
      {"group count", &test::KtaBuiltImage::groups, 12, 4},
      {"places per group", &test::KtaBuiltImage::groups, 16, 17},
      {"group record size", &test::KtaBuiltImage::groups, 20, 8},
      {"messages in use above slots", &test::KtaBuiltImage::messages, 12, 6},
      {"message slots", &test::KtaBuiltImage::messages, 8, 0x40000000},
      {"alarm count", &test::KtaBuiltImage::alarms, 12, 0x08000000},
      {"alarm record size", &test::KtaBuiltImage::alarms, 16, 0},
      {"bytes per sample", &test::KtaBuiltImage::samples, 8, 0x20000000},
      {"bytes per sample below the stamp", &test::KtaBuiltImage::samples, 8, 4},
  };
  // Small values miss by one, such as 5 channels in a table written for 4 or 6 messages in 5
  // slots. Huge ones test the multiplication: 10 samples of 0x20000000 bytes make 0x140000000,
  // which no longer fits in 32 bits.
  for (const auto& c : cases) {
    for (const KtaImageRules& rules : {kSecured, kPlain}) {
      test::KtaBuiltImage image = test::BuildKtaImage(test::SampleKtaImage(big));
      Patch32(image, image.*c.section, c.offset, c.value, big);
      EXPECT_EQ(WalkBytes(image.bytes, big, rules).fault, KtaImageFault::Structure) << c.what;
    }
  }
  // The number of samples lives in the sample information and must match the sample data.
  test::KtaBuiltImage image = test::BuildKtaImage(test::SampleKtaImage(big));
  // Claims 11 samples while the sample data holds 10. Neither section is wrong by itself, so the
  // walk has to compare the two.
  Patch32(image, image.sampleInfo, 64, 11, big, 8);
  EXPECT_EQ(WalkBytes(image.bytes, big, kPlain).fault, KtaImageFault::Structure);
  image = test::BuildKtaImage(test::SampleKtaImage(big));
  // Stored without renewing the CRC: the walk judges the structure and does not compare CRCs, so
  // the fault can come from this field alone.
  Store16(&image.bytes[image.sampleInfo + 72], 0x8000, big);
  EXPECT_EQ(WalkBytes(image.bytes, big, kPlain).fault, KtaImageFault::Structure);
  // Optional sections: counts against the section's own size.
  const struct {
    size_t optionalIndex;
    size_t offset;
    uint32_t value;
  } optional[] = {{0, 16, 0x10000000}, {0, 20, 0x10000001}, {1, 16, 3}, {1, 20, 4}, {3, 20, 0x40000000}, {3, 16, 9}};
  for (const auto& o : optional) {
    test::KtaBuiltImage broken = test::BuildKtaImage(test::SampleKtaImage(big));
    const size_t at = broken.optional[o.optionalIndex];
    // The offsets 16 and 20 lie in the optional section itself. A fresh image per row keeps one
    // broken field from hiding the next.
    Store32(&broken.bytes[at + o.offset], o.value, big);
    EXPECT_EQ(WalkBytes(broken.bytes, big, kPlain).fault, KtaImageFault::Structure)
        << o.optionalIndex << " " << o.offset;
  }
}

TEST(KtaImage, EveryTruncationFailsCleanly) {
  const std::vector<uint8_t> bytes = test::BuildKtaImage(test::SampleKtaImage(false)).bytes;
  // Covers every length from the empty image to one byte short of the full one, so a cut falls
  // inside each field of each section once.
  for (size_t n = 0; n < bytes.size(); ++n) {
    // The cut is copied to a vector of its own, so a read past its end leaves the allocation,
    // where a memory checker can notice it, instead of landing in the bytes of the full image.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
    for (const KtaImageRules& rules : {kSecured, kPlain}) {
      const KtaWalkResult r = WalkBytes(cut, false, rules);
      EXPECT_FALSE(r.ok()) << n;
    }
  }
  // Header only: the walk may stop after the sample information.
  const test::KtaBuiltImage built = test::BuildKtaImage(test::SampleKtaImage(false));
  // Ends right before the alarm table, so the walk must not ask for the header of the next section
  // when it may stop here.
  const std::vector<uint8_t> head(built.bytes.begin(), built.bytes.begin() + built.alarms);
  EXPECT_TRUE(WalkBytes(head, false, KtaImageRules{false, true}).ok());
}

TEST(KtaImage, ACrcMismatchIsSeenInItsSectionOnly) {
  test::KtaBuiltImage image = test::BuildKtaImage(test::SampleKtaImage(false));
  image.bytes[image.groups + 40] ^= 0x01;
  KtaImageLayout layout;
  // The walk accepts the damaged image. Comparing CRCs is a separate step that the caller takes
  // with the sections of the layout, and it decides there what a mismatch means.
  ASSERT_TRUE(WalkKtaImage(image.bytes, false, kPlain, layout).ok());
  for (const KtaSpan& s : KtaCrcSections(layout))
    EXPECT_EQ(KtaSectionCrcMatches(image.bytes, s), s.offset != image.groups) << s.offset;
  // Renews the CRC over the damaged bytes, without restoring them. A match therefore says that
  // data and CRC belong together, not that the data is what was first written.
  KtaStoreSectionCrc(image.bytes, layout.groups);
  EXPECT_TRUE(KtaSectionCrcMatches(image.bytes, layout.groups));
}

TEST(KtaImage, ChannelKindsValueKindsAndModels) {
  const struct {
    int number, kind, within;
  } numbers[] = {{1, 0, 1},      {48, 0, 48}, {49, -1, 49},  {100, -1, 100}, {101, 1, 1}, {160, 1, 60},
                 {161, -1, 161}, {201, 2, 1}, {440, 2, 240}, {441, -1, 441}, {-1, -1, -1}};
  // The second column is the kind, -1 for none. The third is the number counted within its kind,
  // so 160 gives 60 and 440 gives 240; a number without a kind is handed back unchanged.
  for (const auto& n : numbers) {
    EXPECT_EQ(KtaChannelKindOfNumber(n.number), n.kind) << n.number;
    EXPECT_EQ(KtaNumberWithinKind(n.number), n.within) << n.number;
  }
  // Bit 0x100 moves the kind of flag 0x04 from 1 to 3, yet has no effect together with 0x02, where
  // the result stays 0.
  EXPECT_EQ(KtaValueKindOfFlags(0x104), 3);
  EXPECT_EQ(KtaValueKindOfFlags(0x108), 4);
  EXPECT_EQ(KtaValueKindOfFlags(0x102), 0);
  EXPECT_EQ(KtaValueKindOfFlags(0x04), 1);
  EXPECT_EQ(KtaValueKindOfFlags(0x06), 0);  // bit 0x02 is tested before 0x04
  EXPECT_EQ(KtaValueKindOfFlags(0x00), 0);
  EXPECT_STREQ(KtaModelName(0x10031, false), "RZ1000");
  EXPECT_STREQ(KtaModelName(0x200022, false), "KT2000");
  // The digits above the low byte are part of the model code: 0x31 has a name with 0x10000 added,
  // but not by itself.
  EXPECT_STREQ(KtaModelName(0x00031, false), "Unknown");
  EXPECT_STREQ(KtaModelName(0x10051, false), "Unknown");
  // The same code is unknown or named depending on the second argument, so a caller has to pass
  // the right one to get the name.
  EXPECT_STREQ(KtaModelName(0x10051, true), "HB1000");
  EXPECT_EQ(KtaFamilyCode(0x51), 0x0Fu);
  EXPECT_EQ(KtaFamilyCode(0x10041), 0x0Eu);
  // Zero stands for a code without a family, so it must not be used as a family code.
  EXPECT_EQ(KtaFamilyCode(0x10042), 0u);
}

// --- times ------------------------------------------------------------------------------------

class KtaLocalZone : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copies the value, because the pointer from getenv may no longer be valid once setenv has
    // changed the variable. The flag keeps an unset TZ apart from an empty one, which mean
    // different things to the C library.
    if (const char* tz = std::getenv("TZ")) saved_ = tz, hadZone_ = true;
  }
  void TearDown() override {
    if (hadZone_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    // Changing the variable is not enough for all time functions; tzset makes the C library take
    // up the restored zone, so later tests do not run in the zone of this one.
    tzset();
  }
  // Sets the zone for the whole process. It can be called several times in a test, since the value
  // to go back to was saved before the first call.
  static void Use(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  std::string saved_;
  bool hadZone_ = false;
};

TEST_F(KtaLocalZone, PackedStampsAreLocalCalendarTimes) {
  Use("UTC0");
  // The bytes are year, month, day, hour, minute, second, a fraction in steps of 5 ms and the
  // daylight flag. As year byte, 0 gives 2000, 80 gives 1980 and 0xFF gives 1999.
  const uint8_t y2000[8] = {0, 1, 1, 0, 0, 0, 0, 0};
  const uint8_t y1980[8] = {80, 1, 1, 0, 0, 0, 10, 0};
  const uint8_t dst[8] = {0, 1, 1, 0, 0, 0, 0, 1};
  const uint8_t y1999[8] = {0xFF, 12, 31, 23, 59, 59, 199, 0};
  EXPECT_EQ(DecodeKtaStamp(y2000, false, KtaTimeForm::PackedLocal), (SKtaTime{946684800, 0}));
  // Fraction 10 is 50 ms. The big-endian argument changes nothing, because each field of a packed
  // stamp is a single byte.
  EXPECT_EQ(DecodeKtaStamp(y1980, true, KtaTimeForm::PackedLocal), (SKtaTime{315532800, 50}));
  EXPECT_EQ(DecodeKtaStamp(dst, false, KtaTimeForm::PackedLocal), (SKtaTime{946684800 - 3600, 0}));
  EXPECT_EQ(DecodeKtaStamp(y1999, false, KtaTimeForm::PackedLocal), (SKtaTime{946684799, 995}));

  Use("JST-9");
  // In a TZ string the sign counts westward, so JST-9 is nine hours ahead of UTC and local
  // midnight comes 9 * 3600 seconds before midnight in UTC.
  EXPECT_EQ(DecodeKtaStamp(y2000, false, KtaTimeForm::PackedLocal), (SKtaTime{946684800 - 9 * 3600, 0}));
  uint8_t out[8];
  EncodeKtaStamp({946684800 - 9 * 3600, 35}, false, KtaTimeForm::PackedLocal, out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{0, 1, 1, 0, 0, 0, 7, 0}));

  // A zone with daylight saving: a summer time is stored with its flag and reads back.
  Use("CET-1CEST,M3.5.0,M10.5.0/3");
  // This is 04:26:40 UTC on 22 July 2023, 06:26:40 by the local clock. Read as standard time, that
  // clock time would be 05:26:40 UTC; the daylight flag takes off the extra hour.
  const SKtaTime summer{1690000000, 120};
  EncodeKtaStamp(summer, false, KtaTimeForm::PackedLocal, out);
  // Without the flag the stored clock time would read back an hour late, so encoding has to set it
  // whenever daylight saving is in force.
  EXPECT_EQ(out[7], 1);
  EXPECT_EQ(DecodeKtaStamp(out, false, KtaTimeForm::PackedLocal), summer);
  const SKtaTime winter{1700000000, 5};
  EncodeKtaStamp(winter, true, KtaTimeForm::PackedLocal, out);
  EXPECT_EQ(out[7], 0);
  EXPECT_EQ(DecodeKtaStamp(out, true, KtaTimeForm::PackedLocal), winter);
}

// A packed stamp is the C library's local time of its fields (taken as standard time, an hour
// less with the daylight flag): every hour of the days around a year's changes, both flags, in
// zones with and without daylight saving, gives mktime's answer.
TEST_F(KtaLocalZone, PackedStampsGiveTheCLibrarysLocalTime) {
  for (const char* zone : {"CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "JST-9"}) {
    Use(zone);
    // Daylight saving changes in March and October in the first zone and in March and November in
    // the second. Day 31 of November does not exist: mktime carries it over to 1 December, and
    // decoding has to do the same.
    for (const int month : {3, 10, 11})
      for (int day = 1; day <= 31; ++day)
        for (int hour = 0; hour < 24; ++hour)
          for (const uint8_t flag : {0, 1}) {
            const uint8_t stamp[8] = {
                23,  static_cast<uint8_t>(month), static_cast<uint8_t>(day), static_cast<uint8_t>(hour), 30, 15, 4,
                flag};
            // Built anew for each stamp, because mktime writes corrected fields back. Zeroing
            // leaves tm_isdst at 0, which tells mktime to take the fields as standard time even in
            // summer.
            std::tm fields{};
            // tm_year counts from 1900 and tm_mon from 0, unlike the stamp, where 23 is 2023 and
            // months start at 1.
            fields.tm_year = 123;
            fields.tm_mon = month - 1;
            fields.tm_mday = day;
            fields.tm_hour = hour;
            fields.tm_min = 30;
            fields.tm_sec = 15;
            // The flag always takes off an hour, also on dates and in zones without daylight
            // saving, so the expected value does not ask whether it fits the date.
            const int64_t want = static_cast<int64_t>(std::mktime(&fields)) - (flag ? 3600 : 0);
            ASSERT_EQ(DecodeKtaStamp(stamp, false, KtaTimeForm::PackedLocal), (SKtaTime{want, 20}))
                << zone << " " << month << "-" << day << " " << hour << " flag " << int(flag);
          }
  }
}

TEST(KtaTime, EpochStampsAndTheirFractions) {
  uint8_t stamp[8];
  StoreBE32(stamp, 1700000000);
  StoreBE16(stamp + 4, 1);
  StoreBE16(stamp + 6, 2);
  // The fraction is the number at offset 6 divided by the one at offset 4, in milliseconds: 2 / 1
  // gives 2000 and 250 / 1000 gives 250. A fraction above one second is not carried into the
  // seconds.
  EXPECT_EQ(DecodeKtaStamp(stamp, true, KtaTimeForm::Epoch), (SKtaTime{1700000000, 2000}));
  StoreLE32(stamp, 1700000000);
  StoreLE16(stamp + 4, 1000);
  StoreLE16(stamp + 6, 250);
  EXPECT_EQ(DecodeKtaStamp(stamp, false, KtaTimeForm::Epoch), (SKtaTime{1700000000, 250}));
  uint8_t out[8];
  EncodeKtaStamp({1700000000, 250}, false, KtaTimeForm::Epoch, out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(stamp, stamp + 8));
  EncodeKtaStamp({1700000000, 250}, true, KtaTimeForm::Epoch, out);
  // Encoding writes 1000 as the divisor, so the milliseconds can be stored as they are.
  EXPECT_EQ(LoadBE16(out + 4), 1000);
}

TEST(KtaTime, SampleTimesCountBackFromTheLastSample) {
  const Walked w = Walk(test::SampleKtaImage(false));
  const KtaImageView v = w.View();
  // Last sample 1700000018.500, interval 2 s, 10 samples.
  EXPECT_EQ(v.SampleTime(9), (SKtaTime{1700000018, 500}));
  // Nine intervals of 2 s before the last sample: 18.5 - 18 = 0.5 s.
  EXPECT_EQ(v.SampleTime(0), (SKtaTime{1700000000, 500}));
  // Takes the absolute number: 104 is index 4, five intervals or 10 s before the last sample.
  EXPECT_EQ(v.AbsoluteSampleTime(104), (SKtaTime{1700000008, 500}));
  // 100 ms less 250 ms is -150 ms, written as second -1 plus 850 ms. The millisecond part is kept
  // from turning negative, which comparisons of times rely on.
  EXPECT_EQ(KtaTimeBefore({0, 100}, 250, 1), (SKtaTime{-1, 850}));
  EXPECT_EQ(KtaTimeFromMilliseconds(-1), (SKtaTime{-1, 999}));
}

// --- scaling ----------------------------------------------------------------------------------

TEST(KtaScale, LinearAndLogarithmicChannelsAndTheirMarks) {
  const Walked w = Walk(test::SampleKtaImage(false));
  const KtaImageView v = w.View();
  const KtaChannelRecord linear = v.Channel(0), log = v.Channel(1);
  const KtaChannelScale ls = KtaScaleOfChannel(linear);
  // The span is stored in whole numbers, -200 to 1200, with one decimal place, hence the factor
  // 0.1.
  EXPECT_DOUBLE_EQ(ls.lower, -20.0);
  EXPECT_DOUBLE_EQ(ls.upper, 120.0);
  EXPECT_EQ(ls.scaleKind, 1);
  EXPECT_EQ(ls.logarithmic, 0);
  const KtaChannelScale gs = KtaScaleOfChannel(log);
  // A logarithmic channel runs between powers of ten: exponents 1 and 5 give 10 and 100000, and
  // the exponents are also reported as the integer limits.
  EXPECT_DOUBLE_EQ(gs.lower, 10.0);
  EXPECT_DOUBLE_EQ(gs.upper, 100000.0);
  EXPECT_EQ(gs.lowerInt, 1);
  EXPECT_EQ(gs.upperInt, 5);
  EXPECT_EQ(gs.scaleKind, 3);

  const KtaGroupRecord g = v.Group(0);
  const KtaPlaceScale lp = KtaScaleOfPlace(linear, g);
  EXPECT_DOUBLE_EQ(lp.lower, -20.0);
  // Mark 0 at raw 6000 of -2000..12000 on -200..1200 (x 0.1).
  EXPECT_EQ(lp.markOn[0], 1);
  // Worked out, 8000 * 1400 / 14000 is 800; less 200 it is 600, and times 0.1 the mark stands at
  // 60.
  EXPECT_DOUBLE_EQ(lp.markValue[0], 0.1 * (8000.0 * 1400.0 / 14000.0 - 200.0));
  EXPECT_EQ(lp.markColor[0], 0x0000FFu);
  EXPECT_EQ(lp.markOn[1], 0);  // outside the raw range
  EXPECT_EQ(lp.markOn[2], 0);  // off
  const KtaPlaceScale gp = KtaScaleOfPlace(log, g);
  EXPECT_DOUBLE_EQ(gp.lower, 10.0);
  EXPECT_DOUBLE_EQ(gp.upper, 100000.0);
  // Mark 3 at raw 2000 of 0..4000 between exponents 1 and 5.
  EXPECT_DOUBLE_EQ(gp.markValue[3], std::pow(10.0, (2000.0 * 5 + 2000.0 * 1) / 4000.0));
  // Marks belong to the group and are given in raw units, so each channel checks them against its
  // own raw range. This same mark is on for the linear channel.
  EXPECT_EQ(gp.markOn[0], 0);  // 6000 lies outside 0..4000
}

// --- alarm states -----------------------------------------------------------------------------

struct AlarmCase {
  const char* what;
  uint32_t dataKind;
  // One number per level, lowest level first, so {1, 0, 1, 0} makes the state byte 5.
  std::array<int16_t, 4> start;
  std::vector<test::KtaAlarmPlan> alarms;
  std::vector<uint8_t> expected;  // samples 100..104 of channel 1
};

// For a sample, the last earlier record of a level decides, or the start state if there is none.
// Records at the sample itself come on top: an on sets the level for that sample even if an off
// follows, and with value pairs an off sets it too. The next sample then sees the off as an
// earlier record and clears it.
TEST(KtaAlarmStatus, FollowsTheRecordsUpToEachSample) {
  const AlarmCase cases[] = {
      {"start states only", 1, {1, 0, 1, 0}, {}, {5, 5, 5, 5, 5}},
      {"on then off",
       1,
       {0, 0, 0, 0},
       {test::KtaAlarmAt(1, 101, 1, 1), test::KtaAlarmAt(1, 103, 2, 1)},
       {0, 1, 1, 0, 0}},
      {"on and off at one sample, on first",
       1,
       {},
       {test::KtaAlarmAt(1, 102, 1, 1), test::KtaAlarmAt(1, 102, 2, 1)},
       {0, 0, 1, 0, 0}},
      {"on and off at one sample, off first",
       1,
       {},
       {test::KtaAlarmAt(1, 102, 2, 1), test::KtaAlarmAt(1, 102, 1, 1)},
       {0, 0, 1, 1, 1}},
      {"pairs: off at the sample sets",
       2,
       {},
       {test::KtaAlarmAt(1, 101, 1, 2), test::KtaAlarmAt(1, 102, 2, 2)},
       {0, 2, 2, 0, 0}},
      {"ones: off alone clears at its sample", 1, {0, 1, 0, 0}, {test::KtaAlarmAt(1, 102, 2, 2)}, {2, 2, 0, 0, 0}},
      {"every channel", 1, {}, {test::KtaAlarmAt(-1, 103, 1, 8)}, {0, 0, 0, 8, 8}},
      {"other channel", 1, {}, {test::KtaAlarmAt(2, 101, 1, 1)}, {0, 0, 0, 0, 0}},
      {"event 3 ignored", 1, {}, {test::KtaAlarmAt(1, 101, 3, 1)}, {0, 0, 0, 0, 0}},
      {"mask of two levels", 1, {}, {test::KtaAlarmAt(1, 101, 1, 3)}, {0, 3, 3, 3, 3}},
      {"off before the range clears the start state",
       1,
       {1, 0, 0, 0},
       {test::KtaAlarmAt(1, 50, 2, 1)},
       {0, 0, 0, 0, 0}},
      {"on before the range", 2, {}, {test::KtaAlarmAt(1, 99, 1, 4)}, {4, 4, 4, 4, 4}},
  };
  for (const AlarmCase& c : cases) {
    KtaImagePlan plan = test::SampleKtaImage(false, true, c.dataKind);
    // Gives states to the first channel alone, so a mix-up of channels would read zeros.
    plan.startStates = {c.start, {}, {}, {}};
    plan.alarms = c.alarms;
    const Walked w = Walk(plan);
    ASSERT_TRUE(w.result.ok()) << c.what;
    uint8_t out[5];
    // Takes the position and the number of the channel, 0 and 1 here: start states are found by
    // position, alarm records name the number.
    KtaAlarmStatus(w.View(), 0, 1, 0, 5, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 5), c.expected) << c.what;
    // A range that starts later gives the same bytes for the samples they share.
    uint8_t tail[2];
    // Starts at relative sample 3, so the records before it have to be worked in first; otherwise
    // an on at 101 would be missing from this tail.
    KtaAlarmStatus(w.View(), 0, 1, 3, 2, tail);
    EXPECT_EQ(tail[0], c.expected[3]) << c.what;
    EXPECT_EQ(tail[1], c.expected[4]) << c.what;
  }
}

// The same bytes as walking the table from its start for every sample, also for tables that
// are not in sample order.
TEST(KtaAlarmStatus, MatchesTheWalkFromTheStartOnUnsortedTables) {
  // Each record is for channel 1 or for every channel, so the reference walk below does not need
  // to look at the channel.
  const std::vector<test::KtaAlarmPlan> alarms = {test::KtaAlarmAt(1, 103, 1, 1),  test::KtaAlarmAt(1, 101, 2, 1),
                                                  test::KtaAlarmAt(-1, 102, 1, 6), test::KtaAlarmAt(1, 106, 1, 1),
                                                  test::KtaAlarmAt(1, 102, 2, 2),  test::KtaAlarmAt(1, 104, 2, 4)};
  for (uint32_t kind : {1u, 2u}) {
    KtaImagePlan plan = test::SampleKtaImage(false, true, kind);
    plan.startStates = {{0, 1, 0, 0}, {}, {}, {}};
    plan.alarms = alarms;
    const Walked w = Walk(plan);
    ASSERT_TRUE(w.result.ok());
    uint8_t got[10];
    KtaAlarmStatus(w.View(), 0, 1, 0, 10, got);
    for (int rel = 0; rel < 10; ++rel) {
      const int64_t s = 100 + rel;
      // The start states {0, 1, 0, 0} as a byte; it has to follow the plan if those are changed.
      uint8_t bits = 2;
      // seen marks a level with a record at this very sample, which overrules earlier ones; set
      // marks a level that was turned on there and cannot be turned off again by a later record of
      // the same sample.
      bool seen[4] = {}, set[4] = {};
      int latest[4] = {-1, -1, -1, -1};
      // Stops at the first record beyond the sample, even if later rows would apply. For sample
      // 101 the table's first row is at 103, so the off at 101 in the second row is not reached.
      for (size_t i = 0; i < alarms.size() && alarms[i].sample <= s; ++i) {
        const auto& a = alarms[i];
        if (a.event == 3) continue;
        for (int l = 0; l < 4; ++l) {
          if (!((a.levelBits >> l) & 1)) continue;
          if (a.sample < s) {
            // Latest means last in the table, not highest sample. At sample 104 level 1 is off,
            // because the off at 101 stands behind the on at 103.
            latest[l] = int(i);
            continue;
          }
          seen[l] = true;
          if (set[l]) continue;
          // With value pairs any event at the sample counts as on; with single values just an on
          // does, and an off clears the level unless it was already set.
          if (a.event == 1 || kind == 2) {
            bits |= 1 << l;
            set[l] = true;
          } else {
            bits &= ~(1 << l);
          }
        }
      }
      for (int l = 0; l < 4; ++l)
        if (!seen[l] && latest[l] >= 0) bits = alarms[latest[l]].event == 1 ? (bits | 1 << l) : (bits & ~(1 << l));
      EXPECT_EQ(got[rel], bits) << "kind " << kind << " sample " << s;
    }
  }
}

// Every optional section is listed in file order, however many there are: up to the number held
// in place and past it, each one's CRC checked (a damaged one is found wherever it lies).
TEST(KtaImageWalk, EveryOptionalSectionIsListedInFileOrder) {
  // Together with the five sections of the sample plan this makes 5, 8, 9 and 17 sections.
  for (size_t extra : {size_t{0}, size_t{3}, size_t{4}, size_t{12}}) {
    KtaImagePlan plan = test::SampleKtaImage(false);
    for (size_t i = 0; i < extra; ++i)
      plan.optional.push_back({0x01000050 + uint32_t(i), 0x01000000, std::vector<uint8_t>(8)});
    const Walked w = Walk(plan);
    ASSERT_TRUE(w.result.ok()) << extra;
    ASSERT_EQ(w.layout.optional.size(), 5 + extra);
    ASSERT_EQ(w.built.optional.size(), 5 + extra);
    for (size_t i = 0; i < w.layout.optional.size(); ++i)
      EXPECT_EQ(w.layout.optional[i].offset, w.built.optional[i]) << i;
    const std::vector<KtaSpan> sections = KtaCrcSections(w.layout);
    // Eight fixed sections carry a CRC besides the optional ones.
    ASSERT_EQ(sections.size(), 8 + 5 + extra);
    for (size_t i = 0; i < sections.size(); ++i) {
      std::vector<uint8_t> damaged = w.built.bytes;
      // Damages the middle of one section in a fresh copy, well away from the size field at its
      // start. The spans come from the intact layout, so the sections are still found.
      damaged[sections[i].offset + sections[i].size / 2] ^= 0x10;
      size_t failing = 0;
      ForEachKtaCrcSection(w.layout, [&](KtaSpan s) { failing += KtaSectionCrcMatches(damaged, s) ? 0 : 1; });
      // Exactly one mismatch shows two things at once: the damaged section is visited, and no span
      // reaches into a neighbour.
      EXPECT_EQ(failing, 1u) << extra << " section " << i;
    }
  }
}

}  // namespace
}  // namespace ost

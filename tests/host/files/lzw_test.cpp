// The bit streams and the LZW coder, in memory.
#include <gtest/gtest.h>

#include <cstring>

#include "host/files/lzw.h"
#include "host/files/pack_format.h"
#include "tests/host/files/files_test_support.h"

namespace {

std::string Hex(const std::string& bytes) {
  std::string text;
  char cell[4];
  for (unsigned char c : bytes) {
    std::snprintf(cell, sizeof cell, "%02X ", c);
    text += cell;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

// Whole pack files worked out by hand: each code in 9 bits, most significant bit first,
// the last byte padded with zero bits.
struct EncodeCase {
  const char* input;
  const char* pack;
};
const EncodeCase kEncodeCases[] = {
    // 'a' 'a' 'a' 'a': 97, then "aa" (259), then 97, end.
    {"aaaa", "61 63 70 00 00 00 00 04 30 C0 CC 30 00"},
    // One byte: its code, then the end code.
    {"A", "61 63 70 00 00 00 00 01 20 C0 00"},
    // "abab": 97, 98, then "ab" (259), end.
    {"abab", "61 63 70 00 00 00 00 04 30 98 A0 70 00"},
    // "aaa": 97, then "aa" (259), made by the very code that uses it, end.
    {"aaa", "61 63 70 00 00 00 00 03 30 C0 E0 00"},
};

TEST(LzwEncoder, SmallInputsGiveTheCodesWorkedOutByHand) {
  for (const EncodeCase& c : kEncodeCases) {
    EXPECT_EQ(Hex(PackBytes(c.input)), c.pack) << c.input;
    int result = 0;
    EXPECT_EQ(ExpandPackBytes(PackBytes(c.input), &result), c.input);
    EXPECT_EQ(result, 1);
  }
}

// Reads the codes of a pack stream the way the coder's rules say they lie: 9 bits after a
// start or reset, one bit more after every 257. For each control code it records how many
// data codes came before it since the last reset, and checks each code's width.
struct ControlCode {
  uint32_t code;
  int dataCodesBefore;
  int width;
};
std::vector<ControlCode> ScanControlCodes(const std::string& pack) {
  MemorySource memory{reinterpret_cast<const uint8_t*>(pack.data()), pack.size(), 0};
  static BitReader reader;
  InitBitReader(&reader, MakeMemorySource(&memory));
  uint32_t length;
  EXPECT_EQ(ReadPackHeader(&reader, &length), kPackFile);
  std::vector<ControlCode> controls;
  int width = 9, data_codes = 0;
  uint32_t code;
  while (ReadBits(&reader, &code, width)) {
    if (code == 256) {
      controls.push_back({code, data_codes, width});
      break;
    }
    if (code == 257 || code == 258) {
      controls.push_back({code, data_codes, width});
      if (code == 257) ++width;
      if (code == 258) width = 9, data_codes = 0;
      continue;
    }
    EXPECT_LT(code, 1u << width);
    ++data_codes;
  }
  return controls;
}

TEST(LzwEncoder, WidensAtEachPowerOfTwoAndResetsAtTheDictionaryLimit) {
  // Random bytes make a new dictionary entry with almost every code, so the dictionary
  // fills several times.
  const std::string data = RandomBytes(300000, 7);
  const std::vector<ControlCode> controls = ScanControlCodes(PackBytes(data));
  // Every data code but the stream's last makes one entry, from 259 on: entry e is made by
  // data code e - 258. After the code that made entry 511 comes a 257, and so on; after
  // the code that made entry 32767 comes 258, still in 15 bits.
  const std::vector<std::pair<uint32_t, int>> one_pass = {
      {257, 511 - 258},  {257, 1023 - 258},  {257, 2047 - 258}, {257, 4095 - 258},
      {257, 8191 - 258}, {257, 16383 - 258}, {258, 32767 - 258}};
  ASSERT_GE(controls.size(), 2 * one_pass.size() + 1);
  for (size_t i = 0; i < 2 * one_pass.size(); ++i) {
    const auto& expected = one_pass[i % one_pass.size()];
    EXPECT_EQ(controls[i].code, expected.first) << i;
    EXPECT_EQ(controls[i].dataCodesBefore, expected.second) << i;
    EXPECT_EQ(controls[i].width, 9 + static_cast<int>(i % one_pass.size())) << i;
  }
  EXPECT_EQ(controls.back().code, 256u);
  int result = 0;
  EXPECT_EQ(ExpandPackBytes(PackBytes(data), &result), data);
  EXPECT_EQ(result, 1);
}

TEST(LzwCoder, RoundTripsOfRandomAndRepetitiveData) {
  const size_t sizes[] = {1, 2, 3, 255, 256, 16383, 16384, 16385, 100000, 1 << 20};
  for (size_t size : sizes) {
    const std::string inputs[] = {RandomBytes(size, static_cast<uint32_t>(size)),
                                  RepetitiveText(size), std::string(size, '\0'),
                                  std::string(size, '\xFF')};
    for (const std::string& input : inputs) {
      int result = 0;
      const std::string pack = PackBytes(input);
      ASSERT_EQ(ExpandPackBytes(pack, &result), input) << size;
      EXPECT_EQ(result, 1);
    }
  }
}

TEST(LzwEncoder, RefusesNoDataAndALengthOfZero) {
  StringWriter out;
  const uint8_t byte = 1;
  EXPECT_EQ(EncodeLzw(&out.writer, nullptr, 5), 0);
  EXPECT_EQ(EncodeLzw(&out.writer, &byte, 0), 0);
  EXPECT_EQ(EncodeLzw(nullptr, &byte, 1), 0);
  EXPECT_EQ(out.Finish(), "");
}

// Damaged and unusual code streams: what the decoder makes of each. Expected output is
// what the buffer holds afterwards (it starts zero-filled).
struct DecodeCase {
  const char* what;
  uint32_t length;
  std::vector<std::pair<uint32_t, int>> codes;
  int result;
  std::string output;
};

std::vector<std::pair<uint32_t, int>> Join(std::vector<std::pair<uint32_t, int>> a,
                                           const std::vector<std::pair<uint32_t, int>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(LzwDecoder, DamagedStreamsFailOrKeepWhatWasDecoded) {
  const auto w = [](uint32_t code, int width) { return Codes({code}, width); };
  // Six 257 codes take the width from 9 to 15 bits.
  const auto widen_to_15 = Join(Codes({97, 257}, 9),
                                Join(w(257, 10), Join(w(257, 11), Join(w(257, 12),
                                     Join(w(257, 13), w(257, 14))))));
  const DecodeCase cases[] = {
      {"no end code", 5, Codes({97, 98}), 1, "ab"},
      {"end code before the length is filled", 5, Codes({97, 256, 98}), 1, "a"},
      {"empty stream", 3, {}, 1, ""},
      {"a code above the next code", 5, Codes({97, 260}), 0, "a"},
      {"the next code itself", 5, Codes({97, 259, 256}), 1, "aaa"},
      {"a first code above 256", 5, Codes({259, 256}), 0, ""},
      {"a first code of 257", 5, Codes({257, 97}), 0, ""},
      {"a first code of 258", 5, Codes({258, 97}), 0, ""},
      {"a first code above 256 after a reset", 5, Codes({97, 258, 300, 256}), 0, "a"},
      {"a reset code right after a reset", 5, Codes({97, 258, 258}), 0, "a"},
      {"a first code of 256 after a reset", 5, Codes({97, 258, 256}), 1, "a"},
      {"codes of the old dictionary after a reset", 8, Codes({97, 98, 259, 258, 99, 260}), 0,
       "ababc"},
      {"more data than the length", 2, Codes({97, 98, 99, 256}), 0, "ab"},
      {"a string that does not fit", 3, Codes({97, 98, 259, 256}), 0, "ab"},
      {"a first byte after a reset into a full buffer", 1, Codes({97, 258, 98}), 0, "a"},
      {"width grown to 15 bits", 2, Join(widen_to_15, Codes({98, 256}, 15)), 1, "ab"},
      {"width grown past 15 bits", 2, Join(widen_to_15, Codes({257, 98}, 15)), 0, "a"},
  };
  for (const DecodeCase& c : cases) {
    int result = -2;
    const std::string out = ExpandPackBytes(PackOfCodes(c.length, c.codes), &result);
    EXPECT_EQ(result, c.result) << c.what;
    std::string expected = c.output;
    expected.resize(c.length, '\0');
    EXPECT_EQ(out, expected) << c.what;
  }
}

TEST(LzwDecoder, FailsRatherThanMakeAnEntryBeyondTheLastCode) {
  // Each code after the first makes an entry: 259 + 32509 codes reach 32767, the last code;
  // one more would pass it.
  const uint32_t entries = kLzwLastCode - kLzwFirstCode + 1;
  for (uint32_t extra : {0u, 1u}) {
    std::vector<std::pair<uint32_t, int>> codes(1 + entries + extra, {97, 9});
    int result = -2;
    const std::string out = ExpandPackBytes(PackOfCodes(entries + 10, codes), &result);
    EXPECT_EQ(result, extra ? 0 : 1) << extra;
  }
}

TEST(LzwDecoder, TheEndlessPrefixLoopFileFails) {
  // A 62-byte file whose codes after a reset name a stale entry of the old dictionary
  // (65 x41, 259, 65, 258, 300, 65, 259, 256): once it sent the decoder into an endless
  // walk of prefix links.
  const unsigned char file[] = {
      0x61, 0x63, 0x70, 0x00, 0x00, 0x00, 0x03, 0xe8, 0x20, 0x90, 0x48, 0x24, 0x12, 0x09,
      0x04, 0x82, 0x41, 0x20, 0x90, 0x48, 0x24, 0x12, 0x09, 0x04, 0x82, 0x41, 0x20, 0x90,
      0x48, 0x24, 0x12, 0x09, 0x04, 0x82, 0x41, 0x20, 0x90, 0x48, 0x24, 0x12, 0x09, 0x04,
      0x82, 0x41, 0x20, 0x90, 0x48, 0x24, 0x12, 0x09, 0x04, 0x82, 0x41, 0x20, 0xc0, 0xc8,
      0x30, 0x29, 0x61, 0x06, 0x07, 0x00};
  const std::string pack(reinterpret_cast<const char*>(file), sizeof file);
  std::vector<std::pair<uint32_t, int>> codes(41, {65, 9});
  codes = Join(codes, Codes({259, 65, 258, 300, 65, 259, 256}));
  ASSERT_EQ(PackOfCodes(1000, codes), pack);
  int result = -2;
  ExpandPackBytes(pack, &result);
  EXPECT_EQ(result, 0);
}

TEST(LzwDecoder, AStreamCutShortKeepsItsDecodedPrefix) {
  const std::string data = RepetitiveText(50000) + RandomBytes(50000, 3);
  const std::string pack = PackBytes(data);
  for (size_t cut : {pack.size() / 4, pack.size() / 2, pack.size() - 3}) {
    int result = 0;
    const std::string out = ExpandPackBytes(pack.substr(0, cut), &result);
    ASSERT_EQ(result, 1);
    ASSERT_EQ(out.size(), data.size());
    const size_t zeros = out.size() - out.find_last_not_of('\0') - 1;
    const size_t decoded = out.size() - zeros;
    EXPECT_GT(decoded, 0u);
    EXPECT_LT(decoded, data.size());
    EXPECT_EQ(out.substr(0, decoded), data.substr(0, decoded)) << cut;
  }
}

// A sink that takes a number of blocks and then fails every write.
struct FailingSink {
  int blocks_left;
  int calls = 0;
  static int Write(void* context, const void*, int32_t) {
    FailingSink* sink = static_cast<FailingSink*>(context);
    ++sink->calls;
    return sink->blocks_left-- > 0;
  }
};

TEST(BitWriter, AFailedWriteIsFinal) {
  FailingSink sink{0};
  static BitWriter writer;
  InitBitWriter(&writer, ByteSink{FailingSink::Write, &sink});
  // 16384 bytes fill the buffer; writing it fails.
  int failed_at = -1;
  for (int i = 0; i < kBitBufferSize + 100 && failed_at < 0; ++i)
    if (!WriteBits(&writer, 0xAB, 8)) failed_at = i;
  EXPECT_EQ(failed_at, kBitBufferSize - 1);
  EXPECT_EQ(sink.calls, 1);
  // Nothing more goes to the buffer, however much is written.
  for (int i = 0; i < 3 * kBitBufferSize; ++i) ASSERT_EQ(WriteBits(&writer, 0x1FF, 9), 0);
  EXPECT_LE(writer.bytePosition, kBitBufferSize);
  EXPECT_EQ(FlushBitWriter(&writer), 0);
  EXPECT_EQ(sink.calls, 1);
}

TEST(BitWriter, TheEncoderStopsAtTheFirstFailedWrite) {
  const std::string data = RandomBytes(200000, 11);
  for (int blocks : {0, 1, 3}) {
    FailingSink sink{blocks};
    static BitWriter writer;
    InitBitWriter(&writer, ByteSink{FailingSink::Write, &sink});
    EXPECT_EQ(WritePackStream(&writer, reinterpret_cast<const uint8_t*>(data.data()),
                              static_cast<uint32_t>(data.size())),
              0);
    EXPECT_EQ(sink.calls, blocks + 1);
    EXPECT_EQ(FlushBitWriter(&writer), 0);
    EXPECT_EQ(sink.calls, blocks + 1);
  }
  // A stream that fits in the buffer fails only in the final flush.
  FailingSink sink{0};
  static BitWriter writer;
  InitBitWriter(&writer, ByteSink{FailingSink::Write, &sink});
  EXPECT_EQ(WritePackStream(&writer, reinterpret_cast<const uint8_t*>("abc"), 3), 1);
  EXPECT_EQ(FlushBitWriter(&writer), 0);
}

TEST(BitReader, ReadsAcrossBytesAndBuffersMostSignificantBitFirst) {
  // Widths 1 to 32 in turn, each value the width's own pattern, over a stream of more
  // than one buffer.
  StringWriter out;
  std::vector<std::pair<uint32_t, int>> written;
  for (int round = 0; round < 600; ++round)
    for (int n = 1; n <= 32; ++n) {
      const uint32_t value = (0x9E3779B9u * (round * 32 + n)) >> (32 - n);
      written.emplace_back(value, n);
      ASSERT_EQ(WriteBits(&out.writer, value, n), 1);
    }
  const std::string bytes = out.Finish();
  ASSERT_GT(bytes.size(), static_cast<size_t>(kBitBufferSize));
  MemorySource memory{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0};
  static BitReader reader;
  InitBitReader(&reader, MakeMemorySource(&memory));
  for (const auto& [value, n] : written) {
    uint32_t got = 0;
    ASSERT_EQ(ReadBits(&reader, &got, n), 1);
    ASSERT_EQ(got, value) << n;
  }
  // Only padding bits remain: fewer than 8.
  uint32_t got;
  EXPECT_EQ(ReadBits(&reader, &got, 8), 0);
}

}  // namespace

// The sound sources natively: the checks of WAVE chunks, the reads with their silence, the
// Ogg memory callbacks, and Ogg Vorbis decoding with its comment and damaged streams.
#include "media/sound_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/media/sound_fixtures.h"

namespace {
// File bytes in a heap block of exactly their size, so that the sanitizer sees any read
// past the end.
class FileBytes {
 public:
  // The !size_ term adds one byte for an empty string, so the block is never of zero length;
  // otherwise it is exactly the file's size. size_ is declared before bytes_ and so already has
  // its value when the block is allocated.
  explicit FileBytes(const std::string& bytes) : size_(bytes.size()), bytes_(new uint8_t[bytes.size() + !size_]) {
    std::memcpy(bytes_.get(), bytes.data(), size_);
    source_.fileBytes = bytes_.get();
    source_.fileSize = static_cast<uint32_t>(size_);
  }
  // Members are destroyed after this body, so the bytes the source points to still exist while it
  // closes.
  ~FileBytes() { CloseSoundSource(&source_); }
  SoundSource* source() { return &source_; }

 private:
  size_t size_;
  std::unique_ptr<uint8_t[]> bytes_;
  SoundSource source_ = {};
};

// Where a walk over the chunks of a file made by WaveFile finds them.
WaveChunks ChunksOf(const WaveFields& fields) {
  // A chunk takes 8 bytes of header, its payload and a pad byte when the payload is odd: a 16-byte
  // format takes 24 bytes, 40 bytes of data take 48.
  const uint32_t fmtChunk = 8 + fields.fmtSize + fields.fmtSize % 2;
  const uint32_t dataChunk = 8 + static_cast<uint32_t>(fields.data.size() + fields.data.size() % 2);
  // A negative field stands for the true size of the data. Any other value is passed on as the
  // header claims it, even when the file holds fewer bytes.
  const uint32_t dataSize = fields.dataSize < 0 ? static_cast<uint32_t>(fields.data.size())
                                              : static_cast<uint32_t>(fields.dataSize);
  const bool dataFirst = fields.dataFirst || fields.fmtLast;
  WaveChunks chunks;
  // Offsets point at the payload, past the 12-byte RIFF header and the chunk's own 8 bytes. With a
  // 16-byte format first, the format is at 20 and the data at 12 + 24 + 8 = 44; with 40 bytes of
  // data first, the data is at 20 and the format at 12 + 48 + 8 = 68.
  chunks.fmtOffset = 12 + (dataFirst ? dataChunk : 0) + 8;
  chunks.fmtSize = fields.fmtSize;
  chunks.dataOffset = 12 + (dataFirst ? 0 : fmtChunk) + 8;
  chunks.dataSize = dataSize;
  return chunks;
}

// Counts upwards from first, so that a wrong offset shows in the values: Bytes(12, 'a') is
// "abcdefghijkl".
std::string Bytes(size_t count, char first) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(first + i);
  return bytes;
}

TEST(WaveSource, ChecksTheChunksAgainstTheFileBytes) {
  struct Case {
    const char* name;
    WaveFields fields;
    int opens;
    uint32_t dataBytes;  // what is played when it opens
  };
  // Each row starts from fields with 40 bytes of data and changes only what its name tells.
  auto fields = [](auto change) {
    WaveFields s;
    s.data = Bytes(40, 1);
    change(s);
    return s;
  };
  // Claimed data sizes are limited to what the file holds, in whole frames: the cut at 44 + 41
  // leaves 41 of the 60 data bytes, and with 2-byte frames 40 are played. With the format as last
  // chunk, a read beyond its 16 bytes would leave the heap block.
  const Case cases[] = {
      {"plain 16-byte format", fields([](WaveFields&) {}), 1, 40},
      {"18-byte format with a size field", fields([](WaveFields& s) { s.fmtSize = 18; }), 1, 40},
      {"16-byte format as the file's last chunk", fields([](WaveFields& s) { s.fmtLast = true; }), 1, 40},
      {"data size near 4 GB", fields([](WaveFields& s) { s.dataSize = 0xFFFFFFF0; }), 1, 40},
      {"truncated data, half a frame at the end",
       fields([](WaveFields& s) { s.data = Bytes(60, 1); s.cutTo = 44 + 41; }), 1, 40},
      {"8-bit stereo", fields([](WaveFields& s) { s.bits = 8; s.channels = 2; }), 1, 40},
      {"no bytes per second", fields([](WaveFields& s) { s.avgBytesPerSec = 0; s.rate = 0; }), 0, 0},
      {"bytes per second that do not match", fields([](WaveFields& s) { s.avgBytesPerSec = 1; }), 0, 0},
      {"no channels", fields([](WaveFields& s) { s.channels = 0; s.blockAlign = 2; s.avgBytesPerSec = 44100; }), 0, 0},
      {"24-bit samples", fields([](WaveFields& s) { s.bits = 24; }), 0, 0},
      {"block alignment that does not match", fields([](WaveFields& s) { s.blockAlign = 4; }), 0, 0},
      {"IEEE float samples", fields([](WaveFields& s) { s.formatTag = 3; s.bits = 32; }), 0, 0},
      {"format chunk of 14 bytes", fields([](WaveFields& s) { s.fmtSize = 14; }), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileBytes file(WaveFile(c.fields));
    // The chunks are handed over as the header claims them, so limiting or refusing them is up to
    // OpenWaveSource.
    ASSERT_EQ(OpenWaveSource(file.source(), ChunksOf(c.fields)), c.opens);
    if (!c.opens) continue;
    EXPECT_EQ(file.source()->dataSize, c.dataBytes);
    EXPECT_EQ(file.source()->totalBytes, c.dataBytes);
    EXPECT_EQ(file.source()->format.extraSize, 0);
    std::string pcm(64, 'x');
    // More room than the 40 bytes of sound: read has to count the sound alone, without the silence
    // that fills the rest.
    uint32_t read = 0;
    ReadSoundPcm(file.source(), reinterpret_cast<uint8_t*>(&pcm[0]), 64, &read);
    EXPECT_EQ(read, c.dataBytes);
    EXPECT_EQ(pcm.substr(0, read), c.fields.data.substr(0, read));
  }
}

TEST(WaveSource, RefusesChunksOutsideTheFile) {
  WaveFields fields;
  fields.data = Bytes(8, 1);
  const std::string bytes = WaveFile(fields);
  WaveChunks chunks = ChunksOf(fields);
  // fmtSize still claims 16 bytes here, so only the comparison with the file size can refuse this
  // format.
  chunks.fmtOffset = static_cast<uint32_t>(bytes.size()) - 4;  // 4 bytes of format left
  FileBytes shortFormat(bytes);
  EXPECT_EQ(OpenWaveSource(shortFormat.source(), chunks), 0);
  chunks = ChunksOf(fields);
  // One byte past the end is refused, while an offset exactly at the end, further down, opens as
  // an empty sound.
  chunks.dataOffset = static_cast<uint32_t>(bytes.size()) + 1;
  FileBytes pastEnd(bytes);
  EXPECT_EQ(OpenWaveSource(pastEnd.source(), chunks), 0);
  chunks.dataOffset = static_cast<uint32_t>(bytes.size());  // a data chunk with no bytes left
  FileBytes atEnd(bytes);
  ASSERT_EQ(OpenWaveSource(atEnd.source(), chunks), 1);
  EXPECT_EQ(atEnd.source()->totalBytes, 0u);
}

TEST(WaveSource, ReadsFromTheReadPointAndFillsWithSilence) {
  struct Case {
    uint16_t bits;
    char silence;
  };
  // Silence is the middle of the sample range: 0x80 for unsigned 8-bit samples, 0 for signed
  // 16-bit ones.
  for (const Case& c : {Case{8, '\x80'}, Case{16, '\0'}}) {
    SCOPED_TRACE(c.bits);
    WaveFields fields;
    fields.bits = c.bits;
    fields.data = Bytes(12, 'a');
    FileBytes file(WaveFile(fields));
    ASSERT_EQ(OpenWaveSource(file.source(), ChunksOf(fields)), 1);
    std::string out(8, 'x');
    // A value no read here can return, so the check fails if the call leaves it unwritten.
    uint32_t read = 99;
    ASSERT_EQ(ReadSoundPcm(file.source(), reinterpret_cast<uint8_t*>(&out[0]), 8, &read), 1);
    EXPECT_EQ(read, 8u);
    EXPECT_EQ(out, "abcdefgh");
    // Goes on where the first read stopped: 4 of the 12 bytes are left, and the other 4 of the
    // buffer become silence.
    ReadSoundPcm(file.source(), reinterpret_cast<uint8_t*>(&out[0]), 8, &read);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(out, std::string("ijkl") + std::string(4, c.silence));
    ReadSoundPcm(file.source(), reinterpret_cast<uint8_t*>(&out[0]), 8, &read);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(out, std::string(8, c.silence));
    // The seek takes a byte offset and also works after the end was reached: 10 leads to "kl".
    SeekSoundSource(file.source(), 10);
    ReadSoundPcm(file.source(), reinterpret_cast<uint8_t*>(&out[0]), 2, &read);
    EXPECT_EQ(out.substr(0, 2), "kl");
  }
  uint8_t one;
  EXPECT_EQ(ReadSoundPcm(nullptr, &one, 1, nullptr), 0);
  SoundSource empty = {};
  EXPECT_EQ(ReadSoundPcm(&empty, nullptr, 1, nullptr), 0);
}

TEST(OggMemoryCallbacks, ReadSeekTellAndCloseStayInsideTheBytes) {
  FileBytes file(Bytes(10, 0));
  SoundSource* source = file.source();
  // No open function runs in this test, so the state the callbacks work on is set by hand.
  source->dataCursor = source->fileBytes;
  source->dataSize = 10;
  uint8_t out[16];
  EXPECT_EQ(ReadSoundMemory(out, 3, 2, source), 2u);
  EXPECT_EQ(TellSoundMemory(source), 6);
  EXPECT_EQ(ReadSoundMemory(out, 3, 5, source), 1u);  // 4 bytes left: one whole item
  EXPECT_EQ(TellSoundMemory(source), 10);
  // The incomplete second item is copied too, though not counted: bytes 6 to 9 land in out[0] to
  // out[3], and the cursor moves to the end.
  EXPECT_EQ(out[3], 9);
  EXPECT_EQ(ReadSoundMemory(out, 1, 1, source), 0u);
  EXPECT_EQ(ReadSoundMemory(out, 0, 5, source), 0u);

  struct Seek {
    long long offset;
    int whence;
    int result;
    long cursor;  // afterwards
  };
  // The rows build on each other, since the cursor carries over: -4 from 10 gives 6, then 4 gives
  // 10 again. A refused seek leaves the cursor alone, and so does the unknown whence 7, which
  // still returns 0. The last row would overflow if the offset were simply added to the end.
  const Seek seeks[] = {
      {0, SEEK_SET, 0, 0},   {10, SEEK_SET, 0, 10},  {11, SEEK_SET, -1, 10}, {-1, SEEK_SET, -1, 10},
      {-4, SEEK_CUR, 0, 6},  {4, SEEK_CUR, 0, 10},   {1, SEEK_CUR, -1, 10},  {-11, SEEK_CUR, -1, 10},
      {-10, SEEK_END, 0, 0}, {-11, SEEK_END, -1, 0}, {1, SEEK_END, -1, 0},   {0, SEEK_END, 0, 10},
      {-3, 7, 0, 10},        {INT64_MIN, SEEK_CUR, -1, 10}, {INT64_MAX, SEEK_END, -1, 10},
  };
  for (const Seek& s : seeks) {
    SCOPED_TRACE(testing::Message() << s.offset << " whence " << s.whence);
    EXPECT_EQ(SeekSoundMemory(source, s.offset, s.whence), s.result);
    EXPECT_EQ(TellSoundMemory(source), s.cursor);
  }
  EXPECT_EQ(CloseSoundMemory(source), 0);
  // The close callback leaves the bytes attached to the source; FileBytes releases them later.
  EXPECT_NE(source->fileBytes, nullptr);

  SoundSource none = {};
  EXPECT_EQ(ReadSoundMemory(out, 1, 1, &none), 0u);
  EXPECT_EQ(SeekSoundMemory(&none, 0, SEEK_SET), -1);
  EXPECT_EQ(CloseSoundMemory(&none), -1);
  EXPECT_EQ(TellSoundMemory(&none), -1);
}

TEST(OggSource, DecodesTheWholeStreamAndItsFormat) {
  const auto samples = SineSamples(3000, 2, 8000, 440, 8000);
  FileBytes file(OggFile(samples, 2, 8000));
  SoundSource* source = file.source();
  ASSERT_EQ(OpenOggSource(source), 1);
  EXPECT_EQ(source->ogg, 1);
  EXPECT_EQ(source->channels, 2);
  EXPECT_EQ(source->rate, 8000);
  EXPECT_EQ(source->totalSamples, 3000);
  // 3000 frames of two 16-bit samples are 3000 x 4 = 12000 bytes.
  EXPECT_EQ(source->totalBytes, 12000u);
  EXPECT_EQ(source->format.blockAlign, 4);
  EXPECT_EQ(source->format.avgBytesPerSec, 32000u);
  EXPECT_EQ(source->format.bitsPerSample, 16);
  std::string pcm(13000, 'x');
  uint32_t read = 0;
  ReadSoundPcm(source, reinterpret_cast<uint8_t*>(&pcm[0]), 13000, &read);
  EXPECT_EQ(read, 12000u);
  EXPECT_EQ(pcm.substr(12000), std::string(1000, '\0'));
  // A lossy copy of the sine: close to it sample by sample.
  int16_t middle;
  // Frame 1502 starts at byte 4 x 1502 of the PCM, and its first channel is sample 2 x 1502 of the
  // input.
  std::memcpy(&middle, &pcm[4 * 1502], 2);
  EXPECT_NEAR(middle, samples[2 * 1502], 1500);
  // Back to a frame: the same bytes again.
  SeekSoundSource(source, 4 * 1000);
  std::string again(400, 'x');
  ReadSoundPcm(source, reinterpret_cast<uint8_t*>(&again[0]), 400, &read);
  EXPECT_EQ(again, pcm.substr(4000, 400));
}

TEST(OggSource, FindsTheFirstCommentOfTheExactPrefix) {
  const auto samples = SineSamples(100, 1, 8000, 440, 1000);
  struct Case {
    std::vector<std::string> comments;
    int found;
    std::string text;
  };
  // The prefix must match in case and up to the equals sign, and the first match wins. A text of
  // 300 characters is cut to 255, which with the terminator fills the 256-byte buffer. An empty
  // comment still counts as found.
  const Case cases[] = {
      {{"ARTIST=someone", "comment=lower case", "COMMENT=first", "COMMENT=second"}, 1, "first"},
      {{"COMMENT=" + std::string(300, 'z')}, 1, std::string(255, 'z')},
      {{"COMMENT="}, 1, ""},
      {{"TITLE=none here", "COMMENTS=plural"}, 0, ""},
  };
  for (const Case& c : cases) {
    FileBytes file(OggFile(samples, 1, 8000, c.comments));
    ASSERT_EQ(OpenOggSource(file.source()), 1);
    char buffer[256];
    // Filled with x, so that a missing terminator or an untouched buffer shows in the comparison.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(ReadSoundComment(file.source(), buffer), c.found);
    EXPECT_EQ(std::string(buffer), c.text);
  }
  WaveFields fields;
  fields.data = Bytes(4, 0);
  FileBytes wave(WaveFile(fields));
  ASSERT_EQ(OpenWaveSource(wave.source(), ChunksOf(fields)), 1);
  // A WAVE source has no comment, and the old text must be cleared all the same.
  char buffer[256] = "old";
  EXPECT_EQ(ReadSoundComment(wave.source(), buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST(OggSource, DamagedStreamsEndWithSilence) {
  constexpr uint32_t kFrames = 150000;
  std::vector<int16_t> noise(kFrames);
  uint32_t seed = 1;
  // A fixed seed gives the same noise on every run. Noise compresses badly, which helps the stream
  // to span enough pages.
  for (int16_t& sample : noise) sample = static_cast<int16_t>((seed = seed * 1103515245 + 12345) >> 16);
  const std::string whole = OggFile(noise, 1, 22050);
  std::vector<size_t> pages;
  // Each Ogg page begins with the marker OggS, so the marker's positions are the page boundaries.
  for (size_t at = whole.find("OggS"); at != std::string::npos; at = whole.find("OggS", at + 4))
    pages.push_back(at);
  // The damage below uses indexes up to size / 2 + 2, which is 5 for six pages.
  ASSERT_GE(pages.size(), 6u);
  const size_t middle = pages[pages.size() / 2];
  std::string garbled = whole;
  // Overwrites two pages with their headers but keeps the length of the file.
  for (size_t i = middle; i < pages[pages.size() / 2 + 2]; ++i) garbled[i] = static_cast<char>(i * 7);
  std::string holed = whole;  // a page from the middle is missing
  // The later pages keep their sequence numbers, so the decoder meets a gap.
  holed.erase(middle, pages[pages.size() / 2 + 1] - middle);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"truncated", whole.substr(0, whole.size() / 2)},
                        {"garbled middle", garbled},
                        {"missing page", holed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileBytes file(c.bytes);
    // The start of the stream is intact in all three cases, so opening succeeds and the damage is
    // met only while reading.
    ASSERT_EQ(OpenOggSource(file.source()), 1);
    std::string pcm(2 * kFrames + 100, 'x');
    uint32_t read = 0;
    ReadSoundPcm(file.source(), reinterpret_cast<uint8_t*>(&pcm[0]), static_cast<uint32_t>(pcm.size()), &read);
    // Some sound must come out but less than the full 2 bytes per frame, and all that follows it
    // must be zero.
    EXPECT_LT(read, 2u * kFrames);
    EXPECT_GT(read, 0u);
    EXPECT_EQ(pcm.substr(read), std::string(pcm.size() - read, '\0'));
  }
}

TEST(OggSource, RefusesWhatIsNotAVorbisStream) {
  // Only the page marker is right; the bytes after it just count up from 3.
  FileBytes notVorbis(std::string("OggS") + Bytes(60, 3));
  EXPECT_EQ(OpenOggSource(notVorbis.source()), 0);
  EXPECT_EQ(notVorbis.source()->ogg, 0);
}
}  // namespace

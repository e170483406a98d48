/*
 * Builds WAVE and Ogg Vorbis files in memory and returns their bytes as strings. SineSamples makes
 * the signal, which goes through SampleBytes into the fields for WaveFile, or directly into one of
 * the two Ogg makers. Both of those share EncodeOgg and differ only in the edit they apply to the
 * setup header. The damaged variant has to walk that header bit by bit, because its codebooks have
 * no stored offsets.
 */
#include "tests/media/sound_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <vorbis/vorbisenc.h>

namespace {
// Writes the low 16 bits by shifting, so the result is little-endian on any host.
void Put16(std::string* out, uint32_t value) {
  out->push_back(static_cast<char>(value & 0xFF));
  out->push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(std::string* out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
// The size is separate from the body so that a header can claim a false length. Padding follows
// the real body: 3 bytes get one zero byte after them, which the size does not count.
void PutChunk(std::string* out, const char* id, uint32_t size, const std::string& body) {
  out->append(id, 4);
  Put32(out, size);
  out->append(body);
  if (body.size() % 2) out->push_back('\0');
}

// A page only points into the stream's own memory, so its bytes are copied before the next libogg
// call on that stream.
void AppendPage(std::string* out, const ogg_page& page) {
  out->append(reinterpret_cast<const char*>(page.header), page.header_len);
  out->append(reinterpret_cast<const char*>(page.body), page.body_len);
}

// The bits of a Vorbis header packet, least significant bit of each byte first.
struct PacketBits {
  std::vector<bool> bits;
  size_t at = 0;
  // The first bit read becomes the lowest bit of the value. Reading past the end yields zeros and
  // still moves the position.
  uint32_t Read(int count) {  // count <= 32
    uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++at)
      if (at < bits.size() && bits[at]) value |= 1u << i;
    return value;
  }
};

// The number of bits needed to write the value: 0 gives 0, 5 gives 3 and 8 gives 4.
int BitCount(uint32_t value) {
  int count = 0;
  for (; value; value >>= 1) ++count;
  return count;
}

// The values per dimension of a lattice codebook: the greatest v with v ^ dim <= entries.
uint32_t LatticeValues(uint32_t entries, uint32_t dim) {
  // For 81 entries and dimension 4, 3 ^ 4 = 81 fits and 4 ^ 4 = 256 does not, so the answer is 3.
  // The dimension must be at least 1, or the power never grows. Stopping once the power passes the
  // entries keeps it within 64 bits.
  for (uint32_t v = 1;; ++v) {
    uint64_t power = 1;
    for (uint32_t i = 0; i < dim && power <= entries; ++i) power *= v + 1;
    if (power > entries) return v;
  }
}

// Gives the codebook of the index in a setup header the dimension 0 and drops the value
// list that its old dimension sized, so that the books after it still read in step.
bool FlattenCodebook(std::vector<unsigned char>* packet, int index, int* lookupOut) {
  PacketBits in;
  for (size_t i = 0; i < packet->size() * 8; ++i) in.bits.push_back((*packet)[i / 8] >> (i % 8) & 1);
  in.at = 7 * 8;  // past the packet type and "vorbis"
  const int books = static_cast<int>(in.Read(8)) + 1;
  for (int book = 0; book < books; ++book) {
    in.Read(24);  // the sync pattern
    const size_t dimAt = in.at;
    const uint32_t dim = in.Read(16);
    const uint32_t entries = in.Read(24);
    if (in.Read(1)) {  // lengths in order
      in.Read(5);
      // Each run length takes as many bits as the entries still left need: with 8 entries the
      // first takes 4 bits, and after a run of 3 the next takes 3 bits for the 5 left.
      for (uint32_t done = 0; done < entries;) done += in.Read(BitCount(entries - done));
    } else {
      // In a sparse book each entry has a flag bit, and only flagged entries are followed by a
      // 5-bit length.
      const bool sparse = in.Read(1);
      for (uint32_t e = 0; e < entries; ++e)
        if (!sparse || in.Read(1)) in.Read(5);
    }
    const uint32_t lookup = in.Read(4);
    // Both ends start equal, so for a book without values the erase below removes nothing.
    size_t valuesAt = in.at, valuesEnd = in.at;
    if (lookup == 1 || lookup == 2) {
      in.at += 32 + 32;  // minimum and delta
      const int valueBits = static_cast<int>(in.Read(4)) + 1;
      in.Read(1);
      // Type 1 stores one list that the dimensions share; type 2 stores a value for every entry in
      // every dimension.
      const uint32_t values = lookup == 1 ? LatticeValues(entries, dim) : entries * dim;
      valuesAt = in.at;
      in.at += static_cast<size_t>(values) * valueBits;
      valuesEnd = in.at;
    }
    // Earlier books are parsed in full only to find where the next one starts.
    if (book != index) continue;
    std::fill(in.bits.begin() + dimAt, in.bits.begin() + dimAt + 16, false);
    in.bits.erase(in.bits.begin() + valuesAt, in.bits.begin() + valuesEnd);
    // Rounds up to whole bytes, with the spare bits zero: 67 bits take 9 bytes.
    packet->assign((in.bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < in.bits.size(); ++i)
      if (in.bits[i]) (*packet)[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
    *lookupOut = static_cast<int>(lookup);
    return true;
  }
  return false;
}
}  // namespace

std::string WaveFile(const WaveFields& fields) {
  // With no override, 16-bit stereo gives 2 * 16 / 8 = 4 bytes per frame, and at 22050 Hz an
  // average of 88200 bytes per second.
  const uint16_t block = fields.blockAlign ? fields.blockAlign : fields.channels * fields.bits / 8;
  const uint32_t average = fields.avgBytesPerSec ? fields.avgBytesPerSec : fields.rate * block;
  std::string format;
  Put16(&format, fields.formatTag);
  Put16(&format, fields.channels);
  Put32(&format, fields.rate);
  Put32(&format, average);
  Put16(&format, block);
  Put16(&format, fields.bits);
  // The two extra bytes are the cbSize of WAVEFORMATEX, which is 0 as no extra data follows.
  if (fields.fmtSize >= 18) Put16(&format, 0);
  format.resize(fields.fmtSize, '\0');
  const uint32_t dataSize =
      fields.dataSize < 0 ? static_cast<uint32_t>(fields.data.size()) : static_cast<uint32_t>(fields.dataSize);
  std::string chunks;
  // With just two chunks, data first and format last are the same order.
  if (fields.dataFirst || fields.fmtLast) {
    PutChunk(&chunks, "data", dataSize, fields.data);
    PutChunk(&chunks, "fmt ", fields.fmtSize, format);
  } else {
    PutChunk(&chunks, "fmt ", fields.fmtSize, format);
    PutChunk(&chunks, "data", dataSize, fields.data);
  }
  std::string file = "RIFF";
  // The RIFF size counts "WAVE" and the chunks but not its own 8-byte header. A 16-byte format and
  // 100 data bytes make 24 + 108 + 4 = 136 in a file of 144 bytes.
  Put32(&file, static_cast<uint32_t>(4 + chunks.size()));
  file += "WAVE";
  file += chunks;
  // Cutting comes last, so the headers still claim the full sizes. A length beyond the end changes
  // nothing.
  if (fields.cutTo && fields.cutTo < file.size()) file.resize(fields.cutTo);
  return file;
}

std::vector<int16_t> SineSamples(uint32_t frames, int channels, uint32_t rate, double hz,
                                 double amplitude) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
  const double step = 2 * 3.14159265358979323846 * hz / rate;
  for (uint32_t i = 0; i < frames; ++i) {
    // The amplitude must not exceed 32767, or the peaks do not fit in 16 bits.
    const auto value = static_cast<int16_t>(std::lround(amplitude * std::sin(step * i)));
    for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i) * channels + c] = value;
  }
  return samples;
}

std::string SampleBytes(const std::vector<int16_t>& samples) {
  std::string bytes;
  bytes.reserve(samples.size() * 2);
  // The unsigned cast keeps the two's complement bits: -2 becomes the bytes FE FF.
  for (int16_t sample : samples) Put16(&bytes, static_cast<uint16_t>(sample));
  return bytes;
}

namespace {
// An Ogg Vorbis file of the samples; edit may change the setup header before it is
// written, and returns false to make no file.
template <typename Edit>
std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, uint32_t rate,
                      const std::vector<std::string>& comments, float quality, Edit edit) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), quality) != 0) return {};
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  for (const std::string& text : comments) vorbis_comment_add(&comment, text.c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::string out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  // The encoder owns the packet's memory, so the edit works on a copy that may also change its
  // length.
  std::vector<unsigned char> setup(headerCode.packet, headerCode.packet + headerCode.bytes);
  const bool made = edit(&setup);
  headerCode.packet = setup.data();
  headerCode.bytes = static_cast<long>(setup.size());
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing after the three headers ends their page, so the audio starts on a new one as Vorbis
  // requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) AppendPage(&out, page);

  const size_t frames = samples.size() / channels;
  constexpr size_t kSlice = 4096;
  for (size_t at = 0;; at += kSlice) {
    // 5000 frames go in as 4096, then 904, then a last round of 0.
    const size_t count = at < frames ? std::min(kSlice, frames - at) : 0;
    if (count) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = samples[(at + i) * channels + c] / 32768.0f;
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));  // 0 ends the stream
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) AppendPage(&out, page);
      }
    }
    // Leaves only after the final round has drained the packets that the end of the stream
    // released.
    if (!count) break;
  }
  while (ogg_stream_flush(&stream, &page)) AppendPage(&out, page);
  // The block and the analysis state refer to the info, so they are cleared before it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // A refused edit is reported only here, after the encoder has been cleaned up.
  return made ? out : std::string();
}
}  // namespace

std::string OggFile(const std::vector<int16_t>& samples, int channels, uint32_t rate,
                    const std::vector<std::string>& comments, float quality) {
  return EncodeOgg(samples, channels, rate, comments, quality,
                   [](std::vector<unsigned char>*) { return true; });
}

std::string OggFileWithFlatCodebook(const std::vector<int16_t>& samples, int channels,
                                    uint32_t rate, int book, int* lookup) {
  // The edit runs before EncodeOgg returns, so capturing by reference is enough. With too few
  // books *lookup is left unchanged.
  return EncodeOgg(samples, channels, rate, {}, 0.1f, [&](std::vector<unsigned char>* setup) {
    return FlattenCodebook(setup, book, lookup);
  });
}

// Archive names, directories and lookups, in memory.
#include <gtest/gtest.h>

#include "host/files/archive_format.h"
#include "tests/host/files/files_test_support.h"

namespace {

// The comparison is tested for its sign alone, so a result of any size passes: Sign(-32) is -1 and
// Sign(0) is 0.
int Sign(int x) { return (x > 0) - (x < 0); }

TEST(ArchiveNames, OrderFoldsAsciiLettersAndKeepsDoubleByteCharactersWhole) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Literals such as "\x95\x5C" "a" are split because a hex escape takes every hex digit that
  // follows, so "\x5Ca" would be read as a single escape.
  const Case cases[] = {
      {"abc", "ABC", 0},
      {"Img\\A.bmp", "img\\a.BMP", 0},
      {"a", "b", -1},
      {"B", "a", 1},
      {"a", "ab", -1},
      {"", "a", -1},
      // Letters compare as small letters, so '_' (0x5F) lies before them.
      {"_", "A", -1},
      {"Z", "_", 1},
      // Separators are characters like any other, and differ.
      {"a\\b", "a/b", 1},
      // A double-byte character is one unit, above every single byte: 0x8341 (katakana A)
      // comes after the half-width katakana 0xB1, though its lead byte 0x83 is smaller.
      {"\x83\x41", "\xB1", 1},
      // A trail byte is not a letter: 0x8341 and 0x8361 differ.
      {"\x83\x41", "\x83\x61", -1},
      // A trail byte 0x5C is not a separator.
      {"\x95\x5C" "a", "\x95\x5C" "A", 0},
      // A lead byte at the very end stands alone.
      {"a\x83", "a\x83", 0},
      {"a\x83", "a\x83\x41", -1},
  };
  // The swapped call must give the opposite sign, so one row covers both directions; a row of 0
  // expects 0 both ways.
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareArchiveNames(c.a, c.b)), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(Sign(CompareArchiveNames(c.b, c.a)), -c.order) << c.b << " / " << c.a;
  }
}

TEST(ArchiveNames, PrefixesEndAtSeparatorsInsideThePath) {
  struct Case {
    const char* path;
    // Byte offsets, not character counts: in "\x83\x5C\x83\x5C/x" two double-byte characters fill
    // bytes 0 to 3, so the slash is at 4.
    std::vector<size_t> separators;
  };
  const Case cases[] = {
      {"data\\img\\a.bmp", {4, 8}},
      {"a/b\\c", {1, 3}},
      {"a\\\\b", {1, 2}},
      {"a.bmp", {}},
      {"", {}},
      // Neither the first nor the last character names a prefix.
      {"\\a\\", {}},
      {"/a/b", {2}},
      // 0x95 0x5C is one character: its trail byte is no separator.
      {"\x95\x5C\\a", {2}},
      {"a\x95\x5C" "b", {}},
      {"\x83\x5C\x83\x5C/x", {4}},
      // A lead byte at the end stands alone.
      {"a\\\x83", {1}},
  };
  for (const Case& c : cases) {
    std::vector<size_t> found;
    // A result of 0 can mean "no more" because the first character is never reported. Going on at
    // i + 1 starts on a whole character, since a separator is one byte. For "data\\img\\a.bmp" the
    // starts 0, 5 and 9 give 4, 8 and 0.
    for (size_t i = NextArchiveSeparator(c.path, 0); i != 0; i = NextArchiveSeparator(c.path, i + 1))
      found.push_back(i);
    EXPECT_EQ(found, c.separators) << c.path;
  }
}

std::string ArchiveOf(const std::vector<std::string>& names) {
  std::vector<ArchiveFile> files;
  // The data repeats the name, so a lookup that lands on the wrong entry shows in the bytes.
  for (const std::string& name : names) files.push_back({name, "data of " + name});
  return ArchiveBytes(files);
}

ArchiveResult ReadDirectory(const std::string& archive, ArchiveDirectory* directory) {
  // The source reads the caller's string in place and is gone after the return; later lookups work
  // from the directory alone. After kArchiveRead the caller frees the directory.
  MemorySource memory{reinterpret_cast<const uint8_t*>(archive.data()), archive.size(), 0};
  ByteSource source = MakeMemorySource(&memory);
  return ReadArchiveDirectory(&source, archive.size(), directory);
}

TEST(ArchiveDirectory, FindsEveryNameInAnyLetterCase) {
  // The names are given out of archive order, with neighbours that are easy to misplace: img\a.bmp
  // comes before img_b.bmp because 0x5C is below 0x5F.
  const std::vector<std::string> names = {
      "main.c", "img\\Title.bmp", "img\\a.bmp", "img_b.bmp", "Snd\\bgm.ogg", "\x95\x5C\\a.txt",
      "\xB1.txt", "\x83\x41.txt", "z", "A\\B\\C\\d.dat"};
  const std::string archive = ArchiveOf(names);
  ArchiveDirectory directory;
  ASSERT_EQ(ReadDirectory(archive, &directory), kArchiveRead);
  ASSERT_EQ(directory.count, names.size());
  for (const std::string& name : names) {
    const ArchiveEntry* entry = FindArchiveEntry(&directory, name.c_str());
    ASSERT_NE(entry, nullptr) << name;
    // dataOffset counts from the start of the archive, not from the end of its directory.
    EXPECT_EQ(archive.substr(entry->dataOffset, entry->dataSize), "data of " + name);
    std::string upper = name;
    // This works byte by byte, which suits these names because their trail bytes, 0x5C and 0x41,
    // are not small letters. A name with a trail byte from 0x61 to 0x7A would turn into a
    // different character here and not be found.
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c -= 32;
    EXPECT_EQ(FindArchiveEntry(&directory, upper.c_str()), entry) << upper;
  }
  // Near misses: the other separator, a name one character short or long, the empty name, and
  // 0x8361, which must not fold to the stored 0x8341.
  for (const char* missing : {"img/a.bmp", "img\\a.bm", "img\\a.bmpx", "", "zz", "\x83\x61.txt"})
    EXPECT_EQ(FindArchiveEntry(&directory, missing), nullptr) << missing;
  FreeArchiveDirectory(&directory);
}

TEST(ArchiveDirectory, AnEmptyArchiveFindsNothing) {
  const std::string archive = ArchiveOf({});
  EXPECT_EQ(archive.size(), kArchiveHeaderSize);
  ArchiveDirectory directory;
  ASSERT_EQ(ReadDirectory(archive, &directory), kArchiveRead);
  EXPECT_EQ(FindArchiveEntry(&directory, "a"), nullptr);
  EXPECT_EQ(FindArchiveEntry(&directory, ""), nullptr);
  FreeArchiveDirectory(&directory);
}

// Changes of one archive: header fields and directory words are written scrambled.
uint32_t Key(const std::string& archive, uint32_t n) {
  // The seed lies unscrambled at offset 8. Key 0 is the seed itself, and each further word of the
  // header and directory uses the next key in the chain.
  uint32_t k = ReadLittle32(reinterpret_cast<const uint8_t*>(archive.data()) + 8);
  for (uint32_t i = 0; i < n; ++i) k = NextArchiveKey(k);
  return k;
}
void SetWord(std::string* archive, size_t offset, uint32_t key_index, uint32_t value) {
  // XOR undoes itself, so the reader gets exactly value back after applying the same key. The key
  // index has to match the word's place, or the reader sees noise instead of the intended damage.
  WriteLittle32(reinterpret_cast<uint8_t*>(archive->data()) + offset, value ^ Key(*archive, key_index));
}
void SetCount(std::string* a, uint32_t v) { SetWord(a, 12, 1, v); }
void SetNamesSize(std::string* a, uint32_t v) { SetWord(a, 16, 2, v); }
// An entry is three words with the name offset first, so j is 3 * entry + field. Word 3 is the
// second entry's name offset, at byte 32 under key 6.
void SetEntryWord(std::string* a, uint32_t j, uint32_t v) { SetWord(a, 20 + 4 * j, 3 + j, v); }

TEST(ArchiveDirectory, DamagedDirectoriesAreRefused) {
  // The header takes bytes 0 to 19, three entries of 12 bytes take 20 to 55, and the names take 56
  // to 73. The offsets and cuts below rest on this layout.
  const std::string good = ArchiveOf({"a.txt", "b.txt", "c.txt"});  // names block 18 bytes
  struct Case {
    const char* what;
    std::string archive;
  };
  std::vector<Case> cases;
  // Each case edits its own copy of the good archive, so it holds one kind of damage only.
  const auto change = [&](const char* what, auto&& edit) {
    std::string archive = good;
    edit(&archive);
    cases.push_back({what, archive});
  };
  change("wrong magic", [](std::string* a) { (*a)[7] = '1'; });
  // The cuts fall at field edges: nothing, one byte short of the magic, the magic alone, the seed
  // but no count, and one byte short of the whole header.
  for (size_t size : {0, 7, 8, 12, 19}) {
    cases.push_back({"a header cut short", good.substr(0, size)});
  }
  // 0x15555556 * 12 is 0x100000008, which is 8 in 32 bits, so a size worked out in 32 bits would
  // look small enough to fit.
  change("a count whose directory size wraps in 32 bits", [](std::string* a) { SetCount(a, 0x15555556); });
  change("a count past the end of the file", [](std::string* a) { SetCount(a, 4); });
  change("the largest count", [](std::string* a) { SetCount(a, 0xFFFFFFFF); });
  change("a names block past the end of the file", [&](std::string* a) { SetNamesSize(a, static_cast<uint32_t>(good.size())); });
  // Added to the block's start at 56, this size wraps to 55 in 32 bits.
  change("the largest names block", [](std::string* a) { SetNamesSize(a, 0xFFFFFFFF); });
  // Valid offsets are 0 to 17, so 18 is the first one outside.
  change("a name offset at the end of the names block", [](std::string* a) { SetEntryWord(a, 3, 18); });
  change("a name offset far outside", [](std::string* a) { SetEntryWord(a, 6, 0x7FFFFFFF); });
  // Two of the three entries remain here, and in the next case 10 of the 18 name bytes.
  cases.push_back({"the directory cut short", good.substr(0, 20 + 12 * 2)});
  cases.push_back({"the names block cut short", good.substr(0, 20 + 12 * 3 + 10)});
  for (const Case& c : cases) {
    ArchiveDirectory directory;
    EXPECT_EQ(ReadDirectory(c.archive, &directory), kArchiveDamaged) << c.what;
    // A refused read leaves no entries behind, which is why this loop frees nothing.
    EXPECT_EQ(directory.entries, nullptr) << c.what;
  }
}

TEST(ArchiveDirectory, ALastNameWithoutTerminatorEndsAtTheBlock) {
  std::string archive = ArchiveOf({"a.txt", "b.txt", "c.txt"});
  // Byte 73 is the last of the names block. Names are stored unscrambled, so a plain write is
  // enough, and the last name now reads "c.txtx" up to the end of the block.
  archive[20 + 12 * 3 + 17] = 'x';  // c.txt's terminator
  ArchiveDirectory directory;
  ASSERT_EQ(ReadDirectory(archive, &directory), kArchiveRead);
  EXPECT_NE(FindArchiveEntry(&directory, "c.txtx"), nullptr);
  EXPECT_NE(FindArchiveEntry(&directory, "a.txt"), nullptr);
  FreeArchiveDirectory(&directory);
}

TEST(ArchiveBuilder, RefusesNamesTheLookupCannotTellApart) {
  std::vector<uint8_t> archive;
  std::string error;
  EXPECT_FALSE(MakeArchive({{"img\\A.bmp", "1"}, {"IMG\\a.BMP", "2"}}, 1, &archive, &error));
  EXPECT_NE(error.find("same name"), std::string::npos);
  EXPECT_FALSE(MakeArchive({{"", "1"}}, 1, &archive, &error));
  // The two separators compare as different characters, so these are two distinct names and both
  // can be looked up.
  EXPECT_TRUE(MakeArchive({{"img\\a.bmp", "1"}, {"img/a.bmp", "2"}}, 1, &archive, &error));
}

}  // namespace

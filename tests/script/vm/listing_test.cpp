// The bytecode listing against the assembler: every listed line assembles back into the
// bytes it was listed from.
#include "tests/script/vm/listing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/script/vm/assembler.h"

namespace {

constexpr uint32_t kBase = 0x00401000;

// The round trip runs from text to bytes, to a listed line and back to the same bytes. The cases
// pick awkward operands: TRAP 513 is 0x0201, so swapped bytes would list as 258, and 0x9f and 0x2a
// have a nibble above 7, which forces the rb: form.
TEST(ListingTest, EachFormListsAsTheAssemblerWritesIt) {
  struct Case {
    const char* text;  // the statement as the listing writes it
    uint32_t length;
  };
  const Case cases[] = {
      {"NOP", 1},
      {"RET", 1},
      {"TRAP 513", 3},
      {"SUB r0, r2", 2},
      {"STORE_32_IND r2, r1", 2},
      {"PUSH rb:0x9f", 2},
      {"LOAD_32_FRAME r6, r2, -24", 6},
      {"MOV_IMM r0, r0, 100000000", 6},
      {"CMP_IMM rb:0x2a, -1", 6},
      {"PUSH_IMM -7", 5},
      {"ENTER 12", 5},
      {"JGE 0x00401c5c", 5},
      {"CALL 0xffffffff", 5},
      {".byte 0x5c", 1},
  };
  for (const Case& c : cases) {
    vmtest::Assembler assembler;
    const std::vector<uint8_t> bytes = assembler.Assemble(c.text, kBase);
    uint32_t length = 0;
    const std::string line =
        vmtest::ListInstruction(bytes.data(), static_cast<uint32_t>(bytes.size()), kBase, &length);
    EXPECT_EQ(line.substr(0, 10), "00401000  ") << c.text;
    // The text starts at column 19: eight hex digits and two spaces, then the mnemonic padded to
    // eight and one space. A .byte line pads an empty mnemonic to the same width.
    EXPECT_EQ(line.substr(19), c.text);
    EXPECT_EQ(length, c.length) << c.text;
    EXPECT_EQ(assembler.Assemble(line.substr(19), kBase), bytes) << line;
  }
}

TEST(ListingTest, CodeListsInstructionAfterInstructionAndCutsOffTheLast) {
  vmtest::Assembler assembler;
  const std::vector<uint8_t> bytes =
      assembler.Assemble("top: LEA_FRAME r6, r0, -24; POSTOP r0, r0, 1; JMP top; ENTER 4", kBase);
  // Dropping 4 of the 5 bytes of ENTER leaves its opcode alone at 0x00401011, after lengths of 6,
  // 6 and 5.
  const std::string listing =
      vmtest::ListCode(bytes.data(), static_cast<uint32_t>(bytes.size()) - 4, kBase);
  EXPECT_EQ(listing,
            "00401000  lea      LEA_FRAME r6, r0, -24\n"
            "00401006  postop   POSTOP r0, r0, 1\n"
            "0040100c  jmp      JMP 0x00401000\n"
            "00401011           .byte 0x22\n");
}

}  // namespace

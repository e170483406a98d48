// A listing of bytecode, driven by the opcode list: one line per instruction, in the
// assembler's syntax (tests/script/vm/assembler.h), so that a listing assembles back into
// the same bytes at the same base:
//   00401a2c  lea      LEA_FRAME r0, r0, -8
// The address, the mnemonic, then the opcode's name and its operands: "rS, rD" for a
// register byte (or "rb:0xSD" when a nibble is above 7), a signed number for a REG_IMM or
// IMM word, a hex address for the jumps and calls. A byte that is no opcode, or an
// instruction cut off by the end, is listed as .byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "script/vm/opcodes.h"

namespace vmtest {

inline const char* OpcodeName(int opcode) {
  static const char* const kNames[OPCODE_COUNT] = {
#define LISTING_OPCODE_NAME(name, mnemonic, form) #name,
      SCRIPT_OPCODES(LISTING_OPCODE_NAME)
#undef LISTING_OPCODE_NAME
  };
  return kNames[opcode];
}

// One instruction at code[0] (size bytes are there), at the given address. *length gets
// its bytes.
inline std::string ListInstruction(const uint8_t* code, uint32_t size, uint32_t address,
                                   uint32_t* length) {
  char line[128];
  const int at = std::snprintf(line, sizeof line, "%08x  ", address);
  const uint8_t op = code[0];
  const uint32_t need = op < OPCODE_COUNT ? InstructionLength(static_cast<Opcode>(op)) : 1;
  if (op >= OPCODE_COUNT || need > size) {
    std::snprintf(line + at, sizeof line - at, "%-8s .byte 0x%02x", "", op);
    *length = 1;
    return line;
  }
  *length = need;
  char operands[64] = "";
  const uint8_t regs = code[1];
  char reg_text[16];
  if (regs >> 4 > 7 || (regs & 15) > 7) std::snprintf(reg_text, sizeof reg_text, "rb:0x%02x", regs);
  else std::snprintf(reg_text, sizeof reg_text, "r%d, r%d", regs >> 4, regs & 15);
  uint32_t word = 0;
  const OperandForm form = kOpcodeForm[op];
  if (form == OPERANDS_REG_IMM) std::memcpy(&word, code + 2, 4);
  if (form == OPERANDS_IMM) std::memcpy(&word, code + 1, 4);
  const bool target = op == OP_CALL || (op >= OP_JMP && op <= OP_JBE);
  switch (form) {
    case OPERANDS_NONE:
      break;
    case OPERANDS_TRAP:
      std::snprintf(operands, sizeof operands, " %u", code[1] | code[2] << 8);
      break;
    case OPERANDS_REG:
      std::snprintf(operands, sizeof operands, " %s", reg_text);
      break;
    case OPERANDS_REG_IMM:
      std::snprintf(operands, sizeof operands, " %s, %d", reg_text, static_cast<int32_t>(word));
      break;
    case OPERANDS_IMM:
      if (target) std::snprintf(operands, sizeof operands, " 0x%08x", word);
      else std::snprintf(operands, sizeof operands, " %d", static_cast<int32_t>(word));
      break;
  }
  std::snprintf(line + at, sizeof line - at, "%-8s %s%s", kOpcodeMnemonic[op], OpcodeName(op),
                operands);
  return line;
}

// Every instruction of size bytes of code at the given address, one line each.
inline std::string ListCode(const uint8_t* code, uint32_t size, uint32_t address) {
  std::string text;
  for (uint32_t at = 0, length; at < size; at += length) {
    text += ListInstruction(code + at, size - at, address + at, &length);
    text += '\n';
  }
  return text;
}

}  // namespace vmtest

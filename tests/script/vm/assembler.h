// A small assembler for tests of the interpreter, driven by the opcode list.
//
// One instruction or label per line (or separated by ';'):
//   name:                      a label (its address is the image address of the next byte)
//   NAME operands              NAME is an opcode's name without OP_ (ADD_IMM, JG, ...)
//   .byte v, v ...  /  .word v, v ...   raw bytes or 32-bit words
// Operands by form: REG takes "rS, rD" (source, destination) or one register "rX", which
// fills both nibbles, or "rb:0xSD" for a raw register byte; REG_IMM takes the same
// registers followed by ", value"; IMM and TRAP take a value. A value is a number
// (decimal, 0x hex, negative allowed), a label, or a symbol given to the assembler,
// optionally followed by +n or -n.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/vm/opcodes.h"

namespace vmtest {

inline std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

inline std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(Trim(part));
  return parts;
}

inline int FindOpcode(const std::string& name) {
  static const char* const kNames[OPCODE_COUNT] = {
#define ASM_OPCODE_NAME(name, mnemonic, form) #name,
      SCRIPT_OPCODES(ASM_OPCODE_NAME)
#undef ASM_OPCODE_NAME
  };
  for (int i = 0; i < OPCODE_COUNT; ++i) {
    if (name == kNames[i]) return i;
  }
  return -1;
}

class Assembler {
 public:
  // Symbols that values may name besides labels (addresses of test buffers).
  std::map<std::string, uint32_t> symbols;

  // Assembles the text for an image at base; throws std::runtime_error on a bad line.
  std::vector<uint8_t> Assemble(const std::string& text, uint32_t base) {
    labels_.clear();
    Pass(text, base, false);
    return Pass(text, base, true);
  }

  uint32_t Label(const std::string& name) const { return labels_.at(name); }

  // A value as in an operand, after the last Assemble (labels known).
  uint32_t Value(const std::string& text) {
    std::string t = Trim(text);
    int64_t offset = 0;
    const size_t op = t.find_first_of("+-", 1);
    if (op != std::string::npos) {
      offset = std::strtoll(t.c_str() + op + 1, nullptr, 0);
      if (t[op] == '-') offset = -offset;
      t = Trim(t.substr(0, op));
    }
    uint32_t v;
    if (!t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-')) {
      char* end;
      v = static_cast<uint32_t>(std::strtoll(t.c_str(), &end, 0));
      if (*end) Fail("bad number", text);
    } else if (symbols.count(t)) {
      v = symbols.at(t);
    } else if (labels_.count(t)) {
      v = labels_.at(t);
    } else {
      if (final_) Fail("unknown name", text);
      v = 0;
    }
    return v + static_cast<uint32_t>(offset);
  }

 private:
  std::map<std::string, uint32_t> labels_;
  bool final_ = true;

  std::vector<uint8_t> Pass(const std::string& text, uint32_t base, bool final) {
    final_ = final;
    std::vector<uint8_t> out;
    for (std::string line : Split(text, '\n')) {
      for (std::string statement : Split(line, ';')) {
        // Labels in front of the statement.
        for (size_t colon; (colon = statement.find(':')) != std::string::npos &&
                           IsName(statement.substr(0, colon));) {
          labels_[statement.substr(0, colon)] = base + static_cast<uint32_t>(out.size());
          statement = Trim(statement.substr(colon + 1));
        }
        if (!statement.empty()) Statement(statement, out);
      }
    }
    return out;
  }

  [[noreturn]] static void Fail(const std::string& what, const std::string& where) {
    throw std::runtime_error(what + ": " + where);
  }

  static bool IsName(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
  }

  static int Register(const std::string& text) {
    if (text.size() == 2 && text[0] == 'r' && text[1] >= '0' && text[1] <= '7') {
      return text[1] - '0';
    }
    return -1;
  }

  // Reads the register operands at the front of ops; returns the register byte.
  static uint8_t RegisterOperands(std::vector<std::string>& ops, const std::string& where) {
    if (ops.empty()) Fail("register expected", where);
    if (ops[0].rfind("rb:", 0) == 0) {
      const uint8_t byte = static_cast<uint8_t>(std::strtoul(ops[0].c_str() + 3, nullptr, 0));
      ops.erase(ops.begin());
      return byte;
    }
    const int first = Register(ops[0]);
    if (first < 0) Fail("register expected", where);
    int second = first;
    if (ops.size() > 1 && Register(ops[1]) >= 0) {
      second = Register(ops[1]);
      ops.erase(ops.begin());
    }
    ops.erase(ops.begin());
    return RegisterByte(first, second);
  }

  static void Word(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }

  void Statement(const std::string& statement, std::vector<uint8_t>& out) {
    const size_t space = statement.find_first_of(" \t");
    const std::string name = statement.substr(0, space);
    std::vector<std::string> ops;
    if (space != std::string::npos) ops = Split(statement.substr(space + 1), ',');
    if (name == ".byte" || name == ".word") {
      for (const std::string& op : ops) {
        if (name == ".byte") {
          out.push_back(static_cast<uint8_t>(Value(op)));
        } else {
          Word(out, Value(op));
        }
      }
      return;
    }
    const int opcode = FindOpcode(name);
    if (opcode < 0) Fail("unknown opcode", statement);
    out.push_back(static_cast<uint8_t>(opcode));
    switch (kOpcodeForm[opcode]) {
      case OPERANDS_NONE:
        break;
      case OPERANDS_TRAP: {
        if (ops.size() != 1) Fail("one number expected", statement);
        const uint32_t n = Value(ops[0]);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        return;
      }
      case OPERANDS_REG:
        out.push_back(RegisterOperands(ops, statement));
        break;
      case OPERANDS_REG_IMM:
        out.push_back(RegisterOperands(ops, statement));
        if (ops.size() != 1) Fail("value expected", statement);
        Word(out, Value(ops[0]));
        ops.clear();
        break;
      case OPERANDS_IMM:
        if (ops.size() != 1) Fail("value expected", statement);
        Word(out, Value(ops[0]));
        ops.clear();
        break;
    }
    if (!ops.empty()) Fail("too many operands", statement);
  }
};

}  // namespace vmtest

// The interpreter, instruction by instruction: each case is a few lines of assembly with
// the machine state before and after. A state is a list of key=value words:
//   r0..r7   registers        Z L B   flags
//   m8[o] m16[o] m32[o]       data memory at data + o       s32[o]  the word at stack_end + o
//   state=running|ended|exit  pc=value (after only; by default pc must be at `end`)
// Values are numbers, labels, the symbols data, stack_base and stack_end (with +n/-n), or
// floats written f1.5, fnan, finf, f-inf. The case's code is followed by "TRAP 0" and the
// label `end`; the trap ends the slice. Everything not named after must be unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "host/settings.h"
#include "script/vm/interpreter.h"
#include "script/vm/program.h"
#include "tests/script/vm/assembler.h"
#include "tests/script/vm/error_box.h"
#include "tests/script/vm/reference_interpreter.h"

namespace {

constexpr uint32_t kImageSize = 4096;
constexpr uint32_t kDataOffset = 2048;
constexpr uint32_t kDataSize = 64;
constexpr uint32_t kStackSize = 256;

uint32_t FloatWord(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

struct MachineState {
  uint32_t r[8];
  uint8_t flags[3];
  uint8_t data[kDataSize];
  uint8_t stack[kStackSize];
  uint8_t state;
  uint32_t pc;
};

class Machine {
 public:
  Machine() {
    context_ = CreateProgram(kImageSize, kStackSize);
    data_ = context_->imageBase + kDataOffset;
    stack_end_ = context_->stackBase + kStackSize;
    assembler_.symbols = {{"data", data_},
                          {"stack_base", context_->stackBase},
                          {"stack_end", stack_end_}};
  }
  ~Machine() { DeleteContext(context_); }

  ScriptContext* context() { return context_; }
  vmtest::Assembler& assembler() { return assembler_; }

  // Assembles the code at the image's start, with NOPs behind it up to the data (no code
  // of an earlier case is left to run), and resets pc and state.
  void Load(const std::string& code) {
    const std::vector<uint8_t> bytes = assembler_.Assemble(code, context_->imageBase);
    ASSERT_LT(bytes.size(), kDataOffset);
    std::memcpy(ScriptPointer(context_->imageBase), bytes.data(), bytes.size());
    std::memset(ScriptPointer(context_->imageBase + bytes.size()), OP_NOP, kDataOffset - bytes.size());
    context_->pc = context_->imageBase;
    context_->state = SCRIPT_STATE_RUNNING;
  }

  uint32_t Value(const std::string& text) {
    if (text.size() > 1 && text[0] == 'f' &&
        std::strchr("0123456789-.ni", text[1]) != nullptr) {
      const std::string f = text.substr(1);
      if (f == "nan") return FloatWord(std::numeric_limits<float>::quiet_NaN());
      if (f == "inf") return FloatWord(std::numeric_limits<float>::infinity());
      if (f == "-inf") return FloatWord(-std::numeric_limits<float>::infinity());
      return FloatWord(std::strtof(f.c_str(), nullptr));
    }
    return assembler_.Value(text);
  }

  MachineState Read() const {
    MachineState s;
    std::memcpy(s.r, context_->r, sizeof s.r);
    s.flags[0] = context_->flagZ;
    s.flags[1] = context_->flagL;
    s.flags[2] = context_->flagB;
    std::memcpy(s.data, ScriptPointer(data_), kDataSize);
    std::memcpy(s.stack, ScriptPointer(context_->stackBase), kStackSize);
    s.state = context_->state;
    s.pc = context_->pc;
    return s;
  }

  void Write(const MachineState& s) {
    std::memcpy(context_->r, s.r, sizeof s.r);
    context_->flagZ = s.flags[0];
    context_->flagL = s.flags[1];
    context_->flagB = s.flags[2];
    std::memcpy(ScriptPointer(data_), s.data, kDataSize);
    std::memcpy(ScriptPointer(context_->stackBase), s.stack, kStackSize);
  }

  // Applies the key=value words of a state description to s.
  void Apply(const std::string& description, MachineState& s) {
    std::istringstream words(description);
    std::string word;
    while (words >> word) {
      const size_t eq = word.find('=');
      ASSERT_NE(eq, std::string::npos) << word;
      const std::string key = word.substr(0, eq);
      const std::string text = word.substr(eq + 1);
      if (key == "state") {
        s.state = text == "ended" ? SCRIPT_STATE_ENDED
                  : text == "exit" ? SCRIPT_STATE_EXIT
                                   : SCRIPT_STATE_RUNNING;
        continue;
      }
      const uint32_t v = Value(text);
      if (key.size() == 2 && key[0] == 'r') {
        s.r[key[1] - '0'] = v;
      } else if (key == "Z" || key == "L" || key == "B") {
        s.flags[key == "Z" ? 0 : key == "L" ? 1 : 2] = static_cast<uint8_t>(v);
      } else if (key == "pc") {
        s.pc = v;
      } else {
        const size_t bracket = key.find('[');
        ASSERT_NE(bracket, std::string::npos) << word;
        const std::string kind = key.substr(0, bracket);
        const int32_t offset = static_cast<int32_t>(std::strtol(key.c_str() + bracket + 1, nullptr, 0));
        uint8_t* base = kind == "s32" ? s.stack + kStackSize : s.data;
        const size_t width = kind == "m8" ? 1 : kind == "m16" ? 2 : 4;
        std::memcpy(base + offset, &v, width);
      }
    }
  }

  // Runs one slice of the case's code from the before state and checks the after state.
  void Check(const std::string& code, const std::string& before, const std::string& after) {
    SCOPED_TRACE("code: " + code + " | before: " + before);
    Load(code + "\nTRAP 0\nend:");
    MachineState start = Read();
    for (int i = 0; i < 7; ++i) start.r[i] = 0x01010101u * (i + 1);
    start.r[7] = stack_end_;
    std::memset(start.flags, 0, sizeof start.flags);
    for (uint32_t i = 0; i < kDataSize; ++i) start.data[i] = static_cast<uint8_t>(0xA0 + i);
    std::memset(start.stack, 0x5A, kStackSize);
    Apply(before, start);
    Write(start);

    MachineState expected = start;
    expected.pc = assembler_.Label("end");
    expected.state = SCRIPT_STATE_RUNNING;
    Apply(after, expected);

    g_stopScripts = 0;
    ExecProgram(context_);
    const MachineState got = Read();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got.r[i], expected.r[i]) << "r" << i;
    EXPECT_EQ(got.flags[0], expected.flags[0]) << "Z";
    EXPECT_EQ(got.flags[1], expected.flags[1]) << "L";
    EXPECT_EQ(got.flags[2], expected.flags[2]) << "B";
    for (uint32_t i = 0; i < kDataSize; ++i) EXPECT_EQ(got.data[i], expected.data[i]) << "m8[" << i << "]";
    for (uint32_t i = 0; i < kStackSize; ++i) {
      EXPECT_EQ(got.stack[i], expected.stack[i]) << "s8[" << static_cast<int>(i - kStackSize) << "]";
    }
    EXPECT_EQ(got.state, expected.state);
    EXPECT_EQ(got.pc, expected.pc) << "pc (end is " << assembler_.Label("end") << ")";
  }

 private:
  ScriptContext* context_;
  uint32_t data_;
  uint32_t stack_end_;
  vmtest::Assembler assembler_;
};

class InterpreterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_stopScripts = 0;
    saved_error_level_ = g_errorLevel;
    // No box may block a case; a test of the messages raises the level itself.
    g_errorLevel = 0;
  }
  void TearDown() override {
    g_stopScripts = 0;
    g_errorLevel = saved_error_level_;
    SetTrapHandler(saved_handler_);
  }
  Machine machine_;
  int32_t saved_error_level_ = 0;
  TrapHandler saved_handler_ = g_trapHandler;
};

struct OpcodeCase {
  const char* code;
  const char* before;
  const char* after;
};

const OpcodeCase kOpcodeCases[] = {
    {"NOP", "", ""},
    // Moves. REG operands are written source, destination.
    {"XCHG r1, r2", "r1=1 r2=2", "r1=2 r2=1"},
    {"MOV r1, r2", "r1=7", "r2=7"},
    {"MOV_IMM r3, 0x12345678", "", "r3=0x12345678"},
    {"MOV_SYM r4, data", "", "r4=data"},
    // Register nibbles 8 to 15 name r0 to r7 (masked): never past the register file.
    {"MOV rb:0x9A", "r1=5", "r2=5"},
    {"XCHG rb:0xF8", "r0=3", "r0=stack_end r7=3"},
    {"MOV_IMM rb:0x0E, 9", "", "r6=9"},
    // Loads from absolute addresses, any alignment.
    {"LOAD_U8_ABS r1, data", "m8[0]=0x80", "r1=0x80"},
    {"LOAD_S8_ABS r1, data", "m8[0]=0x80", "r1=0xFFFFFF80"},
    {"LOAD_S8_ABS r1, data", "m8[0]=0x7F", "r1=0x7F"},
    {"LOAD_U16_ABS r1, data+1", "m16[1]=0x8001", "r1=0x8001"},
    {"LOAD_S16_ABS r1, data+1", "m16[1]=0x8001", "r1=0xFFFF8001"},
    {"LOAD_32_ABS r1, data+3", "m32[3]=0xDEADBEEF", "r1=0xDEADBEEF"},
    // Frame forms: the base is r6, whatever the register byte's other nibble says.
    {"LEA_FRAME r2, -8", "r6=data+16", "r2=data+8"},
    {"LOAD_U8_FRAME r1, -16", "r6=data+16 m8[0]=0xF0", "r1=0xF0"},
    {"LOAD_S8_FRAME r1, 2", "r6=data m8[2]=0xF0", "r1=0xFFFFFFF0"},
    {"LOAD_U16_FRAME r1, 1", "r6=data m16[1]=0xFFFE", "r1=0xFFFE"},
    {"LOAD_S16_FRAME r1, 1", "r6=data m16[1]=0xFFFE", "r1=0xFFFFFFFE"},
    {"LOAD_32_FRAME r5, 4", "r5=0 r6=data m32[4]=0x11223344", "r5=0x11223344"},
    {"LOAD_32_FRAME rb:0x55, 4", "r5=data+40 r6=data m32[4]=0x11223344", "r5=0x11223344"},
    // Loads through registers.
    {"LOAD_U8_IND r1, r2", "r1=data+2 m8[2]=0x90", "r2=0x90"},
    {"LOAD_S8_IND r1, r2", "r1=data+2 m8[2]=0x90", "r2=0xFFFFFF90"},
    {"LOAD_U16_IND r1, r2", "r1=data+5 m16[5]=0x9000", "r2=0x9000"},
    {"LOAD_S16_IND r1, r2", "r1=data+5 m16[5]=0x9000", "r2=0xFFFF9000"},
    {"LOAD_32_IND r1, r1", "r1=data+7 m32[7]=0xCAFEF00D", "r1=0xCAFEF00D"},
    // Stores keep the low bytes of the source register and touch nothing else.
    {"STORE_8_ABS r1, data+5", "r1=0x1234ABCD", "m8[5]=0xCD"},
    {"STORE_16_ABS r1, data+5", "r1=0x1234ABCD", "m16[5]=0xABCD"},
    {"STORE_32_ABS r1, data+5", "r1=0x1234ABCD", "m32[5]=0x1234ABCD"},
    {"STORE_8_FRAME r1, -1", "r1=0x77 r6=data+10", "m8[9]=0x77"},
    {"STORE_16_FRAME r1, -2", "r1=0x12345678 r6=data+10", "m16[8]=0x5678"},
    {"STORE_32_FRAME r1, 0", "r1=0x12345678 r6=data+10", "m32[10]=0x12345678"},
    {"STORE_8_IND r1, r2", "r1=0x1FF r2=data+3", "m8[3]=0xFF"},
    {"STORE_16_IND r1, r2", "r1=0x1FFFF r2=data+3", "m16[3]=0xFFFF"},
    {"STORE_32_IND r1, r2", "r1=0x01020304 r2=data+3", "m32[3]=0x01020304"},
    // The stack.
    {"PUSH r3", "r3=0xAABB", "r7=stack_end-4 s32[-4]=0xAABB"},
    {"PUSH_IMM -2", "", "r7=stack_end-4 s32[-4]=0xFFFFFFFE"},
    {"POP r4", "r7=stack_end-8 s32[-8]=0x44", "r4=0x44 r7=stack_end-4"},
    {"PUSH_IMM 9; POP r1", "r7=stack_end-4", "r1=9 s32[-8]=9"},
    // enter N: 24 bytes of saved r1..r6 above N bytes of locals; r6 at the saved r6.
    {"ENTER 8", "r1=1 r2=2 r3=3 r4=4 r5=5 r6=6 r7=stack_end-4",
     "r7=stack_end-36 r6=stack_end-8 s32[-28]=1 s32[-24]=2 s32[-20]=3 s32[-16]=4 "
     "s32[-12]=5 s32[-8]=6"},
    {"ENTER 8; MOV_IMM r1, 0; MOV_IMM r2, 0; MOV_IMM r3, 0; MOV_IMM r4, 0; MOV_IMM r5, 0; "
     "MOV_IMM r6, 0; LEAVE 8",
     "r1=1 r2=2 r3=3 r4=4 r5=5 r6=6 r7=stack_end-4",
     "s32[-28]=1 s32[-24]=2 s32[-20]=3 s32[-16]=4 s32[-12]=5 s32[-8]=6"},
    // The outermost leave ends the program and keeps every register.
    {"ENTER 4; MOV_IMM r0, 42; LEAVE 4; after:", "",
     "r0=42 r6=stack_end-4 r7=stack_end-28 s32[-24]=0x02020202 s32[-20]=0x03030303 "
     "s32[-16]=0x04040404 s32[-12]=0x05050505 s32[-8]=0x06060606 s32[-4]=0x07070707 "
     "state=ended pc=after"},
    // Calls push the address of the next instruction.
    {"CALL there; back: .byte 0xFF; there:", "", "r7=stack_end-4 s32[-4]=back"},
    {"CALL_REG r1; back: .byte 0xFF", "r1=end-3", "r7=stack_end-4 s32[-4]=back"},
    {"PUSH_IMM there; RET; .byte 0xFF; there:", "r7=stack_end-4", "s32[-8]=there"},
    // A return to 0xFFFFFFFF ends a thread's program.
    {"RET", "r7=stack_end-8 s32[-8]=0xFFFFFFFF",
     "r7=stack_end-4 state=ended pc=0xFFFFFFFF"},
    // Increments: the value lands in R[d], zero-extended.
    {"PREOP r1, r2, 5", "r1=data m32[0]=10", "m32[0]=15 r2=15"},
    {"PREOP r1, r1, -1", "r1=data+1 m32[1]=0", "m32[1]=0xFFFFFFFF r1=0xFFFFFFFF"},
    {"POSTOP r1, r2, 3", "r1=data m32[0]=10", "m32[0]=13 r2=10"},
    {"PREINC_8 r1, r2", "r1=data m8[0]=0xFF", "m8[0]=0 r2=0"},
    {"PREINC_8 r1, r2", "r1=data m8[0]=0xFE", "m8[0]=0xFF r2=255"},
    {"POSTINC_8 r1, r2", "r1=data m8[0]=0xFF", "m8[0]=0 r2=0xFF"},
    {"PREDEC_8 r1, r2", "r1=data m8[0]=0", "m8[0]=0xFF r2=0xFF"},
    {"POSTDEC_8 r1, r2", "r1=data m8[0]=0", "m8[0]=0xFF r2=0"},
    {"PREINC_16 r1, r2", "r1=data+1 m16[1]=0xFFFF", "m16[1]=0 r2=0"},
    {"POSTINC_16 r1, r2", "r1=data+1 m16[1]=0x7FFF", "m16[1]=0x8000 r2=0x7FFF"},
    {"PREDEC_16 r1, r2", "r1=data+1 m16[1]=0", "m16[1]=0xFFFF r2=0xFFFF"},
    {"POSTDEC_16 r1, r2", "r1=data+1 m16[1]=0x8000", "m16[1]=0x7FFF r2=0x8000"},
    // Zero tests change Z only, and read exactly their width.
    {"ZERO_8_ABS data", "m8[0]=0 m8[1]=1 L=1 B=1", "Z=1"},
    {"ZERO_16_ABS data", "m16[0]=0x0100 Z=1", "Z=0"},
    {"ZERO_32_ABS data+1", "m32[1]=0 m8[5]=1", "Z=1"},
    {"ZERO_8_FRAME -1", "r6=data+1 m8[0]=0", "Z=1"},
    {"ZERO_16_FRAME 0", "r6=data m16[0]=0x8000 Z=1", "Z=0"},
    {"ZERO_32_FRAME 2", "r6=data m32[2]=0", "Z=1"},
    // Compares: flags of R[d] against R[s] (or imm); registers unchanged.
    {"CMP r2, r1", "r1=1 r2=2", "L=1 B=1"},
    {"CMP_IMM r1, -1", "r1=1", "B=1"},
    {"CMP_IMM r1, 1", "r1=-1", "L=1"},
    {"CMP_IMM r1, 1", "r1=-1 Z=1 L=1 B=1", "Z=0 L=1 B=0"},
    {"SET r1, r2", "r1=0", "r2=1"},
    {"SET r1, r2", "r1=5", "r2=0"},
    // Integer arithmetic wraps.
    {"ADD r1, r2", "r1=0xFFFFFFFF r2=2", "r2=1"},
    {"ADD_IMM r7, 8", "", "r7=stack_end+8"},
    {"SUB r2, r1", "r1=1 r2=2", "r1=0xFFFFFFFF L=1 B=1"},
    {"SUB_IMM r1, 1", "r1=0x80000000", "r1=0x7FFFFFFF L=1"},
    {"SUB_IMM r1, 5", "r1=5", "r1=0 Z=1"},
    {"MUL r1, r2", "r1=0x10000 r2=0x10000", "r2=0"},
    {"MUL r1, r2", "r1=-1 r2=-1", "r2=1"},
    {"DIV r1, r2", "r1=2 r2=-7", "r2=-3"},
    {"DIV r1, r2", "r1=-2 r2=-7", "r2=3"},
    {"MOD r1, r2", "r1=2 r2=-7", "r2=-1"},
    {"MOD r1, r2", "r1=-2 r2=7", "r2=1"},
    // INT_MIN / -1 does not fit: quotient 0x80000000, remainder 0, and no crash.
    {"DIV r1, r2", "r1=-1 r2=0x80000000", "r2=0x80000000"},
    {"MOD r1, r2", "r1=-1 r2=0x80000000", "r2=0"},
    // Shift counts use their low 5 bits.
    {"SHL r1, r2", "r1=33 r2=3", "r2=6"},
    {"SHR r1, r2", "r1=31 r2=0x80000000", "r2=1"},
    {"SAR r1, r2", "r1=31 r2=0x80000000", "r2=0xFFFFFFFF"},
    {"SAR r1, r2", "r1=32 r2=0x80000000", ""},
    {"NEG r1, r2", "r1=5", "r2=-5"},
    {"NEG r1, r2", "r1=0x80000000", "r2=0x80000000"},
    {"NOT r1, r2", "r1=0x0F0F0F0F", "r2=0xF0F0F0F0"},
    {"AND r1, r2", "r1=0xFF00FF00 r2=0x0FF00FF0", "r2=0x0F000F00"},
    {"OR r1, r2", "r1=0xFF00FF00 r2=0x0FF00FF0", "r2=0xFFF0FFF0"},
    {"XOR r1, r2", "r1=0xFF00FF00 r2=0x0FF00FF0", "r2=0xF0F0F0F0"},
    {"JMP over; .byte 0xFF; over:", "", ""},
    // Float conversions: truncation toward zero; NaN and out of range give 0x80000000.
    {"FTOI r1, r2", "r1=f-1.5", "r2=-1"},
    {"FTOI r1, r2", "r1=f0.99", "r2=0"},
    {"FTOI r1, r2", "r1=f2147483520", "r2=2147483520"},
    {"FTOI r1, r2", "r1=f2147483648", "r2=0x80000000"},
    {"FTOI r1, r2", "r1=f-2147483648", "r2=0x80000000"},
    {"FTOI r1, r2", "r1=f-2147483904", "r2=0x80000000"},
    {"FTOI r1, r2", "r1=f-2147483520", "r2=-2147483520"},
    {"FTOI r1, r2", "r1=fnan", "r2=0x80000000"},
    {"FTOI r1, r2", "r1=finf", "r2=0x80000000"},
    {"FTOI r1, r2", "r1=f-inf", "r2=0x80000000"},
    {"ITOF r1, r2", "r1=-1", "r2=f-1"},
    {"ITOF r1, r2", "r1=16777217", "r2=f16777216"},
    {"ITOF r1, r2", "r1=0x80000000", "r2=f-2147483648"},
    // Single-precision arithmetic.
    {"FADD r1, r2", "r1=f1 r2=f16777216", "r2=f16777216"},
    {"FADD r1, r2", "r1=f0.25 r2=f1.5", "r2=f1.75"},
    {"FSUB r1, r2", "r1=f2.5 r2=f1.5 B=1", "r2=f-1 L=1 B=0"},
    {"FSUB r1, r2", "r1=f1.5 r2=f2.5", "r2=f1"},
    {"FSUB r1, r2", "r1=f1.5 r2=f1.5 L=1 B=1", "r2=f0 Z=1 L=0 B=0"},
    {"FSUB r1, r2", "r1=f0 r2=0x80000000", "r2=0x80000000 Z=1"},
    {"FSUB r1, r2", "r1=fnan r2=f1 Z=1 L=1 B=1", "r2=fnan Z=0 L=0 B=0"},
    {"FSUB r1, r2", "r1=f1 r2=fnan Z=1 L=1 B=1", "Z=0 L=0 B=0"},
    {"FSUB r1, r2", "r1=f1 r2=f-inf", "r2=f-inf L=1"},
    {"FMUL r1, r2", "r1=f-2 r2=f1.25", "r2=f-2.5"},
    {"FDIV r1, r2", "r1=f4 r2=f1", "r2=f0.25"},
    {"FDIV r1, r2", "r1=f0 r2=f1", "r2=finf"},
    {"FDIV r1, r2", "r1=f0 r2=f-1", "r2=f-inf"},
    {"FMOD r1, r2", "r1=f2 r2=f5.5", "r2=f1.5"},
    {"FMOD r1, r2", "r1=f2 r2=f-5.5", "r2=f-1.5"},
    {"FMOD r1, r2", "r1=f-2 r2=f5.5", "r2=f1.5"},
    {"FNEG r1, r2", "r1=f1.5", "r2=f-1.5"},
    {"FNEG r1, r2", "r1=f0", "r2=0x80000000"},
};

TEST_F(InterpreterTest, EachOpcodeChangesExactlyWhatItShould) {
  for (const OpcodeCase& c : kOpcodeCases) machine_.Check(c.code, c.before, c.after);
}

// Every conditional jump after cmp and sub means the comparison its name says, signed
// for g/l and unsigned for a/b.
TEST_F(InterpreterTest, IntegerJumpsFollowTheComparison) {
  struct Jump {
    const char* name;
    bool (*taken)(uint32_t a, uint32_t b);
  };
  const Jump kJumps[] = {
      {"JE", [](uint32_t a, uint32_t b) { return a == b; }},
      {"JNE", [](uint32_t a, uint32_t b) { return a != b; }},
      {"JG", [](uint32_t a, uint32_t b) { return int32_t(a) > int32_t(b); }},
      {"JGE", [](uint32_t a, uint32_t b) { return int32_t(a) >= int32_t(b); }},
      {"JL", [](uint32_t a, uint32_t b) { return int32_t(a) < int32_t(b); }},
      {"JLE", [](uint32_t a, uint32_t b) { return int32_t(a) <= int32_t(b); }},
      {"JA", [](uint32_t a, uint32_t b) { return a > b; }},
      {"JAE", [](uint32_t a, uint32_t b) { return a >= b; }},
      {"JB", [](uint32_t a, uint32_t b) { return a < b; }},
      {"JBE", [](uint32_t a, uint32_t b) { return a <= b; }},
  };
  const uint32_t kPairs[][2] = {{1, 2},          {2, 1},          {5, 5},
                                {0xFFFFFFFF, 1}, {1, 0xFFFFFFFF}, {0x80000000, 0x7FFFFFFF},
                                {0x7FFFFFFF, 0x80000000}, {0, 0x80000000}};
  for (const char* compare : {"CMP r2, r1", "SUB r2, r1"}) {
    for (const Jump& jump : kJumps) {
      for (const auto& pair : kPairs) {
        const std::string code = std::string(compare) + "; " + jump.name +
                                 " yes; MOV_IMM r0, 0; JMP done; yes: MOV_IMM r0, 1; done:";
        const std::string before =
            "r1=" + std::to_string(pair[0]) + " r2=" + std::to_string(pair[1]);
        const bool taken = jump.taken(pair[0], pair[1]);
        std::string after = std::string("r0=") + (taken ? "1" : "0") + " Z=" +
                            std::to_string(pair[0] == pair[1]) +
                            " L=" + std::to_string(int32_t(pair[0]) < int32_t(pair[1])) +
                            " B=" + std::to_string(pair[0] < pair[1]);
        if (compare[0] == 'S') after += " r1=" + std::to_string(pair[0] - pair[1]);
        machine_.Check(code, before, after);
      }
    }
  }
}

// After fsub, je/jne/jl/jle give the ordered float comparisons: a NaN makes every one
// false (jne true), and the zeros of both signs are equal.
TEST_F(InterpreterTest, FloatJumpsAfterFsubAreOrderedComparisons) {
  struct Jump {
    const char* name;
    bool (*taken)(float x, float y);
  };
  const Jump kJumps[] = {
      {"JE", [](float x, float y) { return x == y; }},
      {"JNE", [](float x, float y) { return !(x == y); }},
      {"JL", [](float x, float y) { return x < y; }},
      {"JLE", [](float x, float y) { return x <= y; }},
      {"JB", [](float, float) { return false; }},
  };
  const char* const kPairs[][2] = {{"f1", "f2"},   {"f2", "f1"},     {"f1.5", "f1.5"},
                                   {"f0", "0x80000000"}, {"fnan", "f1"}, {"f1", "fnan"},
                                   {"f-inf", "f-1"}, {"f-1", "f-2"}};
  for (const Jump& jump : kJumps) {
    for (const auto& pair : kPairs) {
      const float x = [&] {
        uint32_t bits = machine_.Value(pair[0]);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
      }();
      const float y = [&] {
        uint32_t bits = machine_.Value(pair[1]);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
      }();
      const std::string code = std::string("FSUB r2, r1; ") + jump.name +
                               " yes; MOV_IMM r0, 0; JMP done; yes: MOV_IMM r0, 1; done:";
      const std::string before = std::string("r1=") + pair[0] + " r2=" + pair[1] + " B=1";
      std::string after = std::string("r0=") + (jump.taken(x, y) ? "1" : "0") +
                          " Z=" + std::to_string(x == y) + " L=" + std::to_string(x < y) +
                          " B=0 r1=" + std::to_string(FloatWord(x - y));
      machine_.Check(code, before, after);
    }
  }
}

// The four runtime errors: the message once, the context ended with SCRIPT_STATE_EXIT,
// every script thread told to stop, and the process goes on.
TEST_F(InterpreterTest, RuntimeErrorsShowTheirTextAndStopThePrograms) {
  struct ErrorCase {
    const char* code;
    const char* before;
    const char* text;
    const char* after;
  };
  const ErrorCase kCases[] = {
      {"DIV r1, r2", "r1=0 r2=7", "０で除算しました", "r1=0 r2=7"},
      {"MOD r1, r2", "r1=0 r2=7", "０で除算しました", "r1=0 r2=7"},
      {"CALL_REG r3", "r3=0", "プログラム領域をオーバーしました", "r7=stack_end"},
      // Below the stack block: r7 keeps its new value and nothing is written.
      {"PUSH r1", "r7=stack_base", "スタック領域をオーバーしました", "r7=stack_base-4"},
      {"PUSH_IMM 1", "r7=stack_base+3", "スタック領域をオーバーしました", "r7=stack_base-1"},
      {"CALL after_error", "r7=stack_base", "スタック領域をオーバーしました", "r7=stack_base-4"},
      {"ENTER 0x100", "r7=stack_end", "スタック領域をオーバーしました", "r7=stack_end-280"},
      // The top word can be pushed but never popped.
      {"POP r1", "r7=stack_end-4", "スタック領域をオーバーしました", "r7=stack_end"},
      {"RET", "r7=stack_end-4", "スタック領域をオーバーしました", "r7=stack_end"},
      {".byte 92", "", "不正な命令コードが現れました", ""},
      {".byte 0xFF", "", "不正な命令コードが現れました", ""},
  };
  g_errorLevel = 1;
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.code);
    g_stopScripts = 0;
    machine_.Load(std::string(c.code) + "\nafter_error:\nMOV_IMM r0, 99\nTRAP 0");
    MachineState start = machine_.Read();
    start.r[7] = machine_.context()->stackBase + kStackSize;
    machine_.Apply(c.before, start);
    machine_.Write(start);
    MachineState expected = start;
    machine_.Apply(c.after, expected);

    const std::vector<std::string> texts =
        vmtest::AnswerErrorBoxes([&] { ExecProgram(machine_.context()); });
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], c.text);
    const MachineState got = machine_.Read();
    EXPECT_EQ(got.state, SCRIPT_STATE_EXIT);
    EXPECT_EQ(g_stopScripts, 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got.r[i], expected.r[i]) << "r" << i;
    EXPECT_EQ(0, std::memcmp(got.stack, expected.stack, kStackSize));
    // The program runs no further, even when the flag is cleared again.
    g_stopScripts = 0;
    ExecProgram(machine_.context());
    EXPECT_NE(machine_.Read().r[0], 99u);
  }
}

// A trap handler that counts its calls and returns a chosen value.
int g_trapCalls;
int g_trapResult;
uint32_t g_lastTrapNumber;
int CountingTrap(uint32_t number, ScriptContext* context) {
  ++g_trapCalls;
  g_lastTrapNumber = number;
  context->r[0] = 1000 + g_trapCalls;
  return g_trapResult;
}

TEST_F(InterpreterTest, SlicesRunAtMost255Instructions) {
  machine_.Load("MOV_IMM r1, 0; top: ADD_IMM r1, 1; JMP top");
  ExecProgram(machine_.context());
  // 1 mov, then 127 adds and 127 jumps.
  EXPECT_EQ(machine_.context()->r[1], 127u);
  EXPECT_EQ(machine_.context()->pc, machine_.assembler().Label("top"));
  ExecProgram(machine_.context());
  EXPECT_EQ(machine_.context()->r[1], 127u + 128u);
}

TEST_F(InterpreterTest, TrapsEndTheSliceOnlyWhenTheHandlerSaysSo) {
  SetTrapHandler(CountingTrap);
  machine_.Load("top: TRAP 0x1234; MOV r0, r1; JMP top");
  g_trapCalls = 0;
  g_trapResult = 0;
  ExecProgram(machine_.context());
  EXPECT_EQ(g_trapCalls, 85);  // 255 instructions, a third of them traps
  EXPECT_EQ(g_lastTrapNumber, 0x1234u);
  // The handler's r0 is seen by the next instruction.
  EXPECT_EQ(machine_.context()->r[1], 1085u);

  g_trapCalls = 0;
  g_trapResult = 1;
  machine_.Load("top: TRAP 7; MOV r0, r1; JMP top");
  machine_.context()->r[1] = 77;
  ExecProgram(machine_.context());
  EXPECT_EQ(g_trapCalls, 1);
  EXPECT_EQ(machine_.context()->pc, machine_.assembler().Label("top") + 3);
  EXPECT_EQ(machine_.context()->r[1], 77u) << "nothing runs after the trap";
}

TEST_F(InterpreterTest, WithoutAHandlerEveryTrapEndsTheSlice) {
  SetTrapHandler(saved_handler_);
  machine_.Load("MOV_IMM r0, 5; TRAP 3; MOV_IMM r0, 6");
  machine_.context()->r[0] = 0;
  ExecProgram(machine_.context());
  EXPECT_EQ(machine_.context()->r[0], 5u);
}

int StoppingTrap(uint32_t, ScriptContext*) {
  g_stopScripts = 1;
  return 0;
}

TEST_F(InterpreterTest, TheStopFlagEndsTheSliceAfterTheCurrentInstruction) {
  SetTrapHandler(StoppingTrap);
  machine_.Load("MOV_IMM r0, 1; TRAP 0; MOV_IMM r0, 2");
  ExecProgram(machine_.context());
  EXPECT_EQ(machine_.context()->r[0], 1u);
  EXPECT_EQ(machine_.context()->state, SCRIPT_STATE_RUNNING);
  // While the flag is set a slice does nothing at all.
  ExecProgram(machine_.context());
  EXPECT_EQ(machine_.context()->r[0], 1u);
}

TEST_F(InterpreterTest, AnEndedProgramRunsNoFurther) {
  machine_.Load("MOV_IMM r0, 1");
  machine_.context()->state = SCRIPT_STATE_ENDED;
  machine_.context()->r[0] = 0;
  ExecProgram(machine_.context());
  EXPECT_EQ(machine_.context()->r[0], 0u);
}

// For the builtin stubs below: trap 0 ends the slice, 1 changes r0, 2 sets the stop flag,
// 3 writes another return address (the label "elsewhere") over the stub's.
uint32_t g_elsewhere;
int StubTrap(uint32_t number, ScriptContext* context) {
  context->r[0] += 0x100;
  if (number == 2) g_stopScripts = 1;
  if (number == 3) std::memcpy(ScriptPointer(context->r[7]), &g_elsewhere, sizeof g_elsewhere);
  return number == 0;
}

// Pairs of instructions that the interpreter runs together still count as two: a slice
// that ends after the first stops before the second, and every slice leaves what the
// plain reference interpreter leaves. Each case names how many instructions run up to and
// including the first of the pair; NOPs in front put it last in the slice, or one earlier.
// A case whose trap ends the slice or sets the stop flag ends it at "second" either way.
TEST_F(InterpreterTest, PairsRunTogetherStillEndTheSliceBetweenThem) {
  struct PairCase {
    const char* code;  // "second" labels the pair's second instruction
    int first;
    bool trap_ends = false;
  };
  // A builtin's stub and the clean-up after its call, run by the call's handler; "second" at the
  // trap, the ret, the clean-up or the instruction after it.
  const auto stub = [](int trap, int second) {
    const auto at = [second](int k) { return std::string(k == second ? "second:\n" : ""); };
    return "CALL f\n" + at(2) + "ADD_IMM r7, 4\n" + at(3) + "elsewhere: JMP out\nf:\n" + at(0) +
           "TRAP " + std::to_string(trap) + "\n" + at(1) + "RET\nout:";
  };
  const std::string kStubCases[] = {stub(1, 0), stub(1, 1), stub(1, 2), stub(1, 3),
                                    stub(2, 1), stub(0, 1), stub(3, 3)};
  // A call as the compiler writes it for f(n - k), in either register form (movl into r0 or
  // r1), and a function returning a sum; "second" at the given step.
  const auto call = [](int a, int second) {
    const std::string ra = "r" + std::to_string(a), rb = "r" + std::to_string(a + 2);
    const std::string steps[] = {"MOV_IMM " + ra + ", 2",
                                 "LOAD_32_FRAME r6, " + rb + ", -8",
                                 "SUB " + ra + ", " + rb,
                                 "PUSH " + rb + ", r7",
                                 "XCHG " + rb + ", r0",
                                 "CALL f\nADD_IMM r7, 4\nJMP out\nf:",
                                 "ENTER 0",
                                 "ADD r3, r0",
                                 "LEAVE 0",
                                 "RET\nout:"};
    std::string code;
    for (int i = 0; i < 10; ++i) code += (i == second ? "second: " : "") + steps[i] + "\n";
    return code;
  };
  // a[i & 3] on 4-byte elements as the compiler writes it, pushed; "second" at the given step.
  const auto element = [](int second) {
    const char* const steps[] = {"MOV_IMM r0, 4",  "MOV_IMM r2, 3",     "LOAD_32_FRAME r6, r3, -8",
                                 "AND r2, r3",     "MUL r0, r3",        "MOV_SYM r1, data",
                                 "ADD r3, r1",     "LOAD_32_IND r1, r1", "PUSH r1, r7",
                                 "NOP"};
    std::string code;
    for (int i = 0; i < 10; ++i) code += std::string(i == second ? "second: " : "") + steps[i] + "\n";
    return code;
  };
  const std::string kElementCases[] = {element(4), element(5), element(6), element(7),
                                       element(8), element(9)};
  const std::string kCallCases[] = {call(0, 3), call(0, 4), call(0, 5), call(0, 6), call(0, 7),
                                    call(0, 8), call(1, 3), call(1, 4), call(1, 5)};
  const PairCase kCases[] = {
      {"LEA_FRAME r2, 4\nsecond: LOAD_32_IND r2, r3", 1},
      {"LEA_FRAME r6, r2, 4\nsecond: LOAD_32_IND r2, r3", 1},
      {"MOV_IMM r0, 7\nsecond: LOAD_32_FRAME r6, r2, -8\nSUB r0, r2", 1},
      {"MOV_IMM r1, 7\nLOAD_32_FRAME r6, r3, -8\nsecond: SUB r1, r3", 2},
      {"MOV_IMM r1, 7\nLOAD_32_FRAME r6, r3, -8\nSUB r1, r3\nsecond: JGE out\nout:", 3},
      {"LOAD_32_FRAME r6, r0, -4\nsecond: LOAD_32_FRAME r6, r2, -8\nADD r0, r2", 1},
      {"LOAD_32_FRAME r6, r2, -4\nLOAD_32_FRAME r6, r3, -8\nsecond: SHL r2, r3", 2},
      {"MOV_IMM r0, 1\nLOAD_32_FRAME r6, r2, -8\nsecond: AND r0, r2\nCMP_IMM r2, r2, 0", 2},
      {"MOV_IMM r0, 1\nLOAD_32_FRAME r6, r2, -8\nAND r0, r2\nsecond: CMP_IMM r2, r2, 0", 3},
      {"MOV_IMM r2, 7\nsecond: LOAD_32_FRAME r6, r3, -8\nAND r2, r3", 1},
      {"MOV_IMM r2, 7\nLOAD_32_FRAME r6, r3, -8\nsecond: AND r2, r3", 2},
      {"MOV_SYM r2, 77\nsecond: PUSH r2, r7", 1},
      {"LEA_FRAME r6, r1, -4\nsecond: PUSH r1, r7", 1},
      {"LEA_FRAME r2, 8\nsecond: STORE_32_IND r1, r2", 1},
      {"LEA_FRAME r2, 12\nsecond: POSTOP r2, r3, 5", 1},
      {"LEA_FRAME r6, r0, -4\nsecond: POSTOP r0, r0, 1\nJMP out\nout:", 1},
      {"LEA_FRAME r6, r0, -4\nPOSTOP r0, r0, 1\nsecond: JMP out\nout:", 2},
      {"LOAD_32_FRAME r6, r0, -4\nsecond: LEA_FRAME r6, r2, -8\nLOAD_32_IND r2, r2\nADD r0, r2\n"
       "LEA_FRAME r6, r1, -8\nSTORE_32_IND r2, r1", 1},
      {"LOAD_32_FRAME r6, r0, -4\nLEA_FRAME r6, r2, -8\nsecond: LOAD_32_IND r2, r2\nADD r0, r2\n"
       "LEA_FRAME r6, r1, -8\nSTORE_32_IND r2, r1", 2},
      {"LOAD_32_FRAME r6, r0, -4\nLEA_FRAME r6, r2, -8\nLOAD_32_IND r2, r2\nsecond: ADD r0, r2\n"
       "LEA_FRAME r6, r1, -8\nSTORE_32_IND r2, r1", 3},
      {"LOAD_32_FRAME r6, r0, -4\nLEA_FRAME r6, r2, -8\nLOAD_32_IND r2, r2\nADD r0, r2\n"
       "second: LEA_FRAME r6, r1, -8\nSTORE_32_IND r2, r1", 4},
      {"LOAD_32_FRAME r6, r0, -4\nLEA_FRAME r6, r2, -8\nLOAD_32_IND r2, r2\nADD r0, r2\n"
       "LEA_FRAME r6, r1, -8\nsecond: STORE_32_IND r2, r1\nJMP out\nout:", 5},
      {"LOAD_32_FRAME r6, r0, -4\nLEA_FRAME r6, r2, -8\nLOAD_32_IND r2, r2\nADD r0, r2\n"
       "LEA_FRAME r6, r1, -8\nSTORE_32_IND r2, r1\nsecond: JMP out\nout:", 6},
      {"MOV_IMM r2, 5\nLEA_FRAME r6, r1, -8\nLOAD_32_IND r1, r1\nsecond: XOR r2, r1\n"
       "LEA_FRAME r6, r0, -8\nSTORE_32_IND r1, r0", 3},
      {"MOV_IMM r2, 5\nLEA_FRAME r6, r1, -8\nLOAD_32_IND r1, r1\nXOR r2, r1\n"
       "second: LEA_FRAME r6, r0, -8\nSTORE_32_IND r1, r0", 4},
      {"MOV_IMM r2, 5\nLEA_FRAME r6, r1, -8\nLOAD_32_IND r1, r1\nXOR r2, r1\n"
       "LEA_FRAME r6, r0, -8\nsecond: STORE_32_IND r1, r0", 5},
      {"MOV_IMM r1, data\nSTORE_32_FRAME r1, r6, -8\nMOV_IMM r1, 3\nSTORE_32_FRAME r1, r6, -4\n"
       "MOV_IMM r0, 9\nsecond: LOAD_32_FRAME r6, r2, -8\nLOAD_32_FRAME r6, r3, -4\nADD r2, r3\n"
       "STORE_8_IND r0, r3", 5},
      {"MOV_IMM r1, data\nSTORE_32_FRAME r1, r6, -8\nMOV_IMM r1, 3\nSTORE_32_FRAME r1, r6, -4\n"
       "MOV_IMM r0, 9\nLOAD_32_FRAME r6, r2, -8\nsecond: LOAD_32_FRAME r6, r3, -4\nADD r2, r3\n"
       "STORE_8_IND r0, r3", 6},
      {"MOV_IMM r1, data\nSTORE_32_FRAME r1, r6, -8\nMOV_IMM r1, 3\nSTORE_32_FRAME r1, r6, -4\n"
       "MOV_IMM r0, 9\nLOAD_32_FRAME r6, r2, -8\nLOAD_32_FRAME r6, r3, -4\nsecond: ADD r2, r3\n"
       "STORE_8_IND r0, r3", 7},
      {"MOV_IMM r1, data\nSTORE_32_FRAME r1, r6, -8\nMOV_IMM r1, 3\nSTORE_32_FRAME r1, r6, -4\n"
       "MOV_IMM r0, 9\nLOAD_32_FRAME r6, r2, -8\nLOAD_32_FRAME r6, r3, -4\nADD r2, r3\n"
       "second: STORE_8_IND r0, r3\nLOAD_32_FRAME r6, r0, -4", 8},
      {"MOV_IMM r1, data\nSTORE_32_FRAME r1, r6, -8\nMOV_IMM r1, 3\nSTORE_32_FRAME r1, r6, -4\n"
       "MOV_IMM r0, 9\nLOAD_32_FRAME r6, r2, -8\nLOAD_32_FRAME r6, r3, -4\nADD r2, r3\n"
       "STORE_8_IND r0, r3\nsecond: LOAD_32_FRAME r6, r0, -4", 9},
      {"CALL f\nJMP out\nf:\nsecond: ENTER 8\nLEAVE 8\nRET\nout:", 1},
      {"CALL f\nJMP out\nf: ENTER 8\nLEAVE 8\nsecond: RET\nout:", 3},
      {"CALL f\nsecond: ADD_IMM r7, 4\nJMP out\nf: RET\nout:", 2},
      {kStubCases[0].c_str(), 1},
      {kStubCases[1].c_str(), 2},
      {kStubCases[2].c_str(), 3},
      {kStubCases[3].c_str(), 4},
      {kStubCases[4].c_str(), 2, true},
      {kStubCases[5].c_str(), 2, true},
      {kStubCases[6].c_str(), 3},
      {kCallCases[0].c_str(), 3},
      {kCallCases[1].c_str(), 4},
      {kCallCases[2].c_str(), 5},
      {kCallCases[3].c_str(), 6},
      {kCallCases[4].c_str(), 7},
      {kCallCases[5].c_str(), 8},
      {kCallCases[6].c_str(), 3},
      {kCallCases[7].c_str(), 4},
      {kCallCases[8].c_str(), 5},
      {kElementCases[0].c_str(), 4},
      {kElementCases[1].c_str(), 5},
      {kElementCases[2].c_str(), 6},
      {kElementCases[3].c_str(), 7},
      {kElementCases[4].c_str(), 8},
      {kElementCases[5].c_str(), 9},
  };
  SetTrapHandler(StubTrap);
  ScriptContext* context = machine_.context();
  for (const PairCase& c : kCases) {
    for (int padding : {kSliceInstructions - c.first, kSliceInstructions - c.first - 1}) {
      SCOPED_TRACE(std::string(c.code) + " after " + std::to_string(padding) + " NOPs");
      std::string code;
      for (int i = 0; i < padding; ++i) code += "NOP\n";
      machine_.Load(code + c.code + "\nTRAP 0");
      MachineState start = machine_.Read();
      for (int i = 0; i < 6; ++i) start.r[i] = 0x01010101u * (i + 1);
      start.r[6] = machine_.Value("data+16");
      start.r[7] = context->stackBase + kStackSize - 8;
      machine_.Write(start);
      if (std::strstr(c.code, "elsewhere:")) g_elsewhere = machine_.assembler().Label("elsewhere");
      for (int slice = 0; slice < 3; ++slice) {
        const ScriptContext before = *context;
        const MachineState before_state = machine_.Read();
        ReferenceExecProgram(context);
        const MachineState expected = machine_.Read();
        const int32_t expected_stop = g_stopScripts;
        *context = before;
        machine_.Write(before_state);
        g_stopScripts = 0;
        ExecProgram(context);
        const MachineState got = machine_.Read();
        EXPECT_EQ(g_stopScripts, expected_stop) << "slice " << slice;
        g_stopScripts = 0;
        EXPECT_EQ(0, std::memcmp(got.r, expected.r, sizeof got.r)) << "slice " << slice;
        EXPECT_EQ(0, std::memcmp(got.flags, expected.flags, sizeof got.flags));
        EXPECT_EQ(0, std::memcmp(got.data, expected.data, kDataSize));
        EXPECT_EQ(0, std::memcmp(got.stack, expected.stack, kStackSize));
        EXPECT_EQ(got.pc, expected.pc) << "slice " << slice;
        EXPECT_EQ(got.state, expected.state);
        if (slice == 0 && (c.trap_ends || padding == kSliceInstructions - c.first)) {
          EXPECT_EQ(got.pc, machine_.assembler().Label("second")) << "the slice ends between the two";
        }
      }
    }
  }
}

// A small function call through the calling convention: arguments pushed last first, the
// callee's frame, the result in r0 and the clean-up after the call.
TEST_F(InterpreterTest, FunctionCallsFollowTheCallingConvention) {
  machine_.Load(
      "JMP main\n"
      "sub:  ENTER 4; LOAD_32_FRAME r1, 8; LOAD_32_FRAME r2, 12; SUB r2, r1;"
      "      STORE_32_FRAME r1, -24; LOAD_32_FRAME r0, -24; LEAVE 4; RET\n"
      "main: ENTER 0; MOV_IMM r1, 11; MOV_IMM r6, 66; PUSH_IMM 3; PUSH_IMM 10; CALL sub;"
      "      ADD_IMM r7, 8; MOV r0, r3; LEAVE 0");
  ExecProgram(machine_.context());
  const ScriptContext* c = machine_.context();
  EXPECT_EQ(c->state, SCRIPT_STATE_ENDED);
  EXPECT_EQ(c->r[0], 7u);
  EXPECT_EQ(c->r[3], 7u);
  EXPECT_EQ(c->r[1], 11u) << "r1 survives the call";
  EXPECT_EQ(c->r[6], 66u) << "r6 survives the call";
  EXPECT_EQ(c->r[7], c->stackBase + kStackSize - 24);
}

}  // namespace

// The interpreter against the plain reference interpreter, over programs built from a
// string of bytes. The bytes pick groups of instructions; every group keeps its memory
// accesses inside a data window or the stack (an address register or r6 is set right
// before it is used, the stack instructions are checked by the machine itself), so that
// any program is safe to run. Jumps and calls land on group starts (or on the function
// that a group places right behind its call, ending in leave and ret, or on a builtin's
// stub placed there, trap and ret). Traps go to a handler that changes the context
// (registers, pc, the return address on the stack), ends the slice, ends the program or
// sets the stop flag, depending on the number; a group may also store into the stop flag
// directly. Both interpreters run the program from the same memory, slice by slice; after
// every slice the context, the stop flag, the window and the stack, the traps seen and the
// runtime errors shown must be the same.
#include "tests/script/vm/interpreter_differential.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "script/vm/interpreter.h"
#include "script/vm/opcodes.h"
#include "tests/script/vm/reference_interpreter.h"

namespace {

constexpr uint32_t kImageSize = 4096;
constexpr uint32_t kStackSize = 512;
constexpr uint32_t kWindowSize = 256;
constexpr int kMaxSlices = 300;

// Image (with its count word), stack and data window in one fixed block, so that the
// addresses in a program are the same in both runs.
struct Arena {
  uint8_t image[kImageSize + 4];
  uint8_t stack[kStackSize];
  uint8_t window[kWindowSize];
};
alignas(16) Arena g_arena;
Arena g_start;

std::string g_log;  // traps and runtime errors of the current run

uint32_t Address(const void* p) { return ScriptAddress(p); }
uint32_t WindowAddress(uint32_t offset) { return Address(g_arena.window) + offset % (kWindowSize - 4); }
uint32_t StackAddress(uint32_t offset) { return Address(g_arena.stack) + offset % (kStackSize - 4); }

int Trap(uint32_t number, ScriptContext* context) {
  char line[64];
  std::snprintf(line, sizeof line, "trap %u r0=%u r7=%u\n", number, context->r[0], context->r[7]);
  g_log += line;
  context->r[0] = number * 2654435761u ^ context->r[1];
  switch (number % 8) {
    case 0: return 1;  // ends the slice
    case 1: context->state = SCRIPT_STATE_EXIT; return 0;
    case 2: g_stopScripts = 1; return 0;
    case 3: context->r[2] += 4; return 0;
    case 4:  // a new return address on the stack: the program's start, or its end
      if (context->r[7] - context->stackBase <= context->stackSize - 4) {
        const uint32_t address = number & 8 ? kEndOfProgramAddress : context->imageBase;
        std::memcpy(ScriptPointer(context->r[7]), &address, sizeof address);
      }
      return 0;
    case 5: context->pc = context->imageBase; return 0;  // on at the program's start
    default: return 0;
  }
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t Word() {
    // Small numbers, edges and any word.
    static const uint32_t kEdges[] = {0, 1, 2, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 31, 32,
                                      0x3F800000u, 0x7FC00000u, 0xBF800000u, 0x4F000000u};
    const uint8_t kind = Byte();
    if (kind < 96) return kind;
    if (kind < 160) return kEdges[kind % (sizeof kEdges / sizeof kEdges[0])];
    return Byte() | Byte() << 8 | Byte() << 16 | static_cast<uint32_t>(Byte()) << 24;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Builds the program into the image: a list of groups, then a jump fix-up pass.
class Builder {
 public:
  explicit Builder(Input& in) : in_(in) {}

  void Build() {
    while (!in_.empty() && code_.size() < kImageSize - 64 && starts_.size() < 400) Group();
    starts_.push_back(static_cast<uint32_t>(code_.size()));
    // The end: a return to the end-of-program address.
    Op(OP_PUSH_IMM);
    Word(kEndOfProgramAddress);
    Op(OP_RET);
    const uint32_t base = Address(g_arena.image);
    for (const Fixup& f : fixups_) {
      const uint32_t target = base + starts_[f.group % starts_.size()];
      std::memcpy(&code_[f.at], &target, 4);
    }
    std::memcpy(g_arena.image, code_.data(), code_.size());
  }

 private:
  struct Fixup {
    uint32_t at;
    uint32_t group;
  };

  void Op(uint8_t op) { code_.push_back(op); }
  // Room for a code address that PointHere fills in once the code it names is written.
  size_t AddressSlot() {
    const size_t slot = code_.size();
    Word(0);
    return slot;
  }
  void PointHere(size_t slot) {
    const uint32_t here = Address(g_arena.image) + static_cast<uint32_t>(code_.size());
    std::memcpy(&code_[slot], &here, 4);
  }
  void Word(uint32_t w) {
    for (int i = 0; i < 4; ++i) code_.push_back(static_cast<uint8_t>(w >> (8 * i)));
  }
  // A register byte. Nibbles above 7 name the same registers as their low three bits.
  void Regs(uint32_t s, uint32_t d) {
    const uint8_t noise = in_.Byte() & 0x88;
    code_.push_back(static_cast<uint8_t>((s << 4 | d) | noise));
  }
  // A register byte as the compiler writes it, with no high bits in the nibbles.
  void ExactRegs(uint32_t s, uint32_t d) { code_.push_back(static_cast<uint8_t>(s << 4 | d)); }
  uint32_t Any() { return in_.Byte() & 7; }
  uint32_t Writable() { return in_.Byte() % 7; }  // never r7
  uint32_t Temp() { return in_.Byte() % 6; }      // r0..r5
  void Target() {
    fixups_.push_back({static_cast<uint32_t>(code_.size()), in_.Byte()});
    Word(0);
  }
  // Sets r6 to the middle of the window or of the stack.
  void Frame() {
    Op(OP_MOV_IMM);
    Regs(0, 6);
    Word(in_.Byte() & 1 ? WindowAddress(kWindowSize / 2) : StackAddress(kStackSize / 2));
  }
  uint32_t Displacement() { return static_cast<uint32_t>(static_cast<int32_t>(in_.Byte() % 200) - 100); }
  // Points the frame register so that the local at displacement x is the stop flag (one
  // time in eight: a write there must end the slice), or sets the frame; true for the flag.
  bool FrameOrStopFlag(uint32_t x) {
    const bool stop_flag = in_.Byte() % 8 == 0;
    if (stop_flag) {
      Op(OP_MOV_IMM);
      Regs(0, kFrameRegister);
      Word(Address(const_cast<int32_t*>(&g_stopScripts)) - x);
    } else {
      Frame();
    }
    return stop_flag;
  }
  uint32_t Place() { return in_.Byte() & 1 ? WindowAddress(in_.Byte()) : StackAddress(in_.Word()); }

  void Group() {
    starts_.push_back(static_cast<uint32_t>(code_.size()));
    static const uint8_t kRegOps[] = {
        OP_XCHG, OP_MOV, OP_CMP, OP_SET, OP_ADD, OP_SUB, OP_MUL, OP_DIV, OP_MOD, OP_SHL,
        OP_SHR, OP_SAR, OP_NEG, OP_NOT, OP_AND, OP_OR, OP_XOR, OP_FTOI, OP_ITOF, OP_FADD,
        OP_FSUB, OP_FMUL, OP_FDIV, OP_FMOD, OP_FNEG};
    static const uint8_t kImmOps[] = {OP_MOV_IMM, OP_MOV_SYM, OP_ADD_IMM, OP_SUB_IMM, OP_CMP_IMM};
    static const uint8_t kAbsOps[] = {OP_LOAD_U8_ABS,  OP_LOAD_S8_ABS,  OP_LOAD_U16_ABS,
                                      OP_LOAD_S16_ABS, OP_LOAD_32_ABS,  OP_STORE_8_ABS,
                                      OP_STORE_16_ABS, OP_STORE_32_ABS};
    static const uint8_t kZeroOps[] = {OP_ZERO_8_ABS,   OP_ZERO_16_ABS,   OP_ZERO_32_ABS,
                                       OP_ZERO_8_FRAME, OP_ZERO_16_FRAME, OP_ZERO_32_FRAME};
    static const uint8_t kFrameOps[] = {
        OP_LEA_FRAME,      OP_LOAD_U8_FRAME,  OP_LOAD_S8_FRAME, OP_LOAD_U16_FRAME,
        OP_LOAD_S16_FRAME, OP_LOAD_32_FRAME,  OP_STORE_8_FRAME, OP_STORE_16_FRAME,
        OP_STORE_32_FRAME};
    const uint8_t kind = in_.Byte() % 24;
    switch (kind) {
      case 0:
      case 1: {  // register to register
        const uint8_t op = kRegOps[in_.Byte() % sizeof kRegOps];
        Op(op);
        if (op == OP_XCHG) Regs(Writable(), Writable());
        else Regs(Any(), Writable());
        break;
      }
      case 2: {  // immediates
        const uint8_t op = kImmOps[in_.Byte() % sizeof kImmOps];
        Op(op);
        Regs(Any(), Writable());
        Word(in_.Word());
        break;
      }
      case 3: {  // absolute addresses
        const uint8_t op = kAbsOps[in_.Byte() % sizeof kAbsOps];
        Op(op);
        Regs(Any(), Writable());
        Word(Place());
        break;
      }
      case 4: {  // zero tests
        const uint8_t op = kZeroOps[in_.Byte() % sizeof kZeroOps];
        if (op >= OP_ZERO_8_FRAME) Frame();
        Op(op);
        Word(op >= OP_ZERO_8_FRAME ? Displacement() : Place());
        break;
      }
      case 5: {  // frame forms, one to three of them
        Frame();
        for (int n = 1 + in_.Byte() % 3; n > 0; --n) {
          const uint8_t op = kFrameOps[in_.Byte() % sizeof kFrameOps];
          Op(op);
          // The frame nibble (ignored) is often r6, as the compiler writes it.
          const bool compiler_form = in_.Byte() & 1;
          if (op >= OP_STORE_8_FRAME) Regs(Any(), compiler_form ? 6 : Temp());
          else Regs(compiler_form ? 6 : Any(), Temp());
          Word(Displacement());
        }
        break;
      }
      case 6:
      case 7: {  // through an address register, set by a mov or by lea from the frame
        const uint32_t a = Temp();
        // The lea's local is sometimes the stop flag: a write must end the slice.
        bool stop_flag = false;
        if (in_.Byte() & 1) {
          Op(OP_MOV_IMM);
          Regs(0, a);
          Word(Place());
        } else {
          const uint32_t x = Displacement();
          stop_flag = FrameOrStopFlag(x);
          Op(OP_LEA_FRAME);
          if (in_.Byte() & 1) ExactRegs(kFrameRegister, a);
          else Regs(0, a);
          Word(x);
        }
        static const uint8_t kIndirectOps[] = {
            OP_LOAD_U8_IND,  OP_LOAD_S8_IND,  OP_LOAD_U16_IND,  OP_LOAD_S16_IND,
            OP_LOAD_32_IND,  OP_STORE_8_IND,  OP_STORE_16_IND,  OP_STORE_32_IND,
            OP_PREOP,        OP_POSTOP,       OP_PREINC_8,      OP_POSTINC_8,
            OP_PREDEC_8,     OP_POSTDEC_8,    OP_PREINC_16,     OP_POSTINC_16,
            OP_PREDEC_16,    OP_POSTDEC_16};
        const uint8_t op = kIndirectOps[in_.Byte() % sizeof kIndirectOps];
        Op(op);
        if (op >= OP_STORE_8_IND && op <= OP_STORE_32_IND) Regs(Any(), a);
        else if (in_.Byte() & 1) ExactRegs(a, a);  // as the compiler writes k++
        else Regs(a, Writable());
        if (op == OP_PREOP || op == OP_POSTOP) Word(in_.Word());
        if (stop_flag) Frame();
        break;
      }
      case 8: {  // the stack
        const uint8_t which = in_.Byte() % 3;
        if (which == 0) { Op(OP_PUSH); Regs(Any(), in_.Byte() & 7); }
        else if (which == 1) { Op(OP_PUSH_IMM); Word(in_.Word()); }
        else { Op(OP_POP); Regs(0, Writable()); }
        break;
      }
      case 9:  // frames
        Op(in_.Byte() & 1 ? OP_ENTER : OP_LEAVE);
        Word(in_.Byte() % 64 * 4);
        break;
      case 10:
      case 11:  // jumps
        Op(static_cast<uint8_t>(OP_JMP + in_.Byte() % (OP_JBE - OP_JMP + 1)));
        Target();
        break;
      case 12: {  // calls, and returns through a pushed address
        const uint8_t which = in_.Byte() % 3;
        if (which == 0) {
          Op(OP_CALL);
          Target();
        } else if (which == 1) {
          const uint32_t a = Temp();
          Op(OP_MOV_IMM);
          Regs(0, a);
          if (in_.Byte() % 8 == 0) Word(0);
          else Target();
          Op(OP_CALL_REG);
          Regs(a, 0);
        } else {
          Op(OP_PUSH_IMM);
          if (in_.Byte() % 8 == 0) Word(kEndOfProgramAddress);
          else Target();
          Op(OP_RET);
        }
        break;
      }
      case 13:  // traps
        Op(OP_TRAP);
        code_.push_back(in_.Byte());
        code_.push_back(in_.Byte() & 1);
        break;
      case 14: {  // the stop flag, written by the program
        const uint32_t a = Temp();
        Op(OP_MOV_IMM);
        Regs(0, a);
        Word(in_.Byte() & 1);
        Op(OP_STORE_32_ABS);
        Regs(a, 0);
        Word(Address(const_cast<int32_t*>(&g_stopScripts)));
        break;
      }
      case 15: {  // a call of a function placed right behind the call, jumped over
        Op(OP_CALL);
        const size_t call_target = AddressSlot();
        if (in_.Byte() & 1) {  // the argument clean-up
          Op(OP_ADD_IMM);
          Regs(in_.Byte() & 15, 7);
          Word(in_.Byte() % 3 * 4);
        }
        Op(OP_JMP);
        const size_t jump_target = AddressSlot();
        PointHere(call_target);
        const uint32_t locals = in_.Byte() % 16 * 4;
        Op(OP_ENTER);
        Word(locals);
        for (int n = in_.Byte() % 4; n > 0; --n) {
          static const uint8_t kBodyOps[] = {OP_ADD, OP_SUB, OP_MOV, OP_XOR, OP_CMP};
          Op(kBodyOps[in_.Byte() % sizeof kBodyOps]);
          Regs(Any(), Writable());
        }
        Op(OP_LEAVE);
        Word(locals);
        Op(OP_RET);
        PointHere(jump_target);
        break;
      }
      case 16: {  // "local op constant" or "local op local", as the compiler writes them
        Frame();
        const uint32_t a = in_.Byte() % 4;
        const uint32_t paired = a == 2 && in_.Byte() & 1 ? 3 : a + 2;
        const uint32_t local = in_.Byte() & 1 ? paired : Temp();
        if (in_.Byte() & 1) {
          Op(OP_MOV_IMM);
          ExactRegs(a, a);
          Word(in_.Word());
        } else {
          Op(OP_LOAD_32_FRAME);
          ExactRegs(kFrameRegister, a);
          Word(Displacement());
        }
        Op(OP_LOAD_32_FRAME);
        ExactRegs(kFrameRegister, local);
        Word(Displacement());
        static const uint8_t kOps[] = {OP_SUB, OP_ADD, OP_AND, OP_SHL, OP_XOR, OP_CMP};
        Op(kOps[in_.Byte() % sizeof kOps]);
        ExactRegs(a, local);
        if (in_.Byte() & 1) {  // the result compared with a constant, as a condition tests it
          Op(OP_CMP_IMM);
          if (in_.Byte() & 1) ExactRegs(local, local);
          else Regs(Any(), local);
          Word(in_.Word());
        }
        if (in_.Byte() & 1) {  // a jump on the flags, jge as a loop's test writes it
          Op(in_.Byte() & 1 ? static_cast<uint8_t>(OP_JGE)
                             : static_cast<uint8_t>(OP_JE + in_.Byte() % (OP_JBE - OP_JE + 1)));
          Target();
        }
        break;
      }
      case 17: {  // an argument pushed: a constant, or the address of a local
        const uint32_t a = in_.Byte() % 4;
        if (in_.Byte() & 1) {
          Op(in_.Byte() & 1 ? OP_MOV_IMM : OP_MOV_SYM);
          ExactRegs(a, a);
          Word(in_.Word());
        } else {
          Frame();
          Op(OP_LEA_FRAME);
          ExactRegs(kFrameRegister, a);
          Word(Displacement());
        }
        Op(OP_PUSH);
        if (in_.Byte() & 1) ExactRegs(a, kStackRegister);
        else Regs(Any(), Any());
        break;
      }
      case 18: {  // x op= y, as the compiler writes it, or with one step in another form
        const bool second_form = in_.Byte() & 1;  // (A, B, C) = (r0, r2, r1) or (r2, r1, r0)
        const uint32_t a = second_form ? 2 : 0, c = second_form ? 0 : 1;
        const uint32_t odd = in_.Byte() % 10;  // the step in another form; 7 and up: none
        // 6: the same steps through another register than B.
        const uint32_t b = odd == 6 ? (a + 1 + in_.Byte() % 5) % 6 : second_form ? 1 : 2;
        const uint32_t x = Displacement();
        const bool stop_flag = FrameOrStopFlag(x);  // then the store must end the slice
        if (!stop_flag && in_.Byte() & 1) {  // y: a local, or a constant
          Op(OP_LOAD_32_FRAME);
          if (odd == 0) Regs(Any(), a);
          else ExactRegs(kFrameRegister, a);
          Word(Displacement());
        } else {
          Op(OP_MOV_IMM);
          ExactRegs(a, a);
          Word(in_.Word());
        }
        Op(OP_LEA_FRAME);
        if (odd == 1) Regs(Any(), b);
        else ExactRegs(kFrameRegister, b);
        Word(x);
        Op(OP_LOAD_32_IND);
        if (odd == 2) Regs(b, Temp());
        else ExactRegs(b, b);
        static const uint8_t kOps[] = {OP_ADD, OP_XOR, OP_SUB, OP_OR, OP_AND};
        if (odd == 3) {
          Op(kOps[in_.Byte() % sizeof kOps]);
          if (in_.Byte() & 1) ExactRegs(a, b);
          else Regs(Any(), Temp());
        } else {
          Op(in_.Byte() & 1 ? OP_ADD : OP_XOR);
          ExactRegs(a, b);
        }
        Op(OP_LEA_FRAME);
        if (odd == 4) Regs(Any(), c);
        else ExactRegs(kFrameRegister, c);
        Word(stop_flag || in_.Byte() & 1 ? x : Displacement());
        Op(OP_STORE_32_IND);
        if (odd == 5) Regs(Any(), c);
        else ExactRegs(b, c);
        if (stop_flag) Frame();
        break;
      }
      case 19: {  // p[i] = v on bytes, as the compiler writes it, or with one step in another form
        Frame();
        // p is sometimes the stop flag (with i below 4): the store must end the slice.
        const bool stop_flag = in_.Byte() % 8 == 0;
        const uint32_t base = Displacement(), index = base + 4;
        Op(OP_MOV_IMM);
        ExactRegs(1, 1);
        Word(stop_flag ? Address(const_cast<int32_t*>(&g_stopScripts)) : WindowAddress(in_.Byte() % 128));
        Op(OP_STORE_32_FRAME);
        ExactRegs(1, kFrameRegister);
        Word(base);
        const uint32_t i = in_.Byte() % (stop_flag ? 4 : 64);
        Op(OP_MOV_IMM);
        ExactRegs(1, 1);
        Word(i);
        Op(OP_STORE_32_FRAME);
        ExactRegs(1, kFrameRegister);
        Word(index);
        Op(OP_MOV_IMM);  // i in r3 already, for the case that loads it elsewhere
        ExactRegs(3, 3);
        Word(i);
        const uint32_t odd = in_.Byte() % 9;  // the step in another form; 6 and up: none
        if (in_.Byte() & 1) {  // v: a constant, or a local
          Op(OP_MOV_IMM);
          ExactRegs(0, 0);
          Word(in_.Word());
        } else {
          Op(OP_LOAD_32_FRAME);
          ExactRegs(kFrameRegister, 0);
          Word(Displacement());
        }
        Op(OP_LOAD_32_FRAME);
        if (odd == 0) Regs(Any(), 2);
        else ExactRegs(kFrameRegister, 2);
        Word(base);
        static const uint8_t kOther[] = {0, 1, 4, 5};
        Op(OP_LOAD_32_FRAME);
        if (odd == 1) Regs(Any(), 3);
        else if (odd == 5) ExactRegs(kFrameRegister, kOther[in_.Byte() % sizeof kOther]);
        else ExactRegs(kFrameRegister, 3);
        Word(index);
        Op(OP_ADD);
        if (odd == 2) Regs(2, 3);
        else ExactRegs(2, 3);
        if (odd == 3) {  // another access through r3
          if (in_.Byte() & 1 || stop_flag) {
            Op(OP_LOAD_U8_IND);
            ExactRegs(3, 0);
          } else {
            Op(OP_STORE_16_IND);
            ExactRegs(0, 3);
          }
        } else {
          Op(OP_STORE_8_IND);
          if (odd == 4) Regs(Any(), 3);
          else ExactRegs(0, 3);
        }
        if (in_.Byte() & 1) {  // the next local loaded, as in a loop's step
          Op(OP_LOAD_32_FRAME);
          if (in_.Byte() & 1) ExactRegs(kFrameRegister, 0);
          else Regs(Any(), Temp());
          Word(Displacement());
        }
        break;
      }
      case 20: {  // a call of a builtin's stub (trap N; ret) placed behind the call, jumped over
        Op(OP_CALL);
        const size_t call_target = AddressSlot();
        switch (in_.Byte() % 4) {
          case 0:  // the argument clean-up as the compiler writes it
            Op(OP_ADD_IMM);
            ExactRegs(kStackRegister, kStackRegister);
            Word(in_.Byte() % 3 * 4);
            break;
          case 1:  // the same on r7 in another register byte, or on another register
            Op(OP_ADD_IMM);
            Regs(Any(), in_.Byte() & 1 ? kStackRegister : Writable());
            Word(in_.Byte() % 3 * 4);
            break;
          case 2:  // something else
            if (in_.Byte() & 1) {
              Op(OP_SUB_IMM);
              ExactRegs(kStackRegister, kStackRegister);
              Word(in_.Byte() % 2 * 4);
            } else {
              Op(OP_MOV_IMM);
              ExactRegs(kStackRegister, Temp());
              Word(in_.Word());
            }
            break;
          default:  // nothing
            break;
        }
        Op(OP_JMP);
        const size_t jump_target = AddressSlot();
        PointHere(call_target);
        Op(OP_TRAP);
        code_.push_back(in_.Byte());
        code_.push_back(in_.Byte() & 1);
        if (in_.Byte() % 4 == 0) {  // no stub: something before the ret
          Op(OP_MOV);
          Regs(Any(), Writable());
        }
        Op(OP_RET);
        PointHere(jump_target);
        break;
      }
      case 21: {  // f(n - k) as the compiler writes it (movl $k, rA; movl n(r6), rB; sub rA, rB;
                  // push rB, r7; xchg rB, r0; call f; add r7, r7, 4), or with one step in
                  // another form; f returns a sum in r0 (add rX, r0; leave; ret), or is a stub
        Frame();
        const uint32_t a = in_.Byte() % 2;
        const uint32_t b = a + 2;
        Op(OP_MOV_IMM);
        ExactRegs(a, a);
        Word(in_.Word());
        Op(OP_LOAD_32_FRAME);
        ExactRegs(kFrameRegister, b);
        Word(Displacement());
        Op(OP_SUB);
        if (in_.Byte() % 4) ExactRegs(a, b);
        else Regs(Any(), Any());
        const uint32_t pushed = in_.Byte() % 4 ? b : Temp();
        Op(OP_PUSH);
        if (in_.Byte() % 4) ExactRegs(pushed, kStackRegister);
        else Regs(pushed, Any());
        if (in_.Byte() % 4) {
          Op(OP_XCHG);
          if (in_.Byte() % 4) ExactRegs(pushed, 0);
          else Regs(Any(), Any());
        }
        const uint32_t callee = in_.Byte() % 4;  // a function, a stub, or no call
        if (callee == 3) break;
        Op(OP_CALL);
        const size_t call_target = AddressSlot();
        Op(OP_ADD_IMM);
        ExactRegs(kStackRegister, kStackRegister);
        Word(4);
        Op(OP_JMP);
        const size_t jump_target = AddressSlot();
        PointHere(call_target);
        if (callee == 2) {
          Op(OP_TRAP);
          code_.push_back(in_.Byte());
          code_.push_back(in_.Byte() & 1);
          Op(OP_RET);
        } else {
          const uint32_t locals = in_.Byte() % 4 * 4;
          Op(OP_ENTER);
          Word(locals);
          Op(OP_ADD);
          if (in_.Byte() % 4) ExactRegs(1 + in_.Byte() % 3, 0);
          else Regs(Any(), Writable());
          if (in_.Byte() % 4 == 0) Op(OP_NOP);
          Op(OP_LEAVE);
          Word(locals);
          Op(OP_RET);
        }
        PointHere(jump_target);
        break;
      }
      case 22: {  // a[i & m] on 4-byte elements as the compiler writes it (movl $4, r0; movl $m, r2;
                  // movl i(r6), r3; and r2, r3; mul r0, r3; movsym a, r1; add r3, r1;
                  // movl (r1), r1; push r1, r7), or with one step in another form
        Frame();
        Op(OP_MOV_IMM);  // r1 inside the window, for the forms that add to it as it stands
        Regs(0, 1);
        Word(WindowAddress(in_.Byte() % 64));
        Op(OP_MOV_IMM);
        ExactRegs(0, 0);
        Word(in_.Byte() & 1 ? 4 : in_.Byte() % 8);
        Op(OP_MOV_IMM);
        ExactRegs(2, 2);
        Word(in_.Byte() % 8);
        Op(OP_LOAD_32_FRAME);
        ExactRegs(kFrameRegister, 3);
        Word(Displacement());
        // Every form keeps the element inside the window: the compiler's register byte, the
        // same registers with high nibble bits, or other registers whose values are small or
        // not used for the address.
        const auto step = [this](uint8_t op, uint32_t s, uint32_t d, uint32_t other_s, uint32_t other_d) {
          Op(op);
          switch (in_.Byte() % 4) {
            case 0: Regs(s, d); break;
            case 1: ExactRegs(other_s, other_d); break;
            default: ExactRegs(s, d); break;
          }
        };
        step(OP_AND, 2, 3, 0, 3);
        step(OP_MUL, 0, 3, 2, 3);
        step(OP_MOV_SYM, 1, 1, 1, 2);
        Word(WindowAddress(in_.Byte() % 128));
        step(OP_ADD, 3, 1, 0, 1);
        step(OP_LOAD_32_IND, 1, 1, 1, Temp());
        if (in_.Byte() % 4) {
          Op(OP_PUSH);
          if (in_.Byte() % 4) ExactRegs(1, kStackRegister);
          else Regs(Any(), Any());
        }
        break;
      }
      default:  // nothing, or a byte that is no opcode (rarely)
        Op(in_.Byte() % 16 == 0 ? static_cast<uint8_t>(OPCODE_COUNT + in_.Byte() % (256 - OPCODE_COUNT))
                                : static_cast<uint8_t>(OP_NOP));
        break;
    }
  }

  Input& in_;
  std::vector<uint8_t> code_;
  std::vector<uint32_t> starts_;
  std::vector<Fixup> fixups_;
};

// What a run leaves after each slice.
struct Trace {
  std::vector<uint8_t> bytes;
  std::string log;
};

Trace Run(int (*exec)(ScriptContext*), const ScriptContext& start) {
  g_arena = g_start;
  ScriptContext context = start;
  g_stopScripts = 0;
  g_log.clear();
  Trace trace;
  for (int slice = 0; slice < kMaxSlices && context.state == SCRIPT_STATE_RUNNING; ++slice) {
    exec(&context);
    const uint8_t* c = reinterpret_cast<const uint8_t*>(&context);
    trace.bytes.insert(trace.bytes.end(), c, c + sizeof context);
    trace.bytes.push_back(static_cast<uint8_t>(g_stopScripts));
    trace.bytes.insert(trace.bytes.end(), g_arena.stack, g_arena.stack + kStackSize);
    trace.bytes.insert(trace.bytes.end(), g_arena.window, g_arena.window + kWindowSize);
    g_stopScripts = 0;
  }
  trace.log = g_log;
  return trace;
}

}  // namespace

namespace vmtest {

void RecordInterpreterMessage(const char* text) { g_log += std::string("error ") + text + "\n"; }

std::string CompareInterpreters(const uint8_t* data, size_t size) {
  Input in(data, size);
  std::memset(&g_arena, 0, sizeof g_arena);
  ScriptContext start{};
  start.imageBase = Address(g_arena.image);
  start.imageSize = kImageSize;
  start.refCount = start.imageBase + kImageSize;
  start.stackBase = Address(g_arena.stack);
  start.stackSize = kStackSize;
  start.pc = start.imageBase;
  for (int i = 0; i < 6; ++i) start.r[i] = in.Word();
  start.r[6] = WindowAddress(kWindowSize / 2);
  start.r[7] = start.stackBase + kStackSize;
  const uint8_t flags = in.Byte();
  start.flagZ = flags & 1;
  start.flagL = flags >> 1 & 1;
  start.flagB = flags >> 2 & 1;
  uint32_t fill = in.Word() | 1;
  for (uint32_t i = 0; i < kWindowSize; ++i) {
    fill ^= fill << 13;
    fill ^= fill >> 17;
    fill ^= fill << 5;
    g_arena.window[i] = static_cast<uint8_t>(fill >> 24);
  }
  Builder(in).Build();
  g_start = g_arena;

  SetTrapHandler(Trap);
  const Trace expected = Run(ReferenceExecProgram, start);
  const Trace actual = Run(ExecProgram, start);
  if (expected.log != actual.log)
    return "reference log:\n" + expected.log + "interpreter log:\n" + actual.log;
  if (expected.bytes != actual.bytes) {
    const size_t n = std::min(expected.bytes.size(), actual.bytes.size());
    size_t at = 0;
    while (at < n && expected.bytes[at] == actual.bytes[at]) ++at;
    const size_t record = sizeof(ScriptContext) + 1 + kStackSize + kWindowSize;
    char text[128];
    std::snprintf(text, sizeof text, "slices %zu vs %zu; first difference in slice %zu at byte %zu",
                  expected.bytes.size() / record, actual.bytes.size() / record, at / record,
                  at % record);
    return text;
  }
  return {};
}

}  // namespace vmtest

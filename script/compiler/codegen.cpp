// The code generator's output: instructions written straight into the program image (or
// only counted, in the measuring pass), labels with their chains of uses, the register
// allocator, function entries and exits, builtin stubs and the data area at the image's end.
#include <cstring>
#include <vector>

#include "script/compiler/compiler_internal.h"
#include "script/vm/opcodes.h"

namespace compiler {

// Turns the parser's requests into bytecode, with code growing up from the image's start and data
// growing down from its end. Without an image the same calls only advance the two counters, so
// both passes must make the same requests for the sizes to agree; writes are guarded by
// Emitting(). Forward references are threaded through the unfilled operands and patched when the
// label gets its address. Expressions work on a current and a second register, and a function runs
// from EmitEnter to EmitEpilogue, which fills in the frame size left open at the start.
uint32_t g_codeLength;
uint32_t g_dataSize;
uint8_t* g_image;
uint32_t g_capacity;
bool g_reachable;
int32_t g_returnLabel;
int g_resultRegister;

namespace {

// A label: its address once defined; before that the image offset of the operand of its
// last use, whose operand holds the offset of the use before it (0 ends the chain).
struct Label {
  uint32_t value;
  bool defined;
  bool bound;     // an undefined function bound to an export at the end of the unit
  int32_t owner;  // the function a goto label belongs to
};
std::vector<Label> g_labels;

uint32_t g_enterOperand;  // image offset of the operand of the current function's enter

// The register allocator: six slots over r0 to r5.
constexpr int kSlots = 6;
// Entry of g_saved for a value that went to the script's stack because no slot was free.
constexpr int kSpill = -1;
// Maps slots to registers and stays a permutation of 0 to 5, since entries are only swapped after
// a reset. g_current and g_second are slot indexes, not register numbers.
int g_slotRegister[kSlots];
bool g_slotBusy[kSlots];
int g_current;
int g_second;
std::vector<int> g_saved;

// Code and data share one space, so their sum is tested, in 64 bits to keep it from wrapping. The
// first limit also holds while measuring.
void CheckRoom(uint32_t bytes) {
  if (static_cast<uint64_t>(g_codeLength) + g_dataSize + bytes > kMaxImageSize)
    CompileError(ERR_PROGRAM_AREA);
  if (Emitting() && static_cast<uint64_t>(g_codeLength) + g_dataSize + bytes > g_capacity)
    CompileError(ERR_PROGRAM_AREA);
}

void WriteDword(uint32_t offset, uint32_t value) {
  // Comparing the space left, rather than offset + 4, keeps a huge offset from wrapping past the
  // test.
  if (offset > g_capacity || g_capacity - offset < 4) CompileError(ERR_INTERNAL);
  std::memcpy(g_image + offset, &value, 4);
}

uint32_t ReadDword(uint32_t offset) {
  if (offset > g_capacity || g_capacity - offset < 4) CompileError(ERR_INTERNAL);
  uint32_t value;
  std::memcpy(&value, g_image + offset, 4);
  return value;
}

Label& LabelAt(int32_t n) {
  if (n <= 0 || static_cast<size_t>(n) >= g_labels.size()) CompileError(ERR_INTERNAL);
  return g_labels[static_cast<size_t>(n)];
}

// Writes address into every use of the chain that starts at head.
void PatchChain(uint32_t head, uint32_t address) {
  while (head != 0) {
    // The link must be read before the address overwrites it. With uses at 40 and then 100, head
    // is 100, the word at 100 holds 40, and the word at 40 holds 0.
    const uint32_t next = ReadDword(head);
    WriteDword(head, address);
    head = next;
  }
}

}  // namespace

// ------------------------------------------------------------------ output

void InitCodegen() {
  g_codeLength = 0;
  g_dataSize = 0;
  g_reachable = false;
  g_returnLabel = 0;
  g_resultRegister = 0;
  g_enterOperand = 0;
  g_labels.assign(1, Label{});  // label 0 is never taken
}

void FreeCodegen() {
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<Label>().swap(g_labels);
  std::vector<int>().swap(g_saved);
}

uint32_t ImageAddress(uint32_t offset) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g_image)) + offset;
}

void EmitByte(uint32_t b) {
  CheckRoom(1);
  if (Emitting()) g_image[g_codeLength] = static_cast<uint8_t>(b);
  g_codeLength += 1;
}

void EmitWord(uint32_t w) {
  EmitByte(w & 0xFF);
  EmitByte((w >> 8) & 0xFF);
}

void EmitDword(uint32_t d) {
  CheckRoom(4);
  if (Emitting()) std::memcpy(g_image + g_codeLength, &d, 4);
  g_codeLength += 4;
}

void EmitRegOp(int op, int source, int dest) {
  EmitByte(static_cast<uint32_t>(op));
  EmitByte(RegisterByte(source, dest));
}

void EmitRegImmOp(int op, int source, int dest, uint32_t imm) {
  EmitRegOp(op, source, dest);
  EmitDword(imm);
}

uint32_t ReserveData(uint32_t bytes) {
  if (static_cast<uint64_t>(g_dataSize) + bytes > kMaxObjectSize) CompileError(ERR_DECLARATION);
  CheckRoom(bytes);
  g_dataSize += bytes;
  // The new block lies just below the earlier data: with a capacity of 1000, 12 bytes go to 988
  // and the next 8 to 980. No alignment is added. The offset may be written through only while
  // emitting.
  return g_capacity - g_dataSize;
}

void CheckCapacity() {
  if (Emitting() && static_cast<uint64_t>(g_codeLength) + g_dataSize > g_capacity)
    CompileError(ERR_PROGRAM_AREA);
}

// ------------------------------------------------------------------ labels

int32_t NewLabel() {
  g_labels.push_back(Label{});
  return static_cast<int32_t>(g_labels.size() - 1);
}

int32_t NewLabelHere() {
  const int32_t n = NewLabel();
  DefineLabel(n);
  return n;
}

// Returns the word that the caller must store at offset: the address of a defined label, else the
// link to the previous use. Storing anything else there breaks the chain.
uint32_t ReferenceLabelAt(int32_t n, uint32_t offset) {
  Label& label = LabelAt(n);
  if (label.defined) return label.value;
  const uint32_t previous = label.value;
  label.value = offset;
  return previous;
}

// Call this after the opcode byte is out and before the operand, when g_codeLength is the
// operand's own offset.
uint32_t ReferenceLabel(int32_t n) { return ReferenceLabelAt(n, g_codeLength); }

void DefineLabel(int32_t n) {
  Label& label = LabelAt(n);
  if (label.defined) CompileError(ERR_INTERNAL);
  const uint32_t address = ImageAddress(g_codeLength);
  // The chain has to be patched first, because value holds its head until the address replaces it.
  if (Emitting()) PatchChain(label.value, address);
  label.value = address;
  label.defined = true;
  g_reachable = true;
}

bool IsLabelDefined(int32_t n) { return LabelAt(n).defined; }
uint32_t LabelAddress(int32_t n) { return LabelAt(n).value; }
int32_t LabelOwner(int32_t n) { return LabelAt(n).owner; }
void SetLabelOwner(int32_t n, int32_t owner) { LabelAt(n).owner = owner; }

// For a label that is not defined, and once only: after patching, the operands hold addresses and
// can no longer be followed as a chain. value keeps the old head, so bound is what marks the label
// as settled.
void BindLabel(int32_t n, uint32_t address) {
  Label& label = LabelAt(n);
  if (Emitting()) PatchChain(label.value, address);
  label.bound = true;
}

bool AllLabelsPlaced() {
  // A value of 0 means the label was never used, so leaving it undefined does no harm.
  for (size_t i = 1; i < g_labels.size(); ++i)
    if (!g_labels[i].defined && !g_labels[i].bound && g_labels[i].value != 0) return false;
  return true;
}

void EmitJump(int32_t n) {
  EmitByte(OP_JMP);
  EmitDword(ReferenceLabel(n));
  // What follows an unconditional jump is reached only through a label, and DefineLabel sets the
  // flag again.
  g_reachable = false;
}

void EmitCondJump(int32_t n, bool jump_if_not_equal) {
  EmitByte(jump_if_not_equal ? OP_JNE : OP_JE);
  EmitDword(ReferenceLabel(n));
}

void EmitCompareImm(int reg, int32_t value) {
  EmitRegImmOp(OP_CMP_IMM, reg, reg, static_cast<uint32_t>(value));
}

// ------------------------------------------------------------------ registers

void ResetRegisters() {
  for (int i = 0; i < kSlots; ++i) {
    g_slotRegister[i] = i;
    g_slotBusy[i] = false;
  }
  g_current = 0;
  g_second = 1;
  // Slots 0 and 1 start as current and second, which leaves four free slots; the fifth nested push
  // is therefore the first to spill.
  g_slotBusy[0] = g_slotBusy[1] = true;
  g_saved.clear();
}

int CurrentRegister() { return g_slotRegister[g_current]; }
int SecondRegister() { return g_slotRegister[g_second]; }

// Keeps the current value while another is computed. Normally a free slot becomes current and no
// code is emitted; with none free, the value goes to the stack and its register is reused.
void PushRegister() {
  for (int i = 0; i < kSlots; ++i) {
    if (!g_slotBusy[i]) {
      g_saved.push_back(g_current);
      g_current = i;
      g_slotBusy[i] = true;
      return;
    }
  }
  g_saved.push_back(kSpill);
  EmitRegOp(OP_PUSH, CurrentRegister(), CurrentRegister());
}

void PopRegister() {
  const int entry = g_saved.back();
  g_saved.pop_back();
  if (entry == kSpill) {
    EmitRegOp(OP_POP, kStackRegister, SecondRegister());
    return;
  }
  // The saved value becomes second and the newer one stays current. From slots 0 and 1, a push
  // makes 2 current; the pop then frees 1 and makes 0 second.
  g_slotBusy[g_second] = false;
  g_second = entry;
}

// Makes reg, which must be one of r0 to r5, the current register. A busy reg is exchanged so that
// its value survives in the old register. If reg is free and force is false, only the map changes
// and the current value is not carried over.
void MoveToRegister(int reg, bool force) {
  if (CurrentRegister() == reg) return;
  int j = 0;
  while (g_slotRegister[j] != reg) ++j;
  if (g_slotBusy[j]) {
    EmitRegOp(OP_XCHG, CurrentRegister(), reg);
  } else if (force) {
    EmitRegOp(OP_MOV, CurrentRegister(), reg);
  }
  g_slotRegister[j] = CurrentRegister();
  g_slotRegister[g_current] = reg;
}

bool IsRegisterBusy(int reg) {
  for (int i = 0; i < kSlots; ++i)
    if (g_slotRegister[i] == reg) return g_slotBusy[i];
  return false;
}

// Only the roles change; no instruction is emitted.
void SwapCurrentAndSecond() { std::swap(g_current, g_second); }

// ------------------------------------------------------------------ functions

void EmitEnter() {
  EmitByte(OP_ENTER);
  g_enterOperand = g_codeLength;
  // The frame size is not known before the body is generated, so EmitEpilogue overwrites this 0.
  EmitDword(0);
}

void EmitEpilogue(int32_t frame_size) {
  MoveToRegister(kResultRegister, true);
  // The label comes after the move because return jumps have already put their value in the result
  // register; placed before it, the move would disturb that value.
  DefineLabel(g_returnLabel);
  if (Emitting()) WriteDword(g_enterOperand, static_cast<uint32_t>(frame_size));
  EmitByte(OP_LEAVE);
  EmitDword(static_cast<uint32_t>(frame_size));
  EmitByte(OP_RET);
}

void EmitReturnJump() {
  MoveToRegister(kResultRegister, true);
  EmitJump(g_returnLabel);
}

// Ends a switch: a last case that runs out jumps over the dispatch, while the final failed
// comparison arrives at next and goes on to default_label. next may be 0 for none, but
// default_label must be a real label.
void EmitSwitchEnd(int32_t next, int32_t default_label) {
  int32_t end = 0;
  if (g_reachable) {
    end = NewLabel();
    EmitJump(end);
  }
  if (next) DefineLabel(next);
  EmitJump(default_label);
  if (end) DefineLabel(end);
}

void EmitBuiltinStub(SymbolEntry* symbol, int32_t number) {
  // The declaration after #trap must declare a function.
  if (g_declState != STATE_FILE || !IsFunctionType(g_type)) CompileError(ERR_DECLARATION);
  DefineLabel(symbol->value);
  DeclareFunction(symbol);
  EmitTrap(number);
}

void EmitTrap(int32_t number) {
  EmitByte(OP_TRAP);
  EmitWord(static_cast<uint32_t>(number));
  EmitByte(OP_RET);
}

// ------------------------------------------------------------------ data

uint32_t EmitData(const char* bytes, uint32_t length) {
  // Every call reserves fresh space, so equal strings are not shared.
  const uint32_t offset = ReserveData(length);
  if (Emitting()) std::memcpy(g_image + offset, bytes, length);
  return offset;
}

void EmitStringLiteral(int32_t node) {
  const uint32_t length = static_cast<uint32_t>(NodeArg(node, 1));
  const uint32_t offset = EmitData(TextAt(static_cast<uint32_t>(NodeArg(node, 0))), length);
  const int r = CurrentRegister();
  EmitRegImmOp(OP_MOV_SYM, r, r, ImageAddress(offset));
}

void EmitFrameInitializer(int32_t value, int32_t type, int32_t offset) {
  EmitExprStatement(value);
  const int r = CurrentRegister();
  const int size = SizeOfType(type);
  const int op = size == 1 ? OP_STORE_8_FRAME : size == 2 ? OP_STORE_16_FRAME : OP_STORE_32_FRAME;
  EmitRegImmOp(op, r, r, static_cast<uint32_t>(offset));
}

void EmitFrameBytes(int32_t offset, const char* bytes, uint32_t count) {
  // This drops all register bookkeeping, so no value may be live in a register across the call.
  ResetRegisters();
  const int r = CurrentRegister();
  uint32_t i = 0;
  // Whole words go first, then single bytes: 7 bytes take one 32-bit store and three 8-bit stores
  // at offset + 4 to + 6.
  for (; i + 4 <= count; i += 4) {
    uint32_t word;
    std::memcpy(&word, bytes + i, 4);
    EmitRegImmOp(OP_MOV_IMM, r, r, word);
    EmitRegImmOp(OP_STORE_32_FRAME, r, r, static_cast<uint32_t>(offset) + i);
  }
  for (; i < count; ++i) {
    EmitRegImmOp(OP_MOV_IMM, r, r, static_cast<uint8_t>(bytes[i]));
    EmitRegImmOp(OP_STORE_8_FRAME, r, r, static_cast<uint32_t>(offset) + i);
  }
}

void EmitDataInitializer(int32_t value, int32_t type, uint32_t offset) {
  const int size = SizeOfType(type);
  switch (NodeKind(value)) {
    case NODE_CONST: {
      uint32_t v = static_cast<uint32_t>(NodeArg(value, 0));
      const bool is_float = NodeArg(value, 1) != 0;
      // The constant takes the target's representation before it is stored: integer 1 for a float
      // becomes the bits 0x3F800000.
      if (type == TYPE_FLOAT && !is_float) {
        v = FloatBits(IntToFloat(static_cast<int32_t>(v)));
      } else if (type != TYPE_FLOAT && is_float) {
        v = static_cast<uint32_t>(FloatToInt(BitsFloat(v)));
      }
      // The low bytes come first, so a narrow type keeps the low part: 0x12345 stored as a short
      // leaves 0x2345. size must not exceed the 4 bytes of v.
      if (Emitting()) std::memcpy(g_image + offset, &v, static_cast<size_t>(size));
      return;
    }
    case NODE_ADDRESS:
      if (Emitting()) WriteDword(offset, static_cast<uint32_t>(NodeArg(NodeArg(value, 0), 0)));
      return;
    case NODE_FUNCTION: {
      // A function not yet defined: the data word becomes a use of its label.
      const uint32_t address = ReferenceLabelAt(SymbolAt(NodeArg(value, 0))->value, offset);
      if (Emitting()) WriteDword(offset, address);
      return;
    }
    case NODE_STRING: {
      const uint32_t length = static_cast<uint32_t>(NodeArg(value, 1));
      // The text gets its own block below the data reserved so far, and the word at offset
      // receives its address.
      const uint32_t at = EmitData(TextAt(static_cast<uint32_t>(NodeArg(value, 0))), length);
      if (Emitting()) WriteDword(offset, ImageAddress(at));
      return;
    }
    default: CompileError(ERR_TYPE);
  }
}

}  // namespace compiler

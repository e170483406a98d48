// dll_call and the thunk under it.
#include "script/builtins/native_call.h"

#include "script/builtins/builtin.h"

// CallNativeFunction(function, args, count), cdecl. The caller's stack pointer is kept
// in EBP, so whatever the callee removes, the stack is put back from it. The x87 stack
// is empty at the call (every calling convention requires it); the number of values the
// callee left on it is the fall of the TOP field of the status word, and each is popped.
__asm__(
    ".text\n"
    ".globl _CallNativeFunction\n"
    ".def _CallNativeFunction; .scl 2; .type 32; .endef\n"
    "_CallNativeFunction:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  fnstsw %ax\n"
    "  movzwl %ax, %ebx\n"
    "  shrl $11, %ebx\n"
    "  andl $7, %ebx\n"  // EBX: TOP before the call
    "  movl 12(%ebp), %esi\n"
    "  movl 16(%ebp), %ecx\n"
    "1:\n"
    "  testl %ecx, %ecx\n"
    "  jz 2f\n"
    "  decl %ecx\n"
    "  pushl (%esi,%ecx,4)\n"
    "  jmp 1b\n"
    "2:\n"
    "  call *8(%ebp)\n"
    "  leal -12(%ebp), %esp\n"
    "  movl %eax, %esi\n"  // the result
    "  fnstsw %ax\n"
    "  shrl $11, %eax\n"
    "  andl $7, %eax\n"
    "  subl %eax, %ebx\n"
    "  andl $7, %ebx\n"  // EBX: values left on the x87 stack
    "3:\n"
    "  testl %ebx, %ebx\n"
    "  jz 4f\n"
    "  fstp %st(0)\n"
    "  decl %ebx\n"
    "  jmp 3b\n"
    "4:\n"
    "  movl %esi, %eax\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n");

int32_t Builtin_dll_call(uint32_t* args) {
  // The words after the function; a call without a clean-up (no arguments at all, or a
  // thread started right at the builtin's stub) calls nothing.
  const int32_t count = CallerArgumentWords(args) - 1;
  if (count < 0) return 0;
  const void* function = ArgPtr<void>(args, 0);
  if (!function) return 0;
  return static_cast<int32_t>(CallNativeFunction(function, args + 1, static_cast<uint32_t>(count)));
}

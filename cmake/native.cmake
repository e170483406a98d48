# Native 32-bit Linux build of the cores that read outside bytes (pack files, archives,
# the script compiler), with libFuzzer and AddressSanitizer. Configure with clang:
#   cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# clang keeps string literals in UTF-8 (it has no other execution character set); the
# fuzzed logic does not depend on the bytes of the messages.
set(GAME_FUZZ_FLAGS -m32 -g -O1 -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
add_compile_options(${GAME_COMMON_FLAGS} ${GAME_FUZZ_FLAGS})
add_link_options(-m32 -fsanitize=address)
add_compile_definitions(GAME_NATIVE_BUILD)

function(game_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
endfunction()

# A fuzz target: one source with LLVMFuzzerTestOneInput, linked with the portable cores.
function(game_fuzz_target name)
  add_executable(${name} ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
endfunction()

add_subdirectory(host/files)
add_subdirectory(script/compiler)
add_subdirectory(tests/fuzz)

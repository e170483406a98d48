# A build step over the list of builtins (script/builtins/builtin_list.h), run with cmake -P:
# writes OUTPUT, the script-side builtin header, every prototype on the line after its #trap
# directive, in table order. It reads the list through the C preprocessor CXX, with
# SOURCE_DIR as the include root.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${CXX}" -E -P -x c++ -I "${SOURCE_DIR}"
          "${SOURCE_DIR}/script/builtins/builtin_rows.in"
  OUTPUT_VARIABLE expanded RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The list of builtins does not preprocess:\n${errors}")
endif()
# Every prototype ends in ';', the list separator of CMake: it is kept as a word meanwhile.
string(REPLACE ";" "@SEMICOLON@" expanded "${expanded}")
string(REGEX MATCHALL
       "BUILTIN_ROW +[0-9]+ +[a-z0-9_]+ +-?[0-9]+ +[01] +\"[^\"]*\""
       rows "${expanded}")
list(LENGTH rows row_count)
if(NOT row_count EQUAL 324)
  message(FATAL_ERROR "The list of builtins has ${row_count} rows, not 324")
endif()

set(text "// The builtins of the runtime. The n-th #trap (from 0) declares builtin number n,\n")
string(APPEND text "// so the order of this file is the order of the runtime's builtin table.\n")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^.*\"([^\"]*)\"$" "\\1" prototype "${row}")
  string(REPLACE "@SEMICOLON@" ";" prototype "${prototype}")
  string(APPEND text "#trap\n${prototype}\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")

# Build steps over the list of builtins (script/builtins/builtin_list.h), run with cmake -P:
#   MODE=HEADER  writes OUTPUT, the script-side builtin header: every prototype on the line
#                after its #trap directive, in table order;
#   MODE=CHECK   compares the handlers that the libraries LIBRARIES ('|'-separated) define,
#                outside the placeholders, with the REAL rows of the list, and fails on any
#                difference (a placeholder would otherwise shadow a forgotten real one).
# Both read the list through the C preprocessor CXX, with SOURCE_DIR as the include root.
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
       "BUILTIN_ROW +[0-9]+ +[a-z0-9_]+ +-?[0-9]+ +[01] +[A-Z0-9_]+ +\"[^\"]*\""
       rows "${expanded}")
list(LENGTH rows row_count)
if(NOT row_count EQUAL 324)
  message(FATAL_ERROR "The list of builtins has ${row_count} rows, not 324")
endif()

if(MODE STREQUAL "HEADER")
  set(text "// The builtins of the runtime. The n-th #trap (from 0) declares builtin number n,\n")
  string(APPEND text "// so the order of this file is the order of the runtime's builtin table.\n")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^.*\"([^\"]*)\"$" "\\1" prototype "${row}")
    string(REPLACE "@SEMICOLON@" ";" prototype "${prototype}")
    string(APPEND text "#trap\n${prototype}\n")
  endforeach()
  file(WRITE "${OUTPUT}" "${text}")
elseif(MODE STREQUAL "CHECK")
  set(listed_real "")
  foreach(row IN LISTS rows)
    if(row MATCHES "^BUILTIN_ROW +[0-9]+ +([a-z0-9_]+) +-?[0-9]+ +[01] +REAL ")
      list(APPEND listed_real "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(defined "")
  string(REPLACE "|" ";" libraries "${LIBRARIES}")
  list(REMOVE_ITEM libraries "")
  foreach(library IN LISTS libraries)
    execute_process(COMMAND "${NM}" --defined-only "${library}" OUTPUT_VARIABLE symbols
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${NM} cannot read ${library}")
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    set(member "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^(.+):$")
        set(member "${CMAKE_MATCH_1}")
      elseif(NOT member MATCHES "_stub\\.cpp" AND
             line MATCHES " T __?Z[0-9]+Builtin_([a-z0-9_]+)Pj$")
        list(APPEND defined "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES defined)
  set(problems "")
  foreach(name IN LISTS defined)
    if(NOT name IN_LIST listed_real)
      string(APPEND problems "  Builtin_${name} is written, but its row still names a placeholder\n")
    endif()
  endforeach()
  foreach(name IN LISTS listed_real)
    if(NOT name IN_LIST defined)
      string(APPEND problems "  ${name} is REAL, but no library defines Builtin_${name}\n")
    endif()
  endforeach()
  if(problems)
    message(FATAL_ERROR "The list of builtins and the handlers differ:\n${problems}")
  endif()
  list(LENGTH listed_real real_count)
  message(STATUS "${real_count} real handlers, as the list says")
else()
  message(FATAL_ERROR "MODE must be HEADER or CHECK")
endif()

# The build's check of file calls (cmake/CheckFileCalls.cmake), run on two small trees:
#   cmake -DCHECK=<CheckFileCalls.cmake> -DFIXTURES=<this folder> -P CheckFileCallsTest.cmake
# "refused" makes calls outside the module, each of which must be named by file and line;
# "accepted" makes them only in the module's own file, and elsewhere only in comments, strings,
# members of its own and through the module's resource reader.
function(run_check root result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

run_check(${FIXTURES}/accepted code output)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "The module's own calls and the resource reader were refused:\n${output}")
endif()

run_check(${FIXTURES}/refused code output)
if(code EQUAL 0)
  message(FATAL_ERROR "Calls outside the module passed the check")
endif()
set(expected
  "src/shell/Calls.cpp:1: Qt's QFile"
  "src/shell/Calls.cpp:2: a system header of file calls"
  "src/shell/Calls.cpp:3: <filesystem>"
  "src/shell/Calls.cpp:8: Qt's QFile"
  "src/shell/Calls.cpp:10: a call of the C library's file functions"
  "src/shell/Calls.cpp:13: std::filesystem"
  "src/shell/Calls.cpp:13: Qt's QDir"
  "apps/main.cpp:5: a call of the C library's file functions"
  "apps/main.cpp:9: Qt's QStandardPaths")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line} (use " at)
  if(at LESS 0)
    message(FATAL_ERROR "The check did not name \"${line}\":\n${output}")
  endif()
endforeach()
# Each refusal is named once, and nothing else is: no comment, string or member of one's own.
string(REGEX MATCHALL "\n +[a-z]+/[^\n]*:[0-9]+: " named "${output}")
list(LENGTH named count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "The check named ${count} calls, not ${wanted}:\n${output}")
endif()

# Turns the C++ examples of a guide into one source file, so that the build compiles them and a
# guide that drifts from the code fails the build. Run in script mode:
#   cmake -DDOC=docs/screens.md -DPRELUDE=docs/DocExamples.h -DFORM=frmHello -DOUT=doc_examples.cpp
#         -P cmake/DocExamples.cmake
# An example that declares a class, registers a form or holds a test stands at file scope as
# written; every other example is the body of a member function of a form derived from FORM
# (the guide's own form), after them, so that it reaches that form's controls as a screen does.
# The names an example takes as given (n, caption, media, folder, path, exercise) come from
# the prelude.
file(READ "${DOC}" text)
string(REPLACE ";" "\\;" text "${text}")
string(REGEX REPLACE "\r?\n" ";" lines "${text}")

set(out "// Generated from ${DOC} by cmake/DocExamples.cmake: do not edit.\n#include \"${PRELUDE}\"\n\n")
set(fragments "")
set(inside OFF)
set(block "")
set(count 0)
foreach(line IN LISTS lines)
  if(NOT inside AND line MATCHES "^( *)```cpp$")
    set(inside ON)
    string(LENGTH "${CMAKE_MATCH_1}" indent)
    set(block "")
  elseif(inside AND line MATCHES "^ *```$")
    set(inside OFF)
    math(EXPR count "${count} + 1")
    if(block MATCHES "(^|\n)(class |struct |RT_REGISTER_FORM|TEST_F|TEST\\(|using |#include)")
      string(APPEND out "// ---- example ${count}\n${block}\n")
    else()
      string(APPEND fragments "// ---- example ${count}\nnamespace docexample${count} {\nstruct Example : ${FORM} {\n    void run();\n};\nvoid Example::run()\n{\n${block}}\n} // namespace docexample${count}\n\n")
    endif()
  elseif(inside)
    if(indent GREATER 0)
      string(LENGTH "${line}" length)
      if(length GREATER_EQUAL indent)
        string(SUBSTRING "${line}" ${indent} -1 line)
      endif()
    endif()
    string(APPEND block "${line}\n")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${DOC} holds no C++ example")
endif()
file(WRITE "${OUT}.new" "${out}${fragments}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)

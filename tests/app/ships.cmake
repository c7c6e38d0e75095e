cmake_policy(SET CMP0007 NEW)
# Building the program alone (what scripts/setup and scripts/run do) must build everything
# the program needs at run time: the template database, the pictures and sounds, and the
# two chart libraries it loads by name.
execute_process(COMMAND "${MAKE_PROGRAM}" -C "${BUILD_DIR}" -t inputs brimwave
                OUTPUT_VARIABLE inputs RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot list what the program target builds (${rc})")
endif()
string(REPLACE "\n" ";" inputs "${inputs}")
foreach(need data/template_database data/shipped_files lib/libKrMTsdkTools.so lib/libzbkrmtc.so)
  list(FIND inputs "${need}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "building brimwave does not build ${need}")
  endif()
endforeach()
message(STATUS "brimwave builds everything it ships")

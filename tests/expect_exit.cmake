# Runs a command and passes when it exits with the expected code (ctest's WILL_FAIL only tells
# zero from non-zero). Usage: cmake -DEXPECT=2 -DCOMMAND="prog;arg;..." [-DMESSAGE=regex]
# [-DEXPECT_FILE=path] -P expect_exit.cmake
if(DEFINED EXPECT_FILE)
    file(REMOVE "${EXPECT_FILE}")
endif()
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL EXPECT)
    message(FATAL_ERROR "exit code ${code}, expected ${EXPECT}\n${out}${err}")
endif()
if(DEFINED MESSAGE AND NOT err MATCHES "${MESSAGE}")
    message(FATAL_ERROR "the error output does not say '${MESSAGE}':\n${err}")
endif()
if(DEFINED EXPECT_FILE AND NOT EXISTS "${EXPECT_FILE}")
    message(FATAL_ERROR "the run did not write ${EXPECT_FILE}\n${out}${err}")
endif()

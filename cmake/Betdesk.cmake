# Shared build settings of betdesk's own targets.

set(BETDESK_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")
get_filename_component(BETDESK_ROOT "${BETDESK_ROOT}" ABSOLUTE)

# Tests run several times slower under a sanitizer; their time-outs grow with
# them (only there: the normal build keeps the time-outs it gates with).
if(BETDESK_SANITIZE)
  set(BETDESK_TIMEOUT_FACTOR 4)
else()
  set(BETDESK_TIMEOUT_FACTOR 1)
endif()

# OUT = a test's time-out of SECONDS in this build.
function(betdesk_timeout out seconds)
  math(EXPR scaled "${seconds} * ${BETDESK_TIMEOUT_FACTOR}")
  set(${out} ${scaled} PARENT_SCOPE)
endfunction()

# Warnings as errors on our code only (never on third-party headers).
# The fuzz and sanitizer builds warn without failing (the instrumentation
# brings false warnings of its own): the normal gcc build is the one that gates.
function(betdesk_warnings target)
  if(BETDESK_FUZZ OR BETDESK_SANITIZE)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  endif()
endfunction()

# A GoogleTest program whose cases each become a ctest test, labelled with
# the program's name (ctest -L protocol_tests runs one program).
#   betdesk_gtest(NAME engine_tests SOURCES a.cpp b.cpp LIBS engine)
function(betdesk_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  betdesk_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    BETDESK_SOURCE_DIR="${BETDESK_ROOT}"
    BETDESK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  betdesk_timeout(discovery 60)
  betdesk_timeout(timeout 300)
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT ${discovery}
    PROPERTIES TIMEOUT ${timeout} LABELS ${T_NAME})
endfunction()

# Shared build settings of betdesk's own targets.

set(BETDESK_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")
get_filename_component(BETDESK_ROOT "${BETDESK_ROOT}" ABSOLUTE)

# Warnings as errors on our code only (never on third-party headers).
# The fuzz build (clang) warns without failing: gcc's build is the one that gates.
function(betdesk_warnings target)
  if(BETDESK_FUZZ)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  endif()
endfunction()

# A GoogleTest program whose cases each become a ctest test.
#   betdesk_gtest(NAME engine_tests SOURCES a.cpp b.cpp LIBS engine)
function(betdesk_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  betdesk_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    BETDESK_SOURCE_DIR="${BETDESK_ROOT}"
    BETDESK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

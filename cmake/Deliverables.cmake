# Helpers shared by the two programs, their tests and the bridge.

set(QT_COMPONENTS Core Gui Widgets OpenGL Network Sql Xml Svg Multimedia PrintSupport Test)

# Unity batches for a library floor when UNITY_BUILD is on. Generated moc, form and resource
# sources stay outside the batches (CMake keeps them apart).
function(use_unity_batches target)
  if(UNITY_BUILD)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${UNITY_BUILD_BATCH_SIZE})
  endif()
endfunction()

# Adds those subsystem directories of a program that exist yet; each lists its own sources
# into the program's library.
function(add_existing_subsystems)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# True when at least one of the directories has a CMakeLists.txt.
function(any_subsystem_exists out)
  set(found FALSE)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      set(found TRUE)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The checkout's folders reach the tests at run time (tests/TestFolders.h), never through the
# compile: an absolute path in a compile definition keeps a second checkout from sharing the
# compiler cache. Every test registration puts this into its ENVIRONMENT.
set(TEST_FOLDER_ENVIRONMENT "TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};TEST_BUILD_DIR=${CMAKE_BINARY_DIR}")

# build_relative_file(<out> <target>): the target's file relative to the build folder, for a
# test's compile definition (joined to testtools::buildDir() at run time).
function(build_relative_file out target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  else()
    get_target_property(dir ${target} LIBRARY_OUTPUT_DIRECTORY)
  endif()
  if(NOT dir)
    get_target_property(dir ${target} BINARY_DIR)
  endif()
  file(RELATIVE_PATH rel ${CMAKE_BINARY_DIR} ${dir})
  if(rel)
    set(rel "${rel}/")
  endif()
  set(${out} "${rel}$<TARGET_FILE_NAME:${target}>" PARENT_SCOPE)
endfunction()

# Runs the command after it on an X server of its own (tests/own-display.sh).
set(OWN_DISPLAY_COMMAND bash ${CMAKE_SOURCE_DIR}/tests/own-display.sh)

# add_program_test(<name> DELIVERABLE atlas|globe|bridge [OWN_DISPLAY] [NO_TEST] [SOURCES ...]
#                  [LIBS ...] [LABELS ...])
# A QtTest executable in build/tests, registered with CTest and labelled by deliverable.
# SOURCES defaults to <name>.cpp. The test finds fixtures and the built programs through
# tests/TestFolders.h, which reads the folders from TEST_FOLDER_ENVIRONMENT at run time.
# OWN_DISPLAY runs it on an X server of its own (tests/own-display.sh): a test that reads the
# screen then runs beside others instead of alone. NO_TEST builds the executable only: its
# CTest entries come from add_program_test_entry.
# The warning Qt prints for a connection by name whose slot or signal does not exist. Every
# CTest entry that runs a program test fails on it (FAIL_REGULAR_EXPRESSION).
set(MISSING_CONNECTION "QObject::connect: No such (slot|signal)")

function(add_program_test name)
  cmake_parse_arguments(T "OWN_DISPLAY;NO_TEST" "DELIVERABLE;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_SOURCES)
    set(T_SOURCES ${name}.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TEST_OUTPUT_DIR}
    AUTOMOC ON)
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  # A connection by name to a missing slot or signal fails the test (tests/ConnectionCheck.cpp),
  # and so does the same text from a program the test started with its error output forwarded.
  if(NOT TARGET connection_check)
    add_library(connection_check OBJECT ${CMAKE_SOURCE_DIR}/tests/ConnectionCheck.cpp)
    set_target_properties(connection_check PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(connection_check PRIVATE Qt5::Core)
  endif()
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:connection_check>)
  if(T_DELIVERABLE STREQUAL "atlas" AND TARGET kartovia_lib)
    target_link_libraries(${name} PRIVATE kartovia_lib)
  elseif(T_DELIVERABLE STREQUAL "globe" AND TARGET sphaerix_lib)
    target_link_libraries(${name} PRIVATE sphaerix_lib)
  endif()
  if(TARGET ${T_DELIVERABLE}_test_pch)
    target_precompile_headers(${name} REUSE_FROM ${T_DELIVERABLE}_test_pch)
    # A test includes its own moc output, which leaves the generated moc source nearly always
    # empty; loading the 200 MB precompiled header for it cost about 10 s a test in a full
    # parallel build, a fifth of the whole build.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  if(T_NO_TEST)
    return()
  endif()
  if(T_OWN_DISPLAY)
    add_test(NAME ${name} COMMAND ${OWN_DISPLAY_COMMAND} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_program_test_properties(${name} "${T_DELIVERABLE};${T_LABELS}" "${T_TIMEOUT}")
endfunction()

# add_program_test_entry(<entry> <executable> DELIVERABLE <d> [OWN_DISPLAY] [TIMEOUT <s>]
#                        [LABELS ...] ARGS <arguments ...>)
# A CTest entry that runs a program test with arguments, e.g. some of its functions: entries of
# one executable run side by side.
function(add_program_test_entry entry executable)
  cmake_parse_arguments(T "OWN_DISPLAY" "DELIVERABLE;TIMEOUT" "LABELS;ARGS" ${ARGN})
  if(T_OWN_DISPLAY)
    add_test(NAME ${entry} COMMAND ${OWN_DISPLAY_COMMAND} $<TARGET_FILE:${executable}> ${T_ARGS})
  else()
    add_test(NAME ${entry} COMMAND ${executable} ${T_ARGS})
  endif()
  set_program_test_properties(${entry} "${T_DELIVERABLE};${T_LABELS}" "${T_TIMEOUT}")
endfunction()

function(set_program_test_properties test labels timeout)
  if(NOT timeout)
    set(timeout 300)
  endif()
  # QtTest's own per-function limit (5 minutes) must not end a test before CTest's limit does:
  # on a busy machine a data-driven program test can need longer.
  set_tests_properties(${test} PROPERTIES
    LABELS "${labels}"
    TIMEOUT ${timeout}
    ENVIRONMENT "${TEST_FOLDER_ENVIRONMENT};QT_QPA_PLATFORM=xcb;QT_LOGGING_RULES=qt.qpa.*=false;FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/tests/fonts.conf;QTEST_FUNCTION_TIMEOUT=${timeout}000")
  set_tests_properties(${test} PROPERTIES FAIL_REGULAR_EXPRESSION "${MISSING_CONNECTION}")
endfunction()

# One precompiled header for a program's tests, reused by every test of that program.
function(add_test_pch deliverable)
  add_library(${deliverable}_test_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch_dummy.cpp)
  set_target_properties(${deliverable}_test_pch PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${deliverable}_test_pch PRIVATE Qt5::Test ${ARGN})
  target_precompile_headers(${deliverable}_test_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/TestPch.h)
endfunction()

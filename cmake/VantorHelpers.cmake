# Adds every immediate subfolder of DIR that has a CMakeLists.txt (and DIR itself if it has one).
function(vantor_add_subdirs dir)
  set(base ${CMAKE_SOURCE_DIR}/${dir})
  if(NOT IS_DIRECTORY ${base})
    return()
  endif()
  if(EXISTS ${base}/CMakeLists.txt)
    add_subdirectory(${base} ${CMAKE_BINARY_DIR}/${dir})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${base} ${base}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${base}/${child} AND EXISTS ${base}/${child}/CMakeLists.txt)
      add_subdirectory(${base}/${child} ${CMAKE_BINARY_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()

# A module library: vantor_module(NAME name SOURCES ... DEPS ...). Headers are reached as
# "<module>/<header>.hpp" from src/ (or the given INCLUDE root).
function(vantor_module)
  cmake_parse_arguments(M "" "NAME;INCLUDE" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT M_INCLUDE)
    set(M_INCLUDE ${CMAKE_SOURCE_DIR}/src)
  endif()
  add_library(${M_NAME} STATIC ${M_SOURCES})
  target_include_directories(${M_NAME} PUBLIC ${M_INCLUDE})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# DSP code must give the same floats everywhere.
function(vantor_dsp_flags target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

# The kinds of server a test may start, and how many of each may run at once: a bounded share of
# the cores, so that the whole suite loads a 2-core machine as it loads an 8-core one, whatever
# ctest's -j. Writes the spec that CTest hands out slots from; call it in the top folder.
function(vantor_test_resources)
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  math(EXPR half "${cores} / 2")
  math(EXPR quarter "${cores} / 4")
  set(kinds "")
  foreach(entry x_server:${half} pulse:${half} keyring:${half} browser:${quarter})
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 kind)
    list(GET entry 1 count)
    # Two at least, so a small machine still runs two of a kind side by side.
    if(count LESS 2)
      set(count 2)
    endif()
    set(slots "")
    foreach(i RANGE 1 ${count})
      list(APPEND slots "{\"id\": \"${i}\", \"slots\": 1}")
    endforeach()
    list(JOIN slots ", " slots)
    list(APPEND kinds "\"${kind}\": [${slots}]")
  endforeach()
  list(JOIN kinds ", " kinds)
  set(spec ${CMAKE_BINARY_DIR}/test-resources.json)
  file(WRITE ${spec} "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{${kinds}}]}\n")
  set(CTEST_RESOURCE_SPEC_FILE ${spec} PARENT_SCOPE)
endfunction()

# The CTest resource groups of a test that starts one server of each of the given kinds.
function(vantor_resource_groups out)
  list(TRANSFORM ARGN APPEND ":1")
  list(JOIN ARGN "," groups)
  set(${out} "${groups}" PARENT_SCOPE)
endfunction()

# A GoogleTest executable whose cases CTest runs one by one, in parallel.
# vantor_test(NAME name SOURCES ... DEPS ... [LABELS ...] [ENV ...] [LAUNCHER cmd...] [SERIAL]
#             [RESOURCES kind...])
# SERIAL: the cases measure real time and run alone, never beside other tests.
# RESOURCES: the kinds of server each case starts (see vantor_test_resources).
function(vantor_test)
  cmake_parse_arguments(T "SERIAL" "NAME;TIMEOUT" "SOURCES;DEPS;LABELS;ENV;LAUNCHER;RESOURCES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Shared test support is included as "tests/support/...".
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${T_NAME} PRIVATE
    VANTOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VANTOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_ENV)
    list(APPEND props ENVIRONMENT "${T_ENV}")
  endif()
  if(T_RESOURCES)
    vantor_resource_groups(groups ${T_RESOURCES})
    list(APPEND props RESOURCE_GROUPS "${groups}")
  endif()
  if(T_LAUNCHER)
    set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR ${T_LAUNCHER})
  endif()
  # The listing runs when CTest starts; its default 5 s limit is too short on a loaded machine.
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES ${props})
endfunction()

# A libFuzzer target: vantor_fuzz(NAME name SOURCES ... DEPS ... SEEDS dir [MAX_LEN n]).
# libFuzzer comes with clang, so whatever compiler builds the rest, clang compiles SOURCES (list
# the parser's own source there so that its branches guide the fuzzer) and links them with the
# libraries in DEPS as they were built. CTest runs it over the seeds for a few seconds.
function(vantor_fuzz)
  cmake_parse_arguments(F "" "NAME;SEEDS;MAX_LEN" "SOURCES;DEPS" ${ARGN})
  find_program(VANTOR_CLANGXX NAMES clang++ clang++-14)
  if(NOT VANTOR_CLANGXX)
    return()
  endif()
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 4096)
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_DEPS})
  set(launcher ${CMAKE_SOURCE_DIR}/cmake/fuzz-clang.sh ${VANTOR_CLANGXX})
  set_target_properties(${F_NAME} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}"
                                             CXX_LINKER_LAUNCHER "${launcher}")
  # New inputs go to a folder of the build, never into the seeds.
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${F_NAME}
    COMMAND ${F_NAME} -max_total_time=3 -max_len=${F_MAX_LEN} -rss_limit_mb=1024 -timeout=10
            -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}- ${corpus} ${F_SEEDS})
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 60 LABELS fuzz)
endfunction()

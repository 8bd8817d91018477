# quillnest_add_test(<name> SOURCES <files...> LIBS <targets...> [QT] [XVFB] [RUN_SERIAL]
#                    [TIMEOUT <s>] [ENV <VAR=value...>] [ASAN_OPTIONS <options>])
#
# Plain tests link GoogleTest's own main. QT tests link the Qt test main, which creates the
# QApplication once and gives the whole process a private HOME and XDG directories; they run
# on the offscreen platform. XVFB tests run on the X server that scripts/test starts, one at a
# time.
#
# Each test program's cases are listed to CTest one by one (gtest_discover_tests), so
# `ctest -N` names them and `ctest -R Suite.Case` runs one. The program's environment (the Qt
# platform, ENV) is compiled into it by tests/support/test_environment.cpp, together with the
# sanitizers' defaults: leak detection on, with the one-time allocations of system libraries
# suppressed there.
find_package(GTest REQUIRED)
include(GoogleTest)

function(quillnest_add_test name)
  cmake_parse_arguments(ARG "QT;XVFB;RUN_SERIAL" "TIMEOUT;ASAN_OPTIONS" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_environment.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_QT OR ARG_XVFB)
    target_link_libraries(${name} PRIVATE quillnest_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_XVFB)
    set(env "QT_QPA_PLATFORM=xcb")
    # Every X client shares the one server's screen, focus, active window and selections, so
    # these cases run one at a time, beside the offscreen ones only.
    list(APPEND properties LABELS xvfb RESOURCE_LOCK x_server)
  else()
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  list(APPEND env ${ARG_ENV})
  list(JOIN env "\\n" env)
  target_compile_definitions(${name} PRIVATE "QUILLNEST_TEST_ENVIRONMENT=\"${env}\"")
  if(NOT ARG_ASAN_OPTIONS)
    set(ARG_ASAN_OPTIONS "detect_leaks=1:abort_on_error=0")
  endif()
  target_compile_definitions(${name} PRIVATE "QUILLNEST_TEST_ASAN_OPTIONS=\"${ARG_ASAN_OPTIONS}\"")
  if(ARG_RUN_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# quillnest_add_test(<name> SOURCES <files...> LIBS <targets...> [QT] [XVFB] [TIMEOUT <s>])
#
# Plain tests link GoogleTest's own main. QT tests link the Qt test main, which creates the
# QApplication once and gives the whole process a private HOME and XDG directories; they run
# on the offscreen platform. XVFB tests run on the X server that scripts/test starts.
find_package(GTest REQUIRED)

function(quillnest_add_test name)
  cmake_parse_arguments(ARG "QT;XVFB" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_QT OR ARG_XVFB)
    target_link_libraries(${name} PRIVATE quillnest_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0" "UBSAN_OPTIONS=print_stacktrace=1")
  if(ARG_XVFB)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
    set_tests_properties(${name} PROPERTIES LABELS xvfb)
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}")
endfunction()

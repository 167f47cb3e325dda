# The Qt front end's tests: the real window on the offscreen platform, driven
# through its widgets.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_library(pirolan_qt_test_support STATIC qt/modals.cpp qt/fixture.cpp)
# Test clicks go through the window system, like real ones, so a right click
# brings the context menu.
target_compile_definitions(pirolan_qt_test_support PUBLIC QTEST_QPA_MOUSE_HANDLING)
# res/: the layout's rectangles in pixels, which the window must show.
target_include_directories(pirolan_qt_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/qt
                                                          ${PROJECT_SOURCE_DIR}/res)
target_link_libraries(pirolan_qt_test_support PUBLIC pirolan_qt pirolan_test_support Qt6::Test)
pirolan_warnings(pirolan_qt_test_support)

# A guard against a hang, not a limit on speed: the sanitizers make a suite
# several times slower, and the suites that wait beside it slower still.
set(qt_test_timeout 300)
if(PIROLAN_SANITIZE)
  set(qt_test_timeout 900)
endif()
foreach(suite window commands list reorder german frame)
  add_executable(qt_${suite}_tests qt/${suite}_test.cpp)
  set_target_properties(qt_${suite}_tests PROPERTIES AUTOMOC ON)
  target_link_libraries(qt_${suite}_tests PRIVATE pirolan_qt_test_support)
  pirolan_warnings(qt_${suite}_tests)
  add_test(NAME qt_${suite}_tests COMMAND qt_${suite}_tests)
  # The offscreen platform never starts a drag (its drag ends at once, as
  # ignored); the minimal one runs Qt's own in-process drag, so the suite that
  # drags rows with the mouse runs there, with its fonts on.
  set(platform offscreen)
  if(suite STREQUAL "reorder")
    set(platform minimal:enable_fonts)
  endif()
  set_tests_properties(qt_${suite}_tests PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=${platform} TIMEOUT
                                                   ${qt_test_timeout})
endforeach()
# The frame checks' marks and panel texts at twice the scale too.
add_test(NAME qt_frame_tests_2x COMMAND qt_frame_tests)
set_tests_properties(qt_frame_tests_2x PROPERTIES
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" TIMEOUT 300)

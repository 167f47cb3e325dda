# The Win32 front end's tests: the real window from the program's own
# resources, driven by messages; run under Wine by test.sh.
add_executable(win32_tests win32/window_test.cpp win32/dialog_robot.cpp)
target_link_libraries(win32_tests PRIVATE pirolan_win32 pirolan_win32_resources
                                          pirolan_test_support GTest::gtest GTest::gtest_main version)
target_include_directories(win32_tests PRIVATE core)
pirolan_warnings(win32_tests)

# The Win32 front end's tests: the real window from the program's own
# resources, driven by messages; run under Wine by test.sh.
add_executable(win32_tests win32/window_test.cpp win32/dialog_robot.cpp)
target_link_libraries(win32_tests PRIVATE pirolan_win32 pirolan_win32_resources
                                          pirolan_test_support GTest::gtest GTest::gtest_main version
                                          shell32 ole32 uuid)
target_include_directories(win32_tests PRIVATE core)
pirolan_warnings(win32_tests)

# Reads the running program's window from outside, as a screen reader does;
# used by win32_tests and the end-to-end driver (tests/e2e/wine_driver.py).
add_executable(window_probe win32/window_probe.cpp)
target_link_libraries(window_probe PRIVATE pirolan_core)
target_include_directories(window_probe PRIVATE ${PROJECT_SOURCE_DIR}/res)
pirolan_warnings(window_probe)
add_dependencies(win32_tests window_probe)

# The Windows program, Pirolan.exe: a GUI executable with its resources.
add_executable(pirolan_win32_app WIN32 main_win32.cpp)
set_target_properties(pirolan_win32_app PROPERTIES OUTPUT_NAME Pirolan)
target_link_libraries(pirolan_win32_app PRIVATE pirolan_win32 pirolan_win32_resources)
target_link_options(pirolan_win32_app PRIVATE -municode)
pirolan_warnings(pirolan_win32_app)

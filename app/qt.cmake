# The Linux program: build/<dir>/app/pirolan, with its files beside it; once
# installed, the files live in the user's data folder.
add_executable(pirolan main_qt.cpp)
target_link_libraries(pirolan PRIVATE pirolan_qt)
pirolan_warnings(pirolan)

include(GNUInstallDirs)
install(TARGETS pirolan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/res/pirolan.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 72 96 128)
  install(FILES ${PROJECT_SOURCE_DIR}/res/pictures/globe-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME pirolan.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/res/example.pirolan.pirolan.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages go compressed, without a time stamp, so a rebuild gives the
# same bytes; the page names the title of project(VERSION).
configure_file(${PROJECT_SOURCE_DIR}/res/pirolan.1.in pirolan.1 @ONLY)
add_custom_command(OUTPUT pirolan.1.gz
                   COMMAND gzip -9n -c ${CMAKE_CURRENT_BINARY_DIR}/pirolan.1 > pirolan.1.gz
                   DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/pirolan.1)
add_custom_target(pirolan_manual ALL DEPENDS pirolan.1.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pirolan.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Linux program: build/<dir>/app/pirolan, with its files beside it.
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

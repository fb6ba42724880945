# The installed game: `cmake --install BUILD --prefix PREFIX` gives
#   PREFIX/bin/sketchory, PREFIX/bin/sketchory-dat
#   PREFIX/share/sketchory/assets/...            (found relative to bin/ at run time)
#   PREFIX/share/applications/sketchory.desktop
#   PREFIX/share/icons/hicolor/{scalable,256x256}/apps/sketchory.{svg,png}
# and `cpack -G DEB` (in the build folder) the same tree as a Debian package under /usr.
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

foreach(program sketchory sketchory-dat)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
if(TARGET sketchory_assets)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/ DESTINATION ${SKETCHORY_INSTALL_ASSETDIR})
endif()

install(FILES ${packaging}/sketchory.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/sketchory.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(TARGET sketchory-content)
  # The bitmap icon for menus that do not draw SVG, rendered with the content tool.
  set(icon_png ${PROJECT_BINARY_DIR}/packaging/sketchory.png)
  add_custom_command(OUTPUT ${icon_png}
    COMMAND $<TARGET_FILE:sketchory-content> art ${packaging}/sketchory.svg ${icon_png} --size 256x256
    DEPENDS sketchory-content ${packaging}/sketchory.svg
    COMMENT "Icon 256x256" VERBATIM)
  add_custom_target(sketchory_icon ALL DEPENDS ${icon_png})
  install(FILES ${icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sketchory)
set(CPACK_PACKAGE_VENDOR Quillby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Colouring-and-animation game for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick a character, colour it body part by body part, then watch it come alive carrying your own pixels.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)  # the package carries the game, not its debugging symbols
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sketchory maintainers <sketchory@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Library dependencies come from dpkg-shlibdeps; the font is a plain file the game opens.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
include(CPack)

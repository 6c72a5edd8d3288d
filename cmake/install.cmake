# What `cmake --install` lays out: the three programs in bin and, on Linux and the BSDs, the
# desktop entry, the configuration file type, the icon at every size the icon themes use
# (painted by the program's own code at build time), the manual pages and the documentation.
include(GNUInstallDirs)

set(HV_PACKAGE_NAME harmovel-organ-editor)
set(HV_DESKTOP_ID harmovel-organ-editor)                    # desktop entry and icon name
set(HV_MIME_TYPE application/x-harmovel-organ-configuration)  # .kyl files
set(HV_ICON_SIZES 16 22 24 32 48 64 128 256)
set(HV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${HV_PACKAGE_NAME})

if(TARGET harmovel-editor)
  # The window names its desktop entry, so the desktop shows the entry's icon and name for it.
  target_compile_definitions(harmovel-editor PRIVATE HV_DESKTOP_ID="${HV_DESKTOP_ID}")
  # A window program, not a console one, on Windows; an application bundle on macOS.
  set_target_properties(harmovel-editor PROPERTIES WIN32_EXECUTABLE ON MACOSX_BUNDLE ON)
endif()
foreach(_program harmovel-editor harmovel-cli organ-sim)
  if(TARGET ${_program})
    install(TARGETS ${_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
            BUNDLE DESTINATION .)
  endif()
endforeach()

install(FILES README.md doc/serial-access.md src/resources/fonts/LICENSE-DejaVu.txt
        DESTINATION ${HV_DOC_DIR})

if(UNIX AND NOT APPLE)
  set(_share ${CMAKE_BINARY_DIR}/share)
  configure_file(packaging/harmovel-organ-editor.desktop.in
                 ${_share}/applications/${HV_DESKTOP_ID}.desktop @ONLY)
  configure_file(packaging/harmovel-organ-editor.xml.in
                 ${_share}/mime/packages/${HV_PACKAGE_NAME}.xml @ONLY)
  install(FILES ${_share}/applications/${HV_DESKTOP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${_share}/mime/packages/${HV_PACKAGE_NAME}.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

  # The icons, painted by the program's icon code.
  find_package(PNG REQUIRED)
  add_executable(desktop-icons tools/desktop_icons/main.cpp)
  target_link_libraries(desktop-icons PRIVATE hv_resources PNG::PNG)
  set(_icons)
  foreach(_size ${HV_ICON_SIZES})
    list(APPEND _icons ${_share}/icons/hicolor/${_size}x${_size}/apps/${HV_DESKTOP_ID}.png)
  endforeach()
  add_custom_command(OUTPUT ${_icons}
                     COMMAND desktop-icons ${_share}/icons ${HV_DESKTOP_ID} ${HV_ICON_SIZES}
                     DEPENDS desktop-icons
                     COMMENT "Painting the desktop icons")
  add_custom_target(hv_desktop_icons ALL DEPENDS ${_icons})
  install(DIRECTORY ${_share}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

  # Manual pages, compressed as Debian keeps them (gzip -n: the same bytes on every build).
  find_program(HV_GZIP gzip REQUIRED)
  file(GLOB _pages CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/doc/man/*.1)
  set(_compressed)
  foreach(_page ${_pages})
    get_filename_component(_name ${_page} NAME)
    set(_gz ${_share}/man/man1/${_name}.gz)
    add_custom_command(OUTPUT ${_gz}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${_share}/man/man1
                       COMMAND ${HV_GZIP} -9 -n -c ${_page} > ${_gz}
                       DEPENDS ${_page} VERBATIM)
    list(APPEND _compressed ${_gz})
  endforeach()
  add_custom_target(hv_man_pages ALL DEPENDS ${_compressed})
  install(FILES ${_compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

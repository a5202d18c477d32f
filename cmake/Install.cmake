# What `cmake --install` puts in place: the tool and its man page, the library
# that hosts load (libzregion.so), the C++ interface (libzregion-api.so) with
# its headers, a CMake package and a pkg-config file.
include(CMakePackageConfigHelpers)

set(ZREGION_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zregion)

target_include_directories(zregion INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
set_target_properties(zregion PROPERTIES EXPORT_NAME library)

install(TARGETS zregion-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zregion zregion_api_shared EXPORT zregionTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/zregion/region.hpp ${PROJECT_SOURCE_DIR}/include/zregion/DoveviRO.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zregion)

install(EXPORT zregionTargets NAMESPACE zregion:: DESTINATION ${ZREGION_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zregionConfig.cmake.in
  ${CMAKE_BINARY_DIR}/zregionConfig.cmake INSTALL_DESTINATION ${ZREGION_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/zregionConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/zregionConfig.cmake ${CMAKE_BINARY_DIR}/zregionConfigVersion.cmake
  DESTINATION ${ZREGION_CMAKE_DIR})

configure_file(${PROJECT_SOURCE_DIR}/cmake/zregion.pc.in ${CMAKE_BINARY_DIR}/zregion.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/zregion.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The man page is the tool's own --help, so the two cannot disagree.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zregion.1
    COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
            --name "zonoid alpha-trimmed regions of n points in d dimensions"
            --output ${CMAKE_BINARY_DIR}/zregion.1 $<TARGET_FILE:zregion-tool>
    DEPENDS zregion-tool
    COMMENT "Making the man page zregion.1 from zregion --help"
    VERBATIM)
  add_custom_target(zregion-man ALL DEPENDS ${CMAKE_BINARY_DIR}/zregion.1)
  install(FILES ${CMAKE_BINARY_DIR}/zregion.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cmake -DBUILD_DIR= -DSOURCE_DIR= -DWORK_DIR= -DVERSION= -DCXX= -P InstallAndConsume.cmake
# Installs BUILD_DIR into WORK_DIR/prefix, checks what lands there, builds
# tests/consumer against it with find_package and with pkg-config, and
# compares the consumer's region with the installed tool's: the facet count,
# and the vertex count when the tool's JSON holds a vertex table.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "failed (${code}): ${ARGN}\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

string(REGEX MATCH "^[0-9]+" major ${VERSION})
foreach(path bin/zregion lib/libzregion.so lib/libzregion.so.${major} lib/libzregion.so.${VERSION}
        lib/libzregion-api.so lib/libzregion-api.so.${VERSION} include/zregion/region.hpp include/zregion/DoveviRO.h
        lib/cmake/zregion/zregionConfig.cmake lib/cmake/zregion/zregionConfigVersion.cmake
        lib/pkgconfig/zregion.pc share/man/man1/zregion.1 share/doc/zregion/LICENSE)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
if(NOT IS_SYMLINK ${prefix}/lib/libzregion.so)
  message(FATAL_ERROR "lib/libzregion.so should name the versioned file")
endif()
file(READ ${prefix}/share/man/man1/zregion.1 man)
if(NOT man MATCHES "joggle" OR NOT man MATCHES "\"zregion ${VERSION}\"")
  message(FATAL_ERROR "the man page lacks the tool's options or version")
endif()

# The C++ interface through find_package, against the installed tool.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${WORK_DIR}/consumer -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_COMPILER=${CXX})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${WORK_DIR}/consumer/consumer ${WORK_DIR}/consumer.dat)
set(found "${output}")
if(NOT found MATCHES "^version ${VERSION}\nvertices ([0-9]+) facets ([0-9]+) volume ([0-9.e+-]+)\n$")
  message(FATAL_ERROR "unexpected consumer output:\n${found}")
endif()
set(vertices ${CMAKE_MATCH_1})
set(facets ${CMAKE_MATCH_2})

run(${prefix}/bin/zregion -q --format json -o ${WORK_DIR}/tool.json ${WORK_DIR}/consumer.dat)
file(READ ${WORK_DIR}/tool.json json)
string(JSON first ERROR_VARIABLE noRegions GET "${json}" regions 0)
if(noRegions)
  set(first "${json}")
endif()
string(JSON toolFacets LENGTH "${first}" facets)
if(NOT facets EQUAL toolFacets)
  message(FATAL_ERROR "the consumer found ${facets} facets, the installed tool ${toolFacets}")
endif()
string(JSON toolVertices ERROR_VARIABLE noTable LENGTH "${first}" vertices)
if(NOT noTable AND NOT vertices EQUAL toolVertices)
  message(FATAL_ERROR "the consumer found ${vertices} vertices, the installed tool ${toolVertices}")
endif()

# The same program through pkg-config.
find_program(PKG_CONFIG pkg-config REQUIRED)
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/lib/pkgconfig ${PKG_CONFIG} --cflags --libs zregion
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "pkg-config does not find zregion")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX} ${SOURCE_DIR}/tests/consumer/Consumer.cpp ${flags} -o ${WORK_DIR}/pc-consumer)
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${prefix}/lib ${WORK_DIR}/pc-consumer ${WORK_DIR}/pc-consumer.dat)
if(NOT output STREQUAL found)
  message(FATAL_ERROR "built with pkg-config the consumer says\n${output}\nbut with find_package\n${found}")
endif()

# The installed C header and libzregion.so from a C program.
file(MAKE_DIRECTORY ${WORK_DIR}/c)
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/c ${WORK_DIR}/consumer/c-consumer ${SOURCE_DIR}/examples/ cloud_3d_50.dat)
file(STRINGS ${WORK_DIR}/c/Trimmed_region.dat head LIMIT_COUNT 1)
if(NOT head MATCHES "^The calculated trimmed region: \\(([1-9][0-9]*) facets\\)")
  message(FATAL_ERROR "the C consumer wrote no region: ${head}")
endif()
message(STATUS "installed, found and linked: ${found}")

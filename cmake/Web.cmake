# The browser build: the same game core compiled with Emscripten, drawn on a
# 2D canvas by src/platform/web/. `./web` configures it with emcmake; the
# desktop build never reads this file.
#
# What the browser build cannot have: SQLite and zlib (no prebuilt copy for
# Emscripten here), so the SQLite progress store and the packed level archive
# stay out. Progress lives in the browser's local storage and the levels come
# as plain documents in the build's data (data/maps/N.json).

if(NOT TAPFALL_WEB_DATA)
  message(FATAL_ERROR "The browser build needs -DTAPFALL_WEB_DATA=<data folder of a desktop build> "
                      "(the pictures, animations and synthesized sounds); ./web makes one")
endif()
get_filename_component(TAPFALL_WEB_DATA "${TAPFALL_WEB_DATA}" ABSOLUTE)

# nlohmann-json is header-only: the Debian copy is used as it is, through a
# folder that holds only it (the rest of /usr/include is not for this compiler).
set(web_include ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${web_include})
find_path(TAPFALL_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${TAPFALL_JSON_INCLUDE}/nlohmann DESTINATION ${web_include})

# The timed sequences are coroutines; clang hands control from one to the
# next with tail calls, which WebAssembly has as a feature of its own (in the
# browsers of 2023 on: Chrome 112, Firefox 121, Safari 18.2).
add_compile_options(-Wno-deprecated-experimental-coroutine -fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

file(GLOB_RECURSE TAPFALL_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER TAPFALL_CORE_SOURCES EXCLUDE REGEX "/src/platform/(sdl|web)/")
list(FILTER TAPFALL_CORE_SOURCES EXCLUDE REGEX "/src/main[^/]*\\.cpp$")
list(FILTER TAPFALL_CORE_SOURCES EXCLUDE REGEX "/src/gallery/")
list(FILTER TAPFALL_CORE_SOURCES EXCLUDE REGEX "/src/editor/gui/")
# The SQLite pieces of the engine layer.
list(FILTER TAPFALL_CORE_SOURCES EXCLUDE REGEX "/src/platform/(SqliteStore|ArchiveSqlar)\\.cpp$")
add_library(tapfall_core STATIC ${TAPFALL_CORE_SOURCES})
target_include_directories(tapfall_core PUBLIC ${CMAKE_SOURCE_DIR}/src ${web_include})

file(GLOB TAPFALL_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
list(APPEND TAPFALL_WEB_SOURCES ${CMAKE_SOURCE_DIR}/src/main_web.cpp)
add_executable(tapfall ${TAPFALL_WEB_SOURCES})
target_link_libraries(tapfall PRIVATE tapfall_core)
target_compile_definitions(tapfall PRIVATE TAPFALL_VERSION="${PROJECT_VERSION}")
set_target_properties(tapfall PROPERTIES SUFFIX ".js")

# The game data the page loads into the browser's in-memory files at /data:
# pictures, animation sets, sounds and the level documents.
set(web_pack ${CMAKE_BINARY_DIR}/pack)
file(GLOB_RECURSE web_data_files CONFIGURE_DEPENDS ${TAPFALL_WEB_DATA}/art/* ${TAPFALL_WEB_DATA}/anim/*
     ${TAPFALL_WEB_DATA}/sounds/*)
file(GLOB TAPFALL_MAP_DOCUMENTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/maps/*.json)
# The long sounds at half the sample rate (half the download; see the script).
find_program(TAPFALL_NODE node NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(halve ${CMAKE_SOURCE_DIR}/src/platform/web/tools/halve-rate.js)
add_custom_command(
  OUTPUT ${web_pack}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_pack}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_pack}/maps
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TAPFALL_WEB_DATA}/art ${web_pack}/art
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TAPFALL_WEB_DATA}/anim ${web_pack}/anim
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TAPFALL_WEB_DATA}/sounds ${web_pack}/sounds
  COMMAND ${TAPFALL_NODE} ${halve} ${TAPFALL_WEB_DATA}/sounds/BGMusic.wav ${web_pack}/sounds/BGMusic.wav
  COMMAND ${TAPFALL_NODE} ${halve} ${TAPFALL_WEB_DATA}/sounds/StartUp.wav ${web_pack}/sounds/StartUp.wav
  COMMAND ${CMAKE_COMMAND} -E copy ${TAPFALL_MAP_DOCUMENTS} ${web_pack}/maps
  COMMAND ${CMAKE_COMMAND} -E touch ${web_pack}.stamp
  DEPENDS ${TAPFALL_MAP_DOCUMENTS} ${web_data_files} ${halve}
  COMMENT "Gathering the game data for the browser"
  VERBATIM)
add_custom_target(tapfall_web_pack DEPENDS ${web_pack}.stamp)
add_dependencies(tapfall tapfall_web_pack)

set(web_page ${CMAKE_SOURCE_DIR}/src/platform/web/page)
target_link_options(tapfall PRIVATE
  "SHELL:--preload-file ${web_pack}@/data"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web/library.js"
  -sLZ4=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_tapfall_query,_tapfall_frame_count
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sENVIRONMENT=web
  -sMODULARIZE=0
  -sEXIT_RUNTIME=0)
set_property(TARGET tapfall APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/library.js)

# The page beside the script: the HTML, the manifest, the icon, the service
# worker and the game's font as a web font.
find_file(TAPFALL_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(TAPFALL_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(GLOB TAPFALL_PAGE_FILES CONFIGURE_DEPENDS ${web_page}/*)
set(page_outputs)
foreach(file ${TAPFALL_PAGE_FILES} ${TAPFALL_FONT_REGULAR} ${TAPFALL_FONT_BOLD} ${CMAKE_SOURCE_DIR}/assets/desktop/tapfall.svg)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND page_outputs ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_target(tapfall_page ALL DEPENDS ${page_outputs})

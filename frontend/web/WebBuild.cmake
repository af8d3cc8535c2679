# The browser build (the `web` preset, through emscripten's toolchain file). It makes the targets
# the native build gets from find_package out of the web libraries' prefix (KK_WEB_LIBS, made by
# tools/web-libs.sh) and Debian's header-only libraries, swaps each layer's desktop-only files
# for frontend/web/'s, and links the game into a static site (build/web/site).

set(KK_WEB_LIBS "" CACHE PATH "Prefix of the C libraries built for the browser (tools/web-libs.sh)")
if(NOT KK_WEB_LIBS OR NOT EXISTS "${KK_WEB_LIBS}/.complete")
  message(FATAL_ERROR "KK_WEB_LIBS must name the prefix tools/web-libs.sh made (got '${KK_WEB_LIBS}'); "
                      "tools/web.sh sets it")
endif()
set(KK_WEB_DIR ${CMAKE_SOURCE_DIR}/frontend/web)

# Exceptions as WebAssembly's own (smaller and faster than emulated ones); coroutines' symmetric
# transfer needs tail calls. Everything is compiled with both and linked with them.
# The compiler reaches this library's coroutines through their experimental names (frontend/web/include)
# and says so at every coroutine; that is the point of the header, not a fault.
add_compile_options(-fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)

# Debian's header-only libraries, seen through a folder of links to just their folders: the
# folder they live in also holds glibc's headers, which must not stand in for emscripten's.
set(KK_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${KK_WEB_HEADERS})
foreach(dir nlohmann glm spdlog fmt CLI tweeny stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: install the packages of tools/setup.sh")
  endif()
  if(NOT EXISTS ${KK_WEB_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${KK_WEB_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()
# This libc++ has the coroutines only under std::experimental; frontend/web/include maps them.
include_directories(SYSTEM ${KK_WEB_DIR}/include ${KK_WEB_HEADERS})

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)  # no threads: the web build runs its work inline
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
add_compile_definitions(FMT_HEADER_ONLY)  # fmt as headers wherever it is used

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${KK_WEB_LIBS}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${KK_WEB_LIBS}/include)

# SDL2 and its companions from their own package files in the prefix (not the toolchain's
# stand-in, which would ask for a download).
find_package(SDL2 REQUIRED CONFIG PATHS ${KK_WEB_LIBS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
# SDL2_ttf's package file asks for FreeType through CMake's own module: told where it is.
set(FREETYPE_LIBRARY ${KK_WEB_LIBS}/lib/libfreetype.a CACHE FILEPATH "" FORCE)
set(FREETYPE_INCLUDE_DIR_ft2build ${KK_WEB_LIBS}/include/freetype2 CACHE PATH "" FORCE)
set(FREETYPE_INCLUDE_DIR_freetype2 ${KK_WEB_LIBS}/include/freetype2 CACHE PATH "" FORCE)
find_package(SDL2_ttf REQUIRED CONFIG PATHS ${KK_WEB_LIBS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_package(SDL2_mixer REQUIRED CONFIG PATHS ${KK_WEB_LIBS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
foreach(lib SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
# OpenGL ES 3 is the browser's WebGL 2.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
target_link_options(PkgConfig::GLESV2 INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# A layer's desktop-only files (the loaded-at-run-time libraries, the graphics driver's start,
# the threads of the start-up and the boot's, the file browser) and the browser's own in their
# place (WebGame boots the game itself, in a frame of the page).
set(KK_WEB_DESKTOP_ONLY
  engine/XdgOs.cpp frontend/headless/GameBoot.cpp
  frontend/window/GraphicsDriver.cpp frontend/window/GraphicsLibraries.cpp
  frontend/window/LeakSuppressions.cpp frontend/window/MixerLibrary.cpp
  frontend/window/RuntimeLibrary.cpp frontend/window/ShaderCompilerWarmup.cpp
  frontend/window/StartupWork.cpp frontend/window/TtfLibrary.cpp
  app/main.cpp)
set(KK_WEB_SOURCES_engine ${KK_WEB_DIR}/XdgOs.cpp)
set(KK_WEB_SOURCES_window ${KK_WEB_DIR}/GraphicsDriver.cpp ${KK_WEB_DIR}/MixerLibrary.cpp
  ${KK_WEB_DIR}/StartupWork.cpp ${KK_WEB_DIR}/TtfLibrary.cpp)
set(KK_WEB_SOURCES_app ${KK_WEB_DIR}/WebMain.cpp ${KK_WEB_DIR}/WebGame.cpp
  ${KK_WEB_DIR}/WebSaveSync.cpp)
function(kk_web_sources out layer)
  set(files ${${out}})
  foreach(f ${KK_WEB_DESKTOP_ONLY})
    list(REMOVE_ITEM files ${CMAKE_SOURCE_DIR}/${f})
  endforeach()
  list(APPEND files ${KK_WEB_SOURCES_${layer}})
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The site: the page, its script and wasm, the data file (content and the fonts), the manifest,
# the icons and the service worker, all in build/web/site.
set(KK_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(KK_WEB_FONTS /usr/share/fonts/truetype/dejavu)
function(kk_web_site target)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS ${KK_WEB_FONTS}/${font})
      message(FATAL_ERROR "${KK_WEB_FONTS}/${font} is missing (apt-get install fonts-dejavu-core)")
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME kestrune-keys SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${KK_WEB_SITE})
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    # The renderer uses WebGL 2's core only: the context does not switch on every extension the
    # browser has as it is made (tens of milliseconds of the start in a software WebGL).
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
    -sEXPORTED_FUNCTIONS=_main,_kk_web_dump,_kk_web_run,_kk_web_where,_kk_web_measure_frames,_kk_web_frame_stats,_kk_web_save_pending,_kk_web_page_hidden,_kk_storage_write_again_now,_malloc,_free
    # SDL's sound calls these browser helpers of emscripten's, which its own recipe adds. Their
    # names start with '$', which CMake's link line would escape: they go in a response file.
    @${KK_WEB_DIR}/sdl-helpers.rsp
    # The save's folder is read back from the browser's storage while the wasm compiles.
    "SHELL:--pre-js ${KK_WEB_DIR}/save-storage.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${KK_WEB_FONTS}/DejaVuSans.ttf@/content/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${KK_WEB_FONTS}/DejaVuSans-Bold.ttf@/content/fonts/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file ${KK_WEB_BAKED_GLYPHS}@/content/fonts/glyph-atlas.bin")
  kk_web_bake_glyphs()
  add_dependencies(${target} baked_glyphs)
  file(GLOB site_files CONFIGURE_DEPENDS ${KK_WEB_DIR}/site/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${site_files} ${KK_WEB_DIR}/save-storage.js
    ${KK_WEB_BAKED_GLYPHS})
  # The page and what the phone needs around it are copied beside the script after each link.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${KK_WEB_DIR}/site ${KK_WEB_SITE}
    COMMAND ${CMAKE_COMMAND} -DSITE=${KK_WEB_SITE} -P ${KK_WEB_DIR}/StampServiceWorker.cmake
    VERBATIM)
endfunction()

# The common glyphs of the fonts the page ships, baked at build time (tools/bake_glyphs, run
# under node) into the data file: the page's first picture then rasterises none.
set(KK_WEB_BAKED_GLYPHS ${CMAKE_BINARY_DIR}/glyph-atlas.bin)
function(kk_web_bake_glyphs)
  add_executable(bake_glyphs EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/bake_glyphs.cpp)
  kk_layer_view(bake_glyphs frontend/window)
  target_link_libraries(bake_glyphs PRIVATE kk_window SDL2_ttf::SDL2_ttf)
  set_target_properties(bake_glyphs PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  target_link_options(bake_glyphs PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1)
  # Node runs it (not through the toolchain's emulator: emcmake's passes node a flag that
  # node 20 refuses).
  find_program(KK_NODE NAMES node nodejs)
  if(NOT KK_NODE)
    message(FATAL_ERROR "no node to run bake_glyphs with (apt-get install nodejs)")
  endif()
  # The repository's package.json makes node read .js files as modules; emscripten's are not.
  file(WRITE ${CMAKE_BINARY_DIR}/tools/package.json "{\"type\": \"commonjs\"}\n")
  add_custom_command(OUTPUT ${KK_WEB_BAKED_GLYPHS}
    # The loader of this emscripten would read its wasm through node's fetch, which takes no
    # file paths.
    COMMAND ${KK_NODE} --no-experimental-fetch $<TARGET_FILE:bake_glyphs>
      ${KK_WEB_FONTS}/DejaVuSans.ttf ${KK_WEB_FONTS}/DejaVuSans-Bold.ttf ${KK_WEB_BAKED_GLYPHS}
    DEPENDS bake_glyphs VERBATIM)
  add_custom_target(baked_glyphs DEPENDS ${KK_WEB_BAKED_GLYPHS})
endfunction()

# The yardstick of the page's start (tools/web_bench.sh): the same window and context on a page of
# its own, one cleared frame. Built only when asked for (cmake --build --preset web --target
# bare_web_page).
function(kk_web_bare_page)
  add_executable(bare_web_page EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/bare_web_page.cpp)
  target_link_libraries(bare_web_page PRIVATE SDL2::SDL2 PkgConfig::GLESV2)
  set_target_properties(bare_web_page PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bare)
  target_link_options(bare_web_page PRIVATE -sENVIRONMENT=web -sEXIT_RUNTIME=0)
  set_property(TARGET bare_web_page APPEND PROPERTY LINK_DEPENDS ${KK_WEB_DIR}/bare/index.html)
  add_custom_command(TARGET bare_web_page POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${KK_WEB_DIR}/bare/index.html ${CMAKE_BINARY_DIR}/bare/index.html
    VERBATIM)
endfunction()

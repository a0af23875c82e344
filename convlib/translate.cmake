# The conversion modules: "Translate" (list files into the data file, the
# flash-drive form) and "StmTranslate" (the PLC form). Plain C++ with a C ABI,
# loaded at run time from the program's folder; they link nothing of ours but
# the shared compiler code below, and no Qt.

add_library(velkator_convlib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CompileLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Compiler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElementEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileIO.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlashImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FsmEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StmImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Text.cpp)
set_target_properties(velkator_convlib PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(velkator_convlib PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(velkator_convlib PRIVATE velkator_warnings PUBLIC velkator_sanitize)

# Both modules lie beside the program, named so that the loader finds
# "Translate.dll" and "StmTranslate.dll" in them.
foreach(module Translate StmTranslate)
  add_library(${module} MODULE ${CMAKE_CURRENT_LIST_DIR}/${module}Module.cpp)
  set_target_properties(${module} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${module}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${module} PRIVATE velkator_convlib velkator_warnings velkator_sanitize)
  # Only the C functions leave the module, not the library code inside it.
  target_link_options(${module} PRIVATE -Wl,--no-undefined
    -Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/exports.map)
  set_property(TARGET ${module} APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/exports.map)
endforeach()

# Under libFuzzer the shared code carries the coverage instrumentation too,
# so the fuzz targets see inside the compiler and the readers.
if(VELKATOR_LIBFUZZER)
  target_compile_options(velkator_convlib PRIVATE -fsanitize=fuzzer-no-link)
endif()

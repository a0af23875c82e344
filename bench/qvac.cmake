velkator_add_bench(bench_qvac ${CMAKE_CURRENT_LIST_DIR}/QvacBench.cpp
  ${CMAKE_SOURCE_DIR}/tests/debugger/DebugFileBuilder.cpp)
target_include_directories(bench_qvac PRIVATE ${CMAKE_SOURCE_DIR}/tests/debugger)

velkator_add_bench(bench_archive ${CMAKE_CURRENT_LIST_DIR}/ArchiveBench.cpp)
target_compile_definitions(bench_archive PRIVATE VELKATOR_SAMPLE_DIR="${CMAKE_SOURCE_DIR}/examples/sample")

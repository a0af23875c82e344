velkator_add_bench(bench_signature ${CMAKE_CURRENT_LIST_DIR}/SignatureBench.cpp)
target_compile_definitions(bench_signature PRIVATE VELKATOR_CONVLIB_DIR="$<TARGET_FILE_DIR:Translate>")
add_dependencies(bench_signature Translate)

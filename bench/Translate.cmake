velkator_add_bench(bench_translate ${CMAKE_CURRENT_LIST_DIR}/TranslateBench.cpp)
target_compile_definitions(bench_translate PRIVATE VELKATOR_CONVLIB_DIR="$<TARGET_FILE_DIR:Translate>")
add_dependencies(bench_translate Translate)

velkator_add_bench(bench_scheme ${CMAKE_CURRENT_LIST_DIR}/SchemeBench.cpp)

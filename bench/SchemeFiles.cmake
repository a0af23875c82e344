velkator_add_bench(bench_scheme_files ${CMAKE_CURRENT_LIST_DIR}/SchemeFilesBench.cpp)

velkator_add_bench(bench_drivers_table ${CMAKE_CURRENT_LIST_DIR}/DriversTableBench.cpp)

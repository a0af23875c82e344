velkator_add_bench(bench_equations ${CMAKE_CURRENT_LIST_DIR}/EquationsBench.cpp)

velkator_add_bench(bench_fsm ${CMAKE_CURRENT_LIST_DIR}/FsmBench.cpp)

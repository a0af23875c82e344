velkator_add_fuzz(fuzz_formula ${CMAKE_CURRENT_LIST_DIR}/FormulaFuzz.cpp)

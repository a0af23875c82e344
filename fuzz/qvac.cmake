velkator_add_fuzz(fuzz_qvac ${CMAKE_CURRENT_LIST_DIR}/QvacFuzz.cpp)

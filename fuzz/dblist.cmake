velkator_add_fuzz(fuzz_dblist ${CMAKE_CURRENT_LIST_DIR}/DbListFuzz.cpp)

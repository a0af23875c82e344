velkator_add_fuzz(fuzz_drivers_table ${CMAKE_CURRENT_LIST_DIR}/DriversTableFuzz.cpp)

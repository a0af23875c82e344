velkator_add_fuzz(fuzz_zip_listing ${CMAKE_CURRENT_LIST_DIR}/ZipListingFuzz.cpp)

velkator_add_fuzz(fuzz_jpeg_image ${CMAKE_CURRENT_LIST_DIR}/JpegImageFuzz.cpp)

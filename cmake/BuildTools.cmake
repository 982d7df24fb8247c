# The tools the build runs on its own products: StampPayloadOffset makes the payload offset a
# runtime carries equal to the runtime's file size, and checks it (the Windows build runs the
# Linux build's copy).
add_executable(StampPayloadOffset ${CMAKE_CURRENT_LIST_DIR}/StampPayloadOffset.cpp)
target_link_libraries(StampPayloadOffset PRIVATE lvshowfile)
# It reads the layout of the payload offset slot from the runtime's header.
lumivane_public_headers(StampPayloadOffset runtime PRIVATE)

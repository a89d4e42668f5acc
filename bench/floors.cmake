# skeinly-scan against the shared floor programs, built from their sources
# as they are, with the flags their README gives (bench_floors); the sites
# are made by the floors' gen_site.py. Without the floors folder beside the
# repository (SKEINLY_FLOORS_DIR), bench_floors and bench_site are not built.
set(SKEINLY_FLOORS_DIR ${CMAKE_SOURCE_DIR}/../shared/floors CACHE PATH
    "The folder of pagefloor.cpp, sitefloor.cpp and gen_site.py")
if(EXISTS ${SKEINLY_FLOORS_DIR}/pagefloor.cpp AND
   EXISTS ${SKEINLY_FLOORS_DIR}/sitefloor.cpp AND
   EXISTS ${SKEINLY_FLOORS_DIR}/gen_site.py)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  find_package(Threads REQUIRED)
  foreach(floor pagefloor sitefloor)
    add_executable(skeinly_${floor} ${SKEINLY_FLOORS_DIR}/${floor}.cpp)
    # Not our code: their own flags, none of our warnings.
    target_compile_options(skeinly_${floor} PRIVATE -O2 -w)
    set_target_properties(skeinly_${floor} PROPERTIES AUTOMOC OFF)
  endforeach()
  target_link_libraries(skeinly_sitefloor PRIVATE Threads::Threads)

  add_executable(bench_floors ${CMAKE_CURRENT_LIST_DIR}/floors_bench.cc)
  target_link_libraries(bench_floors PRIVATE skeinly_platform_core skeinly_bench_site)
  target_compile_definitions(bench_floors PRIVATE
    SKEINLY_SCAN_BINARY="$<TARGET_FILE:skeinly-scan>"
    SKEINLY_PAGEFLOOR_BINARY="$<TARGET_FILE:skeinly_pagefloor>"
    SKEINLY_SITEFLOOR_BINARY="$<TARGET_FILE:skeinly_sitefloor>"
    SKEINLY_PYTHON="${Python3_EXECUTABLE}"
    SKEINLY_GEN_SITE="${SKEINLY_FLOORS_DIR}/gen_site.py")
  add_dependencies(bench_floors skeinly-scan skeinly_pagefloor skeinly_sitefloor)

  # The whole-site check in one process on a gen_site.py site: its peak
  # memory and Check again against the first check (bench_site).
  add_executable(bench_site ${CMAKE_CURRENT_LIST_DIR}/site_check_bench.cc)
  target_link_libraries(bench_site PRIVATE skeinly_site skeinly_platform_pictures
                        skeinly_bench_site)
  target_compile_definitions(bench_site PRIVATE
    SKEINLY_PYTHON="${Python3_EXECUTABLE}"
    SKEINLY_GEN_SITE="${SKEINLY_FLOORS_DIR}/gen_site.py")
else()
  message(STATUS "No floors in ${SKEINLY_FLOORS_DIR}: bench_floors and bench_site are not built")
endif()

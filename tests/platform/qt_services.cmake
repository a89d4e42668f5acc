# The services over Qt: the event pump, screen geometry in twips and the
# pointer.
skeinly_add_test(NAME platform_qt_services_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/qt_platform_test.cc
                 LIBS skeinly_platform_qt)

kvarelon_test(compatibility_test SOURCES compatibility_test.cpp LIBS kvarelon::charts)
kvarelon_test(biorhythm_chart_test SOURCES biorhythm_chart_test.cpp LIBS kvarelon::charts)
kvarelon_test(compatibility_chart_test SOURCES compatibility_chart_test.cpp
  LIBS kvarelon::charts kvarelon::redraw)
kvarelon_test(chart_snapshot_test SOURCES chart_snapshot_test.cpp LIBS kvarelon::redraw GUI)

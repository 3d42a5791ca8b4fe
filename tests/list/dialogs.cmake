# The dialogs: layouts, masked and name fields, the input dialogs' list buttons, the chooser.
kvarelon_test(dialog_layouts_test SOURCES dialog_layouts_test.cpp LIBS kvarelon::list_ui Qt6::Test GUI)
kvarelon_test(input_dialogs_test SOURCES input_dialogs_test.cpp LIBS kvarelon::list_ui Qt6::Test GUI)
kvarelon_test(list_chooser_dialog_test SOURCES list_chooser_dialog_test.cpp
  LIBS kvarelon::list_ui Qt6::Test GUI)

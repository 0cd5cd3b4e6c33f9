# brix_pch(<target>): the target's sources start from one precompiled header shared by every
# module and test (CI). The set is the Qt and standard headers most files include, not
# Qt's module headers: a header's load time grows with its size (with -g1, one of
# <QtCore> <QtGui> <QtWidgets> <QtNetwork> is over 300 MB and cost more than it saved),
# so one lean header built once pays where one big header per target did not.
function(brix_pch target)
  if(NOT BRIX_PCH)
    return()
  endif()
  if(NOT TARGET brix_pch)
    set(_stub ${PROJECT_BINARY_DIR}/brix_pch.cpp)
    file(WRITE ${_stub} "namespace { [[maybe_unused]] int brix_pch_empty = 0; }\n")
    add_library(brix_pch STATIC ${_stub})
    # The same Qt modules as every module, so that the header's flags match its users'.
    target_link_libraries(brix_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::TextToSpeech)
    target_precompile_headers(brix_pch PRIVATE
      <QString> <QStringList> <QByteArray> <QList> <QHash> <QObject> <QPointer>
      <QFile> <QFileInfo> <QDir> <QTimer>
      <QWidget> <QApplication> <QLabel> <QPushButton> <QLineEdit> <QDialog> <QAction>
      <functional> <algorithm> <optional> <array> <memory> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM brix_pch)
endfunction()

# brix_module(<target> DEPS <libs...>)
# Builds every .cpp/.h/.qrc below the current folder into one static library.
function(brix_module target)
  cmake_parse_arguments(BM "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT _srcs)
    set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${_stub} "namespace { [[maybe_unused]] int ${target}_empty = 0; }\n")
    set(_srcs ${_stub})
  endif()
  add_library(${target} STATIC ${_srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${BM_DEPS}
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::TextToSpeech)
  brix_pch(${target})
endfunction()

# brix_test(<name> DEPS <libs...>): one GoogleTest executable from every .cpp below the folder.
function(brix_test name)
  cmake_parse_arguments(BT "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs} ${PROJECT_SOURCE_DIR}/tests/TestMain.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE BRIX_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_link_libraries(${name} PRIVATE ${BT_DEPS} GTest::gtest GTest::gmock Qt6::Test)
  brix_pch(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 600)
endfunction()

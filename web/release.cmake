# What the page's folder carries beside the page so that anyone may host it: the licence the
# footer links to, and the copyright notices of the parts of other authors, split from the
# package's copyright file in two: copyright.txt, which the footer links and a first visit keeps,
# with what index.html and wwcore.wasm hold, and copyright-reader.txt, the fonts the reader of
# photos learnt from, which comes with the reader (split_notices.py). And the check that two
# builds of the folder from one commit give the same bytes.
set(notices ${page_dir}/LICENSE.txt ${page_dir}/copyright.txt ${page_dir}/copyright-reader.txt)
add_custom_command(
  OUTPUT ${notices}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${page_dir}/LICENSE.txt
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/split_notices.py
          ${PROJECT_SOURCE_DIR}/packaging/copyright ${page_dir}/copyright.txt
          ${page_dir}/copyright-reader.txt
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright
          ${CMAKE_CURRENT_SOURCE_DIR}/split_notices.py
  VERBATIM)
add_custom_target(web_page_notices DEPENDS ${notices})
add_dependencies(web_page web_page_notices)

set(twice ${CMAKE_CURRENT_BINARY_DIR}/page_twice)
set(script ${PROJECT_SOURCE_DIR}/packaging/tests/reproducible_build.sh)
add_test(NAME page_built_twice COMMAND bash ${script} build ${PROJECT_SOURCE_DIR} ${twice} web)
set_tests_properties(page_built_twice PROPERTIES FIXTURES_SETUP page_twice PROCESSORS 2
                                                 SKIP_RETURN_CODE 77 TIMEOUT 1800)
add_test(NAME page_reproducible COMMAND bash ${script} compare ${twice} web)
set_tests_properties(page_reproducible PROPERTIES FIXTURES_REQUIRED page_twice TIMEOUT 60)

# `cmake --install build/web --prefix <folder>` puts the page's folder where a host serves it.
install(DIRECTORY ${page_dir}/ DESTINATION .)
add_test(NAME page_folder
         COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/tests/page_folder_check.sh
                 ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})

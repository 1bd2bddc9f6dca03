# Checks of what a release takes from the sources: the changelog's reading, and two builds of
# the package from one commit that must give the same bytes and pass lintian. The two builds
# live in a folder of their own below this build folder; the checks that read them wait for
# them as a fixture.
set(here ${CMAKE_CURRENT_LIST_DIR})

add_test(NAME release_changelog
         COMMAND bash ${here}/changelog_test.sh ${PROJECT_SOURCE_DIR}/cmake/ww_changelog.cmake)

set(twice ${CMAKE_CURRENT_BINARY_DIR}/tests/package_twice)
add_test(NAME package_built_twice
         COMMAND bash ${here}/reproducible_build.sh build ${PROJECT_SOURCE_DIR} ${twice} package)
# Each build uses every core; a skip means the sources are no git checkout.
set_tests_properties(package_built_twice PROPERTIES FIXTURES_SETUP package_twice PROCESSORS 2
                                                    SKIP_RETURN_CODE 77 TIMEOUT 3600)
add_test(NAME package_reproducible
         COMMAND bash ${here}/reproducible_build.sh compare ${twice} package)
add_test(NAME package_lintian COMMAND bash ${here}/lintian_check.sh ${twice}/first)
set_tests_properties(package_reproducible package_lintian PROPERTIES
                     FIXTURES_REQUIRED package_twice TIMEOUT 300)

# One version and one licence in what an installed copy says about itself.
add_test(NAME packaging_release
         COMMAND bash ${here}/check_installed.sh ${PROJECT_BINARY_DIR} ${WW_APP_ID} release)
set_tests_properties(packaging_release PROPERTIES RESOURCE_LOCK wwinstall TIMEOUT 120)

# Bundle mode reads <shipped data>/StreamingAssets/AssetBundles/. The shipped data of a build is
# <build>/data, whose assets/ links the source folder's entries beside the generated art and
# sound (cmake/GeneratedAssets.cmake); the bundles are rebuilt whenever an asset, the generated
# files or the tool change.
set(KINDWATER_SHIPPED_DATA ${CMAKE_BINARY_DIR}/data)
set(KINDWATER_BUNDLE_DIR ${KINDWATER_SHIPPED_DATA}/StreamingAssets/AssetBundles)

file(GLOB_RECURSE KINDWATER_ASSET_FILES CONFIGURE_DEPENDS ${KINDWATER_ASSETS_DIR}/*)
set(KINDWATER_BUNDLE_STAMP ${CMAKE_BINARY_DIR}/asset-bundles.stamp)
add_custom_command(
  OUTPUT ${KINDWATER_BUNDLE_STAMP}
  COMMAND kindwater-tool bundle --assets ${KINDWATER_SHIPPED_ASSETS} --out ${KINDWATER_BUNDLE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${KINDWATER_BUNDLE_STAMP}
  DEPENDS kindwater-tool ${KINDWATER_ASSET_FILES} ${KINDWATER_GENERATED_STAMP}
  COMMENT "Building asset bundles into ${KINDWATER_BUNDLE_DIR}")
add_custom_target(asset_bundles ALL DEPENDS ${KINDWATER_BUNDLE_STAMP})
add_dependencies(asset_bundles generated_assets)

# The assets as the page ships them: a copy of assets/ whose pictures are cut to a palette of
# at most 256 colours with dithering (pngquant), where that keeps them close to the drawn ones
# and makes them smaller. A picture is most of what a phone downloads before the menu; the
# desktop keeps the full pictures.
#   cmake -DSRC=assets -DDST=staged -DPNGQUANT=/usr/bin/pngquant -P StageAssets.cmake
file(REMOVE_RECURSE ${DST})
file(COPY ${SRC}/ DESTINATION ${DST})
file(GLOB_RECURSE pictures ${DST}/*.png)
# In batches, so that no command line grows past the system's limit.
set(batch "")
foreach(picture ${pictures})
  list(APPEND batch ${picture})
  list(LENGTH batch n)
  if(n EQUAL 40)
    execute_process(COMMAND ${PNGQUANT} --skip-if-larger --strip --quality 70-100 --speed 1 --force --ext .png ${batch})
    set(batch "")
  endif()
endforeach()
if(batch)
  execute_process(COMMAND ${PNGQUANT} --skip-if-larger --strip --quality 70-100 --speed 1 --force --ext .png ${batch})
endif()

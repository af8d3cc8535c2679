# Writes the site's version into its service worker (cmake -DSITE=<site folder> -P this file):
# a digest of the files it keeps, so a changed build replaces what phones hold.
file(READ ${SITE}/sw.js worker)
set(parts)
foreach(f index.html kestrune-page.js kestrune-keys.js kestrune-keys.wasm kestrune-keys.data manifest.webmanifest)
  file(SHA256 ${SITE}/${f} digest)
  list(APPEND parts ${digest})
endforeach()
string(SHA256 version "${parts}")
string(SUBSTRING ${version} 0 16 version)
string(REPLACE "@KK_SITE_VERSION@" ${version} worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")

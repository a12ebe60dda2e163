# SPDX-FileCopyrightText: 2026 The Vorpy developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the site's service worker from its template: the list of the site's files and a
# name for its cache made from their contents. Run as cmake -DSITE=... -DTEMPLATE=... -P.
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(contents "")
set(quoted "")
foreach(name IN LISTS files)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND contents "${name} ${hash}\n")
  list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 site_hash "${contents}")
string(SUBSTRING ${site_hash} 0 16 VORPY_SITE_HASH)
list(JOIN quoted ", " VORPY_SITE_FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)

# SPDX-FileCopyrightText: 2026 The Vorpy developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives a data package's loader, in place of the random identifier emscripten's packager
# writes into it, one made from the package's contents, so that one build of the same data
# writes the same site. Run as cmake -DLOADER=... -DDATA=... -P.
file(SHA256 ${DATA} hash)
string(SUBSTRING ${hash} 0 32 id)
file(READ ${LOADER} text)
string(REGEX REPLACE "\"package_uuid\": \"[^\"]*\"" "\"package_uuid\": \"${id}\"" text "${text}")
file(WRITE ${LOADER} "${text}")

# SPDX-FileCopyrightText: 2026 The Vorpy developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sorts the data folder and the text faces into the folders of the page's data packages, in
# the order the page loads them: what the main menu needs (the faces cut down to the
# characters of Windows-1251), the English set's part of that, the other screens' pictures
# of each language, and the music, its waves as FLAC with their own headers beside them.
# Run with Debian's python3, whose fontTools cuts the faces:
#   python3 stage_data.py FLAC GAME_FOLDER STAGE_FOLDER FACE...
import base64
import fnmatch
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

from fontTools import subset

# The main menu's files, by their path in a language's set: its menus, its picture, the
# tile atlas the menu's border shows, the play panel and the starting score table.
FIRST_SCREEN = ["menu/*.menu", "menu/menu.*", "res/pic.*", "res/panel.*", "score.sco"]
ENGLISH = "en/"
MUSIC = "sound/"


def copy(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(source, target)


def package_of(path):
    if path.startswith(MUSIC):
        return "music"
    english = path.startswith(ENGLISH)
    in_set = path[len(ENGLISH):] if english else path
    first = any(fnmatch.fnmatchcase(in_set, pattern) for pattern in FIRST_SCREEN)
    return {(False, True): "first", (True, True): "english",
            (False, False): "rest", (True, False): "rest-english"}[(english, first)]


def wave_parts(data, name):
    """The header of a RIFF WAVE file (everything before the samples) and its 16-bit PCM
    format, for a file whose data chunk ends it; else an error."""
    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(name + ": not a RIFF WAVE file")
    at = 12
    fmt = None
    while at + 8 <= len(data):
        tag = data[at:at + 4]
        size = struct.unpack_from("<I", data, at + 4)[0]
        body = at + 8
        if tag == b"fmt " and size >= 16 and body + 16 <= len(data):
            fmt = struct.unpack_from("<HHIIHH", data, body)
        elif tag == b"data":
            if (fmt is None or fmt[0] != 1 or fmt[5] != 16 or body + size != len(data) or
                    size % (2 * fmt[1]) != 0):
                sys.exit(name + ": not 16-bit PCM samples ending the file")
            return data[:body], fmt[1], fmt[2]
        at = body + size + (size & 1)
    sys.exit(name + ": no data chunk")


def stage_wave(flac, source, path, stage):
    """A wave as FLAC of its samples, and an entry giving its header, format and CRC-32,
    with which the page writes back the very same bytes."""
    with open(source, "rb") as f:
        data = f.read()
    header, channels, rate = wave_parts(data, source)
    name = os.path.basename(path)[:-len(".wav")] + ".flac"
    target = os.path.join(stage, "music", "flac", name)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    # --no-seektable and no padding: nothing in the file but the stream, the same each build.
    subprocess.run([flac, "--silent", "--force", "-8", "--verify", "--no-seektable",
                    "--no-padding", "--force-raw-format", "--endian=little", "--sign=signed",
                    "--channels=%d" % channels, "--bps=16", "--sample-rate=%d" % rate,
                    "--output-name=" + target, "-"],
                   input=data[len(header):], check=True)
    return {"wave": path, "flac": name, "header": base64.b64encode(header).decode("ascii"),
            "channels": channels, "rate": rate,
            "frames": (len(data) - len(header)) // (2 * channels), "crc32": zlib.crc32(data)}


def cut_face(source, target):
    """The face with only the glyphs of Windows-1251's printable characters (and .notdef),
    every table, outline and hinting instruction of theirs kept as it is."""
    characters = set()
    for byte in list(range(0x20, 0x7F)) + list(range(0x80, 0x100)):
        try:
            characters.add(ord(bytes([byte]).decode("cp1251")))
        except UnicodeDecodeError:
            pass  # 0x98 has no character
    options = subset.Options()
    # Only FontForge's own timestamps go, which no renderer reads.
    options.drop_tables = ["FFTM"]
    options.hinting = True
    options.hinting_tables = ["*"]
    options.legacy_kern = True
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.glyph_names = True
    options.notdef_glyph = True
    options.notdef_outline = True
    options.prune_unicode_ranges = False
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(characters))
    subsetter.subset(font)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    subset.save_font(font, target, options)


def main():
    flac, game, stage, faces = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    shutil.rmtree(stage, ignore_errors=True)
    tracks = []
    for folder, _, names in sorted(os.walk(game)):
        for name in sorted(names):
            source = os.path.join(folder, name)
            path = os.path.relpath(source, game).replace(os.sep, "/")
            package = package_of(path)
            if package == "music" and path.endswith(".wav"):
                tracks.append(stage_wave(flac, source, path, stage))
            elif package == "music":
                copy(source, os.path.join(stage, "music", "data", path))
            else:
                copy(source, os.path.join(stage, package, "data", path))
    os.makedirs(os.path.join(stage, "music", "flac"), exist_ok=True)
    with open(os.path.join(stage, "music", "flac", "tracks.json"), "w") as f:
        json.dump(tracks, f, indent=1)
    for face in faces:
        cut_face(face, os.path.join(stage, "first", "fonts", os.path.basename(face)))


main()

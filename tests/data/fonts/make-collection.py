#!/usr/bin/python3
# Builds UrwPair.ttc, the small font collection the font tests read, from two faces of
# Debian's fonts-urw-base35 (AGPL-3 with the font exception): the symbolic dingbats face
# D050000L first, URW Gothic Book second. Run once with python3-fonttools installed; the
# result is committed, so the build does not need fonttools.
#   /usr/bin/python3 make-collection.py /usr/share/fonts/opentype/urw-base35
import sys
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/opentype/urw-base35"
collection = TTCollection()
collection.fonts = [TTFont(f"{folder}/D050000L.otf"), TTFont(f"{folder}/URWGothic-Book.otf")]
collection.save("UrwPair.ttc", shareTables=True)

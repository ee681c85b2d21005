"""LICENSE.TXT, shown on the version screen: the game's own licence, then the licence of the
font it ships (taken from the Debian package that provides the font)."""
import sys
from pathlib import Path

FONT_COPYRIGHT = Path("/usr/share/doc/fonts-vlgothic/copyright")

GAME_LICENSE = """Quillorn
Copyright (C) 2026 The Quillorn developers

MIT License

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.

Every picture, model and texture of the game and its ten sounds (the music and
the effects under sounds/) are made by the game's own generators in
tools/assetgen/ and fall under the licence above.

While a sound plays, the dark strip in a corner names the piece of music or the
effect that the game was scored for and the site that publishes it
(DOVA-SYNDROME, https://dova-s.jp/, or 魔王魂, https://maou.audio/). The bundled
sounds are not those pieces: they are the generators' stand-ins under the same
file names. A player who downloads the pieces from those sites, under the sites'
own terms, may put them under the same names into the sounds folder of their own
data folder for the game (~/.local/share/quillorn/sounds/, or quillorn/sounds/
under $XDG_DATA_HOME), where the game plays them instead of its own.
"""


def main(out_dir: Path) -> None:
    font = FONT_COPYRIGHT.read_text(encoding="utf-8")
    text = (GAME_LICENSE + "\n" + "=" * 78 + "\n"
            + "Font: VL PGothic (fonts/VL-PGothic-Regular.ttf)\n\n" + font)
    (out_dir / "LICENSE.TXT").write_text(text.rstrip("\n") + "\n", encoding="utf-8")


if __name__ == "__main__":
    main(Path(sys.argv[1] if len(sys.argv) > 1 else "assets"))
